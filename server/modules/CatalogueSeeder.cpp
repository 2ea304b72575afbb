/*
 * Turns the catalogue JSON loaded at construction into database rows, plus a list of pictures to
 * draw. run drives the steps in a fixed order. Each seed method derives its rows from the JSON and
 * from index arithmetic, so every run yields the same data, and queues them through add. writeRows
 * then sends each table's rows as one JSON array to a json_each insert. The steps share the row
 * queue, the picture queue, the seeded goods with their product ids, one running id counter and
 * the show-order photo paths, so comments, show orders and the home focus must follow the goods.
 */
#include "server/modules/CatalogueSeeder.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>

#include "server/core/Database.h"
#include "server/core/Pictures.h"
#include "server/core/ServerContext.h"
#include "server/modules/CatalogueFormat.h"

namespace server {

namespace {

using Json = nlohmann::json;

constexpr const char* kPictureFolder = "catalogue";
constexpr int kShowOrderPhotos = 12;
// run refuses a catalogue whose categories list any other total. The package and activity strides
// wrap goods ids modulo this count, and the home focus ids must fall within it.
constexpr int kGoodsCount = 60;
// Twenty-three goods are discount packages: three pages of 10, 10 and 3.
constexpr int kPackageGoods = 23;

// One statement per table; each row is a JSON array bound as one parameter.
constexpr const char* kBrandRows =
    "INSERT INTO brand (id, name) SELECT value->>0, value->>1 FROM json_each(?)";
// In each row array the values stand in column order: value->>0 is the row's first element, and
// json_each yields one result row per element of the bound array.
constexpr const char* kCategoryRows =
    "INSERT INTO category (id, name, meta_description, icon_path, path, position)"
    " SELECT value->>0, value->>1, value->>2, value->>3, value->>4, value->>5 FROM json_each(?)";
constexpr const char* kAttributeRows =
    "INSERT INTO category_attribute (category_id, property_index, name, value_list)"
    " SELECT value->>0, value->>1, value->>2, value->>3 FROM json_each(?)";
// The fifteen positions are built in this order in seedGoodsOfCategory. A JSON null in a position,
// such as an absent pool, reaches its column as SQL NULL through ->>.
constexpr const char* kGoodsRows =
    "INSERT INTO goods (id, category_id, brand_id, name, description, price, market_price, image_path, "
    "sale_type,"
    " pool_id, sales_volume, is_new, listed_on, favourite_base, introduction)"
    " SELECT value->>0, value->>1, value->>2, value->>3, value->>4, value->>5, value->>6, value->>7, "
    "value->>8,"
    " value->>9, value->>10, value->>11, value->>12, value->>13, value->>14 FROM json_each(?)";
constexpr const char* kGoodsImageRows =
    "INSERT INTO goods_image (goods_id, position, path) SELECT value->>0, value->>1, value->>2 FROM "
    "json_each(?)";
constexpr const char* kGoodsAttributeRows =
    "INSERT INTO goods_attribute (goods_id, property_index, value)"
    " SELECT value->>0, value->>1, value->>2 FROM json_each(?)";
constexpr const char* kPackItemRows =
    "INSERT INTO goods_pack_item (goods_id, position, text) SELECT value->>0, value->>1, value->>2 FROM "
    "json_each(?)";
constexpr const char* kSpecificationRows =
    "INSERT INTO goods_spec (id, goods_id, name, position)"
    " SELECT value->>0, value->>1, value->>2, value->>3 FROM json_each(?)";
constexpr const char* kValueRows =
    "INSERT INTO specification_value (id, specification_id, name, position)"
    " SELECT value->>0, value->>1, value->>2, value->>3 FROM json_each(?)";
// first_payment and second_payment are 0 unless the goods' sale type is preOrder.
constexpr const char* kProductRows =
    "INSERT INTO product (id, goods_id, name, description, price, market_price, first_payment, "
    "second_payment,"
    " stock, position) SELECT value->>0, value->>1, value->>2, value->>3, value->>4, value->>5, value->>6,"
    " value->>7, value->>8, value->>9 FROM json_each(?)";
// One row per specification of a product, naming the value that the product takes for it.
constexpr const char* kPackRows =
    "INSERT INTO product_pack (product_id, specification_id, value_id)"
    " SELECT value->>0, value->>1, value->>2 FROM json_each(?)";
// product_id always names one of the goods' seeded products; reply_content is JSON null, and so
// NULL, on most comments.
constexpr const char* kCommentRows =
    "INSERT INTO goods_comment (goods_id, product_id, username, level, comm_type, content, reply_content, "
    "buy_date,"
    " created_at) SELECT value->>0, value->>1, value->>2, value->>3, value->>4, value->>5, value->>6, "
    "value->>7,"
    " value->>8 FROM json_each(?)";
constexpr const char* kShowOrderRows =
    "INSERT INTO show_order (id, goods_id, username, title, content, created_at)"
    " SELECT value->>0, value->>1, value->>2, value->>3, value->>4, value->>5 FROM json_each(?)";
constexpr const char* kShowOrderImageRows =
    "INSERT INTO show_order_image (show_order_id, position, path)"
    " SELECT value->>0, value->>1, value->>2 FROM json_each(?)";
constexpr const char* kShowOrderReplyRows =
    "INSERT INTO show_order_reply (show_order_id, username, content, created_at)"
    " SELECT value->>0, value->>1, value->>2, value->>3 FROM json_each(?)";
constexpr const char* kPoolRows =
    "INSERT INTO phone_pool (id, name) SELECT value->>0, value->>1 FROM json_each(?)";
constexpr const char* kNumberRows =
    "INSERT INTO phone_number (pool_id, phone) SELECT value->>0, value->>1 FROM json_each(?)";
constexpr const char* kActivityRows =
    "INSERT INTO activity (id, kind, title, banner_path, poster_path, position)"
    " SELECT value->>0, value->>1, value->>2, value->>3, value->>4, value->>5 FROM json_each(?)";
constexpr const char* kActivityGoodsRows =
    "INSERT INTO activity_goods (activity_id, goods_id, position) SELECT value->>0, value->>1, value->>2 "
    "FROM json_each(?)";
constexpr const char* kFocusRows =
    "INSERT INTO home_focus (goods_id, image_path, position) SELECT value->>0, value->>1, value->>2 FROM "
    "json_each(?)";

// Reads the colour string as hexadecimal, so "336699" gives 0x336699. std::stoul throws when the
// string starts with no hex digit, which aborts the seed.
std::uint32_t colourOf(const Json& item) {
    return std::stoul(item.at("colour").get<std::string>(), nullptr, 16);
}

// A brand's cards are a shade of their category's colour.
std::uint32_t shade(std::uint32_t colour, int step) {
    // Each channel moves by (step % 5 - 2) * 14, one of -28, -14, 0, 14 or 28, and is clamped to
    // 0..255 so it cannot spill into a neighbouring channel. Example: 0x336699 with step 0 gives
    // 0x174A7D; with step 7 it is unchanged.
    auto channel = [&](int shift) {
        int value = static_cast<int>((colour >> shift) & 0xff) + (step % 5 - 2) * 14;
        return static_cast<std::uint32_t>(std::clamp(value, 0, 255)) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// Market prices end in 9, about 15 % above the shop price.
double marketPriceOf(double price) {
    // Example: 100 becomes 115, rounds up to 120 and gives 119; 2999 becomes 3448.85, then 3450,
    // and gives 3449.
    return std::ceil(price * 1.15 / 10.0) * 10.0 - 1.0;
}

// Specifications whose value changes the price (capacity, plan, kit, size, network).
bool raisesPrice(const std::string& specName) {
    // Only the specification with exactly this name leaves the price alone; any other name adds a
    // price step per value index.
    return specName != "颜色";
}

std::string replaceAll(std::string text, const std::string& key, const std::string& value) {
    // The search resumes after the inserted value, so a value that itself contains the key is not
    // expanded again.
    for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size())) {
        text.replace(at, key.size(), value);
    }
    return text;
}

const Json& pick(const Json& list, std::size_t index) {
    // Wraps the index around the list, so long-running counters cycle through it: index 7 in a
    // list of 3 picks element 1. The list must not be empty.
    return list.at(index % list.size());
}

}  // namespace

// The JSON is read once here, and every seed step reads data_. json::at throws when an expected
// key is missing.
CatalogueSeeder::CatalogueSeeder(Database& db, const SeedContext& seed)
    : db_(db), seed_(seed), data_(seed.loadJson("catalogue.json")) {}

void CatalogueSeeder::run() {
    // Brands are queued first, so their statement comes first in rows_ and is written before the
    // goods that refer to brand ids.
    seedBrands();
    static const char* const kScenes[] = {"开箱", "正面", "背面", "细节", "合影", "使用中"};
    // The twelve show-order photos are queued before any goods, because seedShowOrders takes its
    // image paths from showOrderPhotos_.
    for (int i = 0; i < kShowOrderPhotos; ++i) {
        showOrderPhotos_.push_back(picture(fmt::format("showorder-{}", i + 1), 400, 400,
                                           shade(0x6D4C41 + static_cast<std::uint32_t>(i) * 0x0A0F05, i),
                                           "买家实拍", kScenes[i % 6]));
    }
    seedCategories();
    for (const auto& category : data_.at("categories")) seedGoodsOfCategory(category);
    // goods_ grows by one per listed goods, so this checks the JSON's total across all categories.
    if (goods_.size() != kGoodsCount) throw std::runtime_error("catalogue seed must list 60 goods");
    seedPhonePools();
    seedActivities();
    seedHomeFocus();
    // Every queued row is written here. The package flags and favourites below touch goods rows
    // directly, so they must come after this call.
    writeRows();
    // 13 is prime to 60, so the stride picks distinct goods.
    for (int i = 0; i < kPackageGoods; ++i) {
        // Ids run 1, 14, 27, 40, 53, 6, and so on; each UPDATE hits a row that writeRows has just
        // inserted.
        db_.run("UPDATE goods SET is_package = 1 WHERE id = ?", {(i * 13) % kGoodsCount + 1});
    }
    seedFavourites();
    // Pictures are drawn last, once every step has queued its own. A false result from drawAll
    // fails the whole seed.
    if (!CataloguePictures(seed_.pictures.picturesDir() / kPictureFolder).drawAll(pictures_)) {
        throw std::runtime_error("catalogue pictures could not be drawn");
    }
}

void CatalogueSeeder::add(const char* insertStatement, Json row) {
    // Entries are matched by pointer, not by text, so callers must pass the shared statement
    // constants. A statement not yet seen is appended, which keeps tables in first-use order.
    auto found = std::find_if(rows_.begin(), rows_.end(),
                              [&](const auto& entry) { return entry.first == insertStatement; });
    if (found == rows_.end()) {
        rows_.emplace_back(insertStatement, Json::array());
        found = rows_.end() - 1;
    }
    found->second.push_back(std::move(row));
}

void CatalogueSeeder::writeRows() {
    // Each table takes one execution, with its whole row array dumped as JSON text. Clearing the
    // queue means a later call writes only the rows added since.
    for (const auto& [statement, rows] : rows_) db_.run(statement, {rows.dump()});
    rows_.clear();
}

std::string CatalogueSeeder::picture(const std::string& name, int width, int height, std::uint32_t colour,
                                     const std::string& title, const std::string& subtitle) {
    // The picture is only queued here and drawn at the end of run; the returned path goes into
    // rows before the file exists.
    pictures_.push_back({name + ".png", width, height, colour, title, subtitle});
    return catalogue::imagePath(fmt::format("pictures/{}/{}.png", kPictureFolder, name));
}

void CatalogueSeeder::seedBrands() {
    // Brand id and name are written as given. Goods later find a brand's name by position, brand
    // id minus one.
    for (const auto& brand : data_.at("brands")) add(kBrandRows, {brand.at("id"), brand.at("name")});
}

void CatalogueSeeder::seedCategories() {
    int position = 0;
    for (const auto& category : data_.at("categories")) {
        auto id = category.at("id").get<std::int64_t>();
        auto name = category.at("name").get<std::string>();
        // Each category's icon is named by its id and painted in the category's own colour.
        auto icon = picture(fmt::format("category-{}", id), 160, 160, colourOf(category), name);
        // path is "0," followed by the id, e.g. "0,3" for category 3. Positions count from 0 in
        // file order, which the category list sorts by.
        add(kCategoryRows,
            {id, name, category.at("metaDescription"), icon, fmt::format("0,{}", id), position++});
        // Property indexes restart at 1 for each category. The value list is stored as JSON text,
        // which the allParams route parses back into an array.
        int propertyIndex = 1;
        for (const auto& attribute : category.value("attributes", Json::array())) {
            add(kAttributeRows, {id, propertyIndex++, attribute.at("name"), attribute.at("values").dump()});
        }
    }
}

void CatalogueSeeder::seedGoodsOfCategory(const Json& category) {
    const auto categoryId = category.at("id").get<std::int64_t>();
    const auto& goodsList = category.at("goods");
    // A category without goods adds nothing here, but still has its category row and attributes
    // from seedCategories.
    if (goodsList.empty()) return;
    const auto colour = colourOf(category);
    const auto categoryName = category.at("name").get<std::string>();
    const auto describe = category.at("goodsDescription").get<std::string>();
    const auto& brands = data_.at("brands");
    const auto& afterSale = data_.at("afterSale");

    for (std::size_t local = 0; local < goodsList.size(); ++local) {
        const auto& item = goodsList[local];
        // goods_ is shared across categories, so index counts goods over the whole catalogue and
        // ids run from 1 in file order.
        const int index = static_cast<int>(goods_.size());  // 0..59 over the whole catalogue
        const std::int64_t id = index + 1;
        const auto brandId = item.at("brand").get<std::int64_t>();
        // Brand ids are read as 1-based positions in the brands list; an id past the list's end
        // throws.
        const auto brandName = brands.at(static_cast<std::size_t>(brandId - 1)).at("name").get<std::string>();
        const auto name = item.at("model").get<std::string>();
        const double price = item.at("price").get<double>();
        const auto saleType = item.value("saleType", std::string("common"));
        const std::string description =
            replaceAll(replaceAll(describe, "{model}", name), "{brand}", brandName);

        // The shade step mixes the brand id with the goods' place in its category, so neighbouring
        // cards differ in tone.
        const auto cardColour = shade(colour, static_cast<int>(brandId + local));
        const auto mainPicture = picture(fmt::format("goods-{}-0", id), 400, 400, cardColour, name,
                                         brandName + " · " + categoryName);
        // An item without a pool gets JSON null, which reaches pool_id as NULL.
        const Json pool = item.contains("pool") ? item.at("pool") : Json();
        // The month cycles through 1..6 and the day through 1..28 by index, so every generated day
        // exists in its month.
        const std::string listedOn = fmt::format("2024-{:02}-{:02}", 1 + index % 6, 1 + (index * 7) % 28);
        // Sales volume lies in 10..509 (index 14 gives 28) and favourite_base in 0..39. The
        // introduction appends the first after-sale line to the description.
        add(kGoodsRows,
            {id, categoryId, brandId, name, description, price, marketPriceOf(price), mainPicture, saleType,
             pool, (index * 37) % 500 + 10, item.value("isNew", false) ? 1 : 0, listedOn, (index * 13) % 40,
             fmt::format("{}。{}精选好物，{}", description, brandName, afterSale.at(0).get<std::string>())});

        add(kGoodsImageRows, {id, 0, mainPicture});
        // Two more views follow the main picture at positions 1 and 2, each a further shade of the
        // card colour.
        for (int view = 1; view <= 2; ++view) {
            add(kGoodsImageRows,
                {id, view,
                 picture(fmt::format("goods-{}-{}", id, view), 400, 400, shade(cardColour, view + 2), name,
                         view == 1 ? "正面展示" : "细节展示")});
        }

        int propertyIndex = 1;
        for (const auto& attribute : category.value("attributes", Json::array())) {
            const auto& values = attribute.at("values");
            // Without byPrice, the choice is the goods' place in its category plus twice the
            // property index, wrapped by pick. With byPrice, it is the number of thresholds the
            // price reaches: thresholds 1000 and 3000 with price 2499 pick the second value.
            std::size_t choice = local + static_cast<std::size_t>(propertyIndex) * 2;
            if (attribute.contains("byPrice")) {
                choice = 0;
                for (const auto& threshold : attribute.at("byPrice")) {
                    if (price >= threshold.get<double>()) ++choice;
                }
            }
            add(kGoodsAttributeRows, {id, propertyIndex++, pick(values, choice)});
        }
        int packPosition = 0;
        // Every goods of a category gets the category's whole pack list, numbered from 0.
        for (const auto& line : category.at("packList")) add(kPackItemRows, {id, packPosition++, line});

        // The goods is recorded before its variants, so goods_.back() collects the product ids
        // that seedComments then spreads the comments over.
        goods_.push_back({id, categoryId, name, price, {}});
        // A goods sold plain (a screen protector) has no parameters: one variant, empty packs.
        const Json& parameters = item.value("plain", false) ? Json::array() : category.at("specifications");
        seedVariants(goods_.back(), parameters, index, price, saleType);
        seedComments(goods_.back(), index);
        seedShowOrders(goods_.back(), index);
    }
}

void CatalogueSeeder::seedVariants(SeededGoods& goods, const Json& parameters, int goodsIndex,
                                   double basePrice, const std::string& saleType) {
    // One written specification, with value ids and names kept side by side, so that a value index
    // maps to both.
    struct Specification {
        std::int64_t id;
        std::string name;
        std::vector<std::int64_t> valueIds;
        std::vector<std::string> valueNames;
    };
    std::vector<Specification> specifications;
    int position = 0;
    for (const auto& parameter : parameters) {
        // nextId_ is shared with values, products and show-order posts. Ids never collide across
        // these tables, but within one table they are not contiguous.
        Specification made{nextId_++, parameter.at("name").get<std::string>(), {}, {}};
        add(kSpecificationRows, {made.id, goods.id, made.name, position++});
        int valuePosition = 0;
        for (const auto& value : parameter.at("values")) {
            made.valueIds.push_back(nextId_++);
            made.valueNames.push_back(value.get<std::string>());
            add(kValueRows, {made.valueIds.back(), made.id, value, valuePosition++});
        }
        specifications.push_back(std::move(made));
    }

    // Every combination of values, less a few that the shop does not sell,
    // so that some choices rule others out.
    std::vector<std::vector<std::size_t>> combinations{{}};
    // Builds the cartesian product of value indexes: specifications with 3 and 2 values give 6
    // combinations, such as {2, 1}. With no specifications, the single empty combination remains.
    for (const auto& parameter : specifications) {
        std::vector<std::vector<std::size_t>> longer;
        for (const auto& partial : combinations) {
            for (std::size_t v = 0; v < parameter.valueNames.size(); ++v) {
                auto next = partial;
                next.push_back(v);
                longer.push_back(std::move(next));
            }
        }
        combinations = std::move(longer);
    }
    std::vector<std::vector<std::size_t>> sold;
    for (const auto& combination : combinations) {
        std::size_t sum = static_cast<std::size_t>(goodsIndex);
        for (auto v : combination) sum += v;
        // With more than two combinations, a combination is dropped when the goods index plus its
        // value indexes leaves 3 modulo 4. For goods index 0, {1, 2} is dropped and {1, 1} is
        // kept.
        if (combinations.size() <= 2 || sum % 4 != 3) sold.push_back(combination);
    }
    // Every tenth goods comes in one variant only.
    if (goodsIndex % 10 == 9) sold.resize(1);

    // The step is a tenth of the base price, rounded. Base 2999 gives 300, so indexes {2, 1} on
    // two price-raising specifications give 2999 + 600 + 300 = 3899.
    const double step = std::round(basePrice * 0.1);
    int productPosition = 0;
    for (const auto& combination : sold) {
        double price = basePrice;
        std::string name = goods.name;
        for (std::size_t s = 0; s < specifications.size(); ++s) {
            if (raisesPrice(specifications[s].name)) price += step * static_cast<double>(combination[s]);
            name += " " + specifications[s].valueNames[combination[s]];
        }
        double firstPayment = 0, secondPayment = 0;
        // A pre-order splits the price into a rounded 20 % deposit and the rest: 3899 becomes 780
        // and 3119.
        if (saleType == "preOrder") {
            firstPayment = std::round(price * 0.2);
            secondPayment = price - firstPayment;
        }
        // About one variant in seven is out of stock.
        const int sequence = goodsIndex * 16 + productPosition;
        // Products are numbered in blocks of 16 per goods. Position 6 of goods 0 is out of stock,
        // and position 2 has 5 + 14 = 19; stock otherwise lies in 5..34.
        const int stock = sequence % 7 == 6 ? 0 : 5 + (sequence * 7) % 30;
        const std::int64_t productId = nextId_++;
        add(kProductRows,
            {productId, goods.id, name, stock == 0 ? "暂时缺货" : "现货，下单后 24 小时内发货", price,
             marketPriceOf(price), firstPayment, secondPayment, stock, productPosition++});
        // One pack row per specification ties the product to the value it takes. The comment list
        // joins these rows to show a comment's specifications.
        for (std::size_t s = 0; s < specifications.size(); ++s) {
            add(kPackRows, {productId, specifications[s].id, specifications[s].valueIds[combination[s]]});
        }
        goods.productIds.push_back(productId);
    }
}

void CatalogueSeeder::seedComments(const SeededGoods& goods, int goodsIndex) {
    static const int kLevels[] = {5, 5, 4, 5, 3, 4, 5, 2, 5, 1, 4, 5};
    // The count lies in 0..26, so some goods get no comments.
    const int count = (goodsIndex * 11 + 25) % 27;  // 25, 9, 20, ... comments
    const auto& names = data_.at("commenters");
    const auto& texts = data_.at("comments");
    const auto& replies = data_.at("shopReplies");
    for (int k = 0; k < count; ++k) {
        // Levels cycle through the twelve-entry table: 4 and 5 count as positive, 3 as moderate, 1
        // and 2 as negative. The text is drawn from that kind's list.
        const int level = kLevels[(goodsIndex + k) % 12];
        const std::string type = level >= 4 ? "positive" : level == 3 ? "moderate" : "negative";
        // A shop reply goes on the second comment and on every fourth after it (k = 1, 5, 9, ...);
        // the rest get null.
        const Json reply = k % 4 == 1 ? pick(replies, goodsIndex + k) : Json();
        // Comments cycle over the goods' products, so productIds must not be empty when this runs.
        add(kCommentRows,
            {goods.id, goods.productIds[k % goods.productIds.size()], pick(names, goodsIndex * 3 + k), level,
             type, pick(texts.at(type), goodsIndex + k), reply,
             fmt::format("2024-04-{:02}", 1 + (goodsIndex + k * 3) % 28),
             fmt::format("2024-05-{:02} {:02}:{:02}:00", 1 + k % 28, 8 + k % 12, (k * 17) % 60)});
    }
}

void CatalogueSeeder::seedShowOrders(const SeededGoods& goods, int goodsIndex) {
    // The count lies in 0..17; goods index 3 gives 27 % 18 = 9 posts.
    const int count = (goodsIndex * 5 + 12) % 18;  // 12, 17, 4, ... posts
    const auto& names = data_.at("commenters");
    const auto& posts = data_.at("showOrders");
    for (int k = 0; k < count; ++k) {
        // Post ids come from the shared counter, so the image and reply rows below can name the
        // post before anything is written.
        const std::int64_t id = nextId_++;
        add(kShowOrderRows,
            {id, goods.id, pick(names, goodsIndex + k * 5), pick(posts.at("titles"), goodsIndex + k),
             pick(posts.at("contents"), goodsIndex * 2 + k),
             fmt::format("2024-05-{:02} {:02}:{:02}:00", 1 + (k * 2) % 28, 9 + k % 10, (k * 23) % 60)});
        // Each post gets 0 to 3 photos from the shared twelve and 0 to 3 replies, both varying
        // with the goods and the post.
        const int photos = (goodsIndex + k) % 4;
        for (int p = 0; p < photos; ++p) {
            add(kShowOrderImageRows,
                {id, p, showOrderPhotos_[(goodsIndex + k + p) % showOrderPhotos_.size()]});
        }
        const int replyCount = (goodsIndex + 2 * k) % 4;
        for (int r = 0; r < replyCount; ++r) {
            add(kShowOrderReplyRows,
                {id, pick(names, goodsIndex + k + r + 7), pick(posts.at("replies"), k + r),
                 fmt::format("2024-05-{:02} {:02}:{:02}:00", 2 + (k * 2) % 27, 10 + r, (r * 11) % 60)});
        }
    }
}

void CatalogueSeeder::seedPhonePools() {
    // Each pool adds forty numbers: its prefix plus a four-digit ending. Pool 1 gives the endings
    // 0017, 0396, 0775 and so on.
    for (const auto& pool : data_.at("phonePools")) {
        auto poolId = pool.at("id").get<std::int64_t>();
        add(kPoolRows, {poolId, pool.at("name")});
        const auto prefix = pool.at("prefix").get<std::string>();
        for (int k = 0; k < 40; ++k) {
            // 379 is prime to 10000, so the 40 endings differ.
            add(kNumberRows, {poolId, fmt::format("{}{:04}", prefix, (k * 379 + poolId * 17) % 10000)});
        }
    }
}

void CatalogueSeeder::seedActivities() {
    int position = 0;
    for (const auto& activity : data_.at("activities")) {
        const auto id = activity.at("id").get<std::int64_t>();
        const auto kind = activity.at("kind").get<std::string>();
        const auto title = activity.at("title").get<std::string>();
        const auto subtitle = activity.at("subtitle").get<std::string>();
        const auto colour = colourOf(activity);
        auto banner = picture(fmt::format("banner-{}", id), 640, 260, colour, title, subtitle);
        std::string poster;
        // Only the kind "activity" gets a poster; other kinds store an empty poster path.
        if (kind == "activity") {
            poster = picture(fmt::format("poster-{}", id), 640, 900, shade(colour, 0), title,
                             subtitle + "\n活动时间：即日起至月底\n点击下方按钮参加活动");
        }
        add(kActivityRows, {id, kind, title, banner, poster, position++});
        // Example: activity 1 lists goods 8, 19, 30 and so on. The ids stay distinct while the
        // count is at most 60.
        const int count = activity.at("goods").get<int>();
        for (int j = 0; j < count; ++j) {
            // 11 is prime to 60: the picks differ.
            add(kActivityGoodsRows, {id, (id * 7 + j * 11) % kGoodsCount + 1, j});
        }
    }
}

void CatalogueSeeder::seedFavourites() {
    // Favourites bypass the row queue and are written one statement each, after writeRows. The
    // offset grows by one day per goods, starting at -1 days for the first listed.
    for (const auto& marks : data_.at("favourites")) {
        int daysAgo = 0;
        for (const auto& goodsId : marks.at("goods")) {
            // A day apart, so the list's newest-first order is the file's order.
            db_.run(
                "INSERT INTO goods_favourite (member_id, goods_id, created_at)"
                " VALUES (?, ?, datetime('now', 'localtime', ?))",
                {marks.at("memberId").get<std::int64_t>(), goodsId.get<std::int64_t>(),
                 fmt::format("-{} days", ++daysAgo)});
        }
    }
}

void CatalogueSeeder::seedHomeFocus() {
    static const std::int64_t kFocusGoods[] = {1, 3, 15, 23, 36, 41};
    int position = 0;
    for (auto goodsId : kFocusGoods) {
        // Focus ids index goods_ from zero, and at() throws for an id beyond the seeded goods.
        // run's count check keeps these six ids in range.
        const auto& goods = goods_.at(static_cast<std::size_t>(goodsId - 1));
        add(kFocusRows, {goodsId,
                         picture(fmt::format("focus-{}", goodsId), 640, 288, shade(0x263238, position * 2),
                                 goods.name, fmt::format("￥{} 立即抢购", catalogue::money(goods.price))),
                         position});
        ++position;
    }
}

}  // namespace server
