#pragma once
// Fills a fresh database with the sample catalogue from seed/catalogue.json:
// the listed categories, brands and goods, expanded deterministically into
// variants, their option values, filter attributes, comments, show-order
// posts, number pools, activities, home recommendations and members'
// favourites, and draws every
// picture they point to.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/modules/CataloguePictures.h"

namespace server {

class Database;
struct SeedContext;

class CatalogueSeeder {
  public:
    CatalogueSeeder(Database& db, const SeedContext& seed);
    void run();

  private:
    struct SeededGoods {
        std::int64_t id;
        std::int64_t categoryId;
        std::string name;
        double price;
        std::vector<std::int64_t> productIds;
    };

    void seedBrands();
    void seedCategories();
    void seedGoodsOfCategory(const nlohmann::json& category);
    // `parameters`: the category's specifications, or none for a goods sold plain.
    void seedVariants(SeededGoods& goods, const nlohmann::json& parameters, int goodsIndex, double basePrice,
                      const std::string& saleType);
    void seedComments(const SeededGoods& goods, int goodsIndex);
    void seedShowOrders(const SeededGoods& goods, int goodsIndex);
    void seedPhonePools();
    void seedActivities();
    void seedHomeFocus();
    void seedFavourites();
    // Queues a picture and returns the path clients append to the image base.
    std::string picture(const std::string& name, int width, int height, std::uint32_t colour,
                        const std::string& title, const std::string& subtitle = {});
    // Rows are gathered per table and written with one statement each: a
    // fresh database is made for every server test, so seeding must be quick.
    void add(const char* insertStatement, nlohmann::json row);
    void writeRows();

    Database& db_;
    const SeedContext& seed_;
    nlohmann::json data_;
    // Insert statement -> JSON array of rows, in the order of first use, which
    // puts every table after the tables it refers to.
    std::vector<std::pair<const char*, nlohmann::json>> rows_;
    std::int64_t nextId_ = 1;  // ids of specifications, values, products, posts
    std::vector<PictureOrder> pictures_;
    std::vector<SeededGoods> goods_;
    std::vector<std::string> showOrderPhotos_;
};

}  // namespace server
