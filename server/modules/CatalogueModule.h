#pragma once
// The catalogue side of the shop API: categories, goods with variants and
// specifications, attribute and brand filters, keyword search, comments,
// show-order posts, favourites, discount packages, the number pool of
// contract packages, activities and promotions, the home feed, the daily
// sign-in, the push-token upload, and the goods information pages.
//
// Tables other modules may read (all ids are INTEGER):
//   goods(id, category_id, brand_id, name, description, price, market_price,
//         image_path, sale_type 'common'|'preOrder'|'combo', pool_id, ...)
//   product(id, goods_id, name, description, price, market_price,
//           first_payment, second_payment, stock): one sellable variant; its
//           id is the `productId` that carts and orders carry.
//   phone_number(id, pool_id, phone, taken): the number pool; an order of a
//           contract package marks its number taken (taken = 1).
//   goods_comment(goods_id, order_id, member_id, ...), show_order(goods_id,
//           order_id, member_id, ...): a goods line of an order is commented
//           or shown when a row with its order id and goods id exists.
//   goods_favourite(member_id, goods_id, created_at).
// Image paths are stored with a leading "/", ready to follow the image base.

#include <memory>

#include "server/core/ReplyCache.h"
#include "server/core/ServerContext.h"

namespace server {

class CatalogueModule : public Module {
  public:
    void createTables(Database& db) override;
    void seed(Database& db, const SeedContext& seed) override;
    void registerRoutes(httplib::Server& http, ServerContext& context) override;

  private:
    // The kept replies of the read-only lists (categories, goods of a
    // category, packages, filters, the home feed).
    std::unique_ptr<ReplyCache> lists_;
};

}  // namespace server
