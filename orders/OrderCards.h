#pragma once
// The order cards the lists build into their rows, afresh each time the
// table asks: a header with the state and a small action button (delete on
// an unpaid order, the logistics picture on a finished one), one line
// per goods, and a footer with the coupon, total, number of goods lines and
// the buttons of the list's kind (评价 and 晒单 on the history, 付款 on the
// others). The buttons carry the order id (and the goods lines and order
// time for 评价 and 晒单) to the list's actions; a tap on a goods line
// hands the line to the list, which opens the goods.

#include <memory>

#include "base/Json.h"

namespace kit {
class Control;
class View;
}  // namespace kit

class CustomOrderDelegate;
class TamvoShopCartItem;

// What a card's buttons call on the list.
class OrderCardTarget {
  public:
    virtual ~OrderCardTarget() = default;
    virtual void deleteOrder(kit::Control& sender) = 0;
    // The logistics picture of a finished order: its shipment's route.
    virtual void trackOrder(kit::Control& sender) = 0;
    virtual void payButton(kit::Control& sender) = 0;
    virtual void evaluateButton(kit::Control& sender) = 0;
    virtual void showButton(kit::Control& sender) = 0;
    // A goods line ("goodsid", "goodsname", "goodsImage", "productprice") tapped.
    virtual void openGoods(const base::json::Json& line) = 0;
};

namespace order_cards {

constexpr const char* kReuseIdentifier = "orderCell";
constexpr const char* kPayTitle = "付款";
constexpr const char* kCommentTitle = "评价";
constexpr const char* kShowTitle = "晒单";

// A 310-point card at x 5 in `content`; its last line unfolds through `delegate`.
void buildPhoneCard(kit::View& content, const TamvoShopCartItem& order, int listKind,
                    const std::shared_ptr<OrderCardTarget>& target,
                    std::weak_ptr<CustomOrderDelegate> delegate);
// A 720-point card at x 0 in `content`.
void buildTabletCard(kit::View& content, const TamvoShopCartItem& order, int listKind,
                     const std::shared_ptr<OrderCardTarget>& target);

}  // namespace order_cards
