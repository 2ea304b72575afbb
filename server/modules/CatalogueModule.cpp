/*
 * Creates the catalogue schema, upgrades older goods tables, seeds sample data and wires the
 * catalogue's route groups onto the shop API. createTables runs idempotent CREATE statements. When
 * the goods table lacks comment_count, it then adds both comment-statistic columns and fills them
 * from the existing comments. seed refills the same statistics after the seeder has run.
 * registerRoutes builds one ReplyCache over the tables the cached lists read and passes it only to
 * the category, goods and home routes.
 */
#include "server/modules/CatalogueModule.h"

#include "server/core/Api.h"
#include "server/core/Database.h"
#include "server/modules/ActivityRoutes.h"
#include "server/modules/CatalogueSeeder.h"
#include "server/modules/CategoryRoutes.h"
#include "server/modules/CommentRoutes.h"
#include "server/modules/GoodsFavouriteRoutes.h"
#include "server/modules/GoodsPages.h"
#include "server/modules/GoodsRoutes.h"
#include "server/modules/HomeRoutes.h"
#include "server/modules/ShowOrderRoutes.h"

namespace server {

namespace {

// The comment counts and level sums the goods keep, made afresh from the comments.
constexpr const char* kFillCommentStatistics = R"(
UPDATE goods SET
  comment_count = (SELECT COUNT(*) FROM goods_comment c WHERE c.goods_id = goods.id),
  comment_level_sum = (SELECT COALESCE(SUM(c.level), 0) FROM goods_comment c WHERE c.goods_id = goods.id);
)";

}  // namespace

// This may run on a fresh or an existing database, and every statement here accepts both.
void CatalogueModule::createTables(Database& db) {
    // IF NOT EXISTS makes a rerun a no-op, but it never changes a table that already exists, so
    // later goods columns need the check below. Some keys carry rules: product_pack gives a
    // variant one value per specification. goods_favourite allows one row per member and goods,
    // and sign_in one row per member and day. A phone number is unique across all pools.
    db.execScript(R"(
CREATE TABLE IF NOT EXISTS category (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  meta_description TEXT NOT NULL DEFAULT '',
  icon_path TEXT NOT NULL DEFAULT '',
  path TEXT NOT NULL,
  position INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS category_attribute (
  category_id INTEGER NOT NULL REFERENCES category(id),
  property_index INTEGER NOT NULL,
  name TEXT NOT NULL,
  value_list TEXT NOT NULL,                -- JSON array of the values, in display order
  PRIMARY KEY (category_id, property_index)
);
CREATE TABLE IF NOT EXISTS brand (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS goods (
  id INTEGER PRIMARY KEY,
  category_id INTEGER NOT NULL REFERENCES category(id),
  brand_id INTEGER REFERENCES brand(id),
  name TEXT NOT NULL,
  description TEXT NOT NULL DEFAULT '',
  price REAL NOT NULL,
  market_price REAL NOT NULL,
  image_path TEXT NOT NULL DEFAULT '',
  sale_type TEXT NOT NULL DEFAULT 'common',
  pool_id INTEGER,
  sales_volume INTEGER NOT NULL DEFAULT 0,
  is_new INTEGER NOT NULL DEFAULT 0,
  listed_on TEXT NOT NULL,
  is_package INTEGER NOT NULL DEFAULT 0,   -- listed among the discount packages
  favourite_base INTEGER NOT NULL DEFAULT 0,
  introduction TEXT NOT NULL DEFAULT '',
  -- Kept for the lists, written with each comment:
  comment_count INTEGER NOT NULL DEFAULT 0,
  comment_level_sum INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS goods_by_category ON goods(category_id);
CREATE TABLE IF NOT EXISTS goods_image (
  goods_id INTEGER NOT NULL REFERENCES goods(id),
  position INTEGER NOT NULL,
  path TEXT NOT NULL,
  PRIMARY KEY (goods_id, position)
);
CREATE TABLE IF NOT EXISTS goods_attribute (
  goods_id INTEGER NOT NULL REFERENCES goods(id),
  property_index INTEGER NOT NULL,
  value TEXT NOT NULL,
  PRIMARY KEY (goods_id, property_index)
);
CREATE TABLE IF NOT EXISTS goods_pack_item (
  goods_id INTEGER NOT NULL REFERENCES goods(id),
  position INTEGER NOT NULL,
  text TEXT NOT NULL,
  PRIMARY KEY (goods_id, position)
);
CREATE TABLE IF NOT EXISTS goods_spec (
  id INTEGER PRIMARY KEY,
  goods_id INTEGER NOT NULL REFERENCES goods(id),
  name TEXT NOT NULL,
  position INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS specification_value (
  id INTEGER PRIMARY KEY,
  specification_id INTEGER NOT NULL REFERENCES goods_spec(id),
  name TEXT NOT NULL,
  position INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS product (
  id INTEGER PRIMARY KEY,
  goods_id INTEGER NOT NULL REFERENCES goods(id),
  name TEXT NOT NULL,
  description TEXT NOT NULL DEFAULT '',
  price REAL NOT NULL,
  market_price REAL NOT NULL,
  first_payment REAL NOT NULL DEFAULT 0,
  second_payment REAL NOT NULL DEFAULT 0,
  stock INTEGER NOT NULL DEFAULT 0,
  position INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS product_by_goods ON product(goods_id);
CREATE TABLE IF NOT EXISTS product_pack (
  product_id INTEGER NOT NULL REFERENCES product(id),
  specification_id INTEGER NOT NULL REFERENCES goods_spec(id),
  value_id INTEGER NOT NULL REFERENCES specification_value(id),
  PRIMARY KEY (product_id, specification_id)
);
CREATE TABLE IF NOT EXISTS goods_comment (
  id INTEGER PRIMARY KEY,
  goods_id INTEGER NOT NULL REFERENCES goods(id),
  product_id INTEGER,
  member_id INTEGER,
  order_id INTEGER,
  username TEXT NOT NULL,
  level INTEGER NOT NULL,
  comm_type TEXT NOT NULL,                 -- 'positive', 'moderate' or 'negative'
  content TEXT NOT NULL,
  reply_content TEXT,
  buy_date TEXT NOT NULL DEFAULT '',
  created_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime'))
);
CREATE INDEX IF NOT EXISTS comment_by_goods ON goods_comment(goods_id, comm_type);
CREATE TABLE IF NOT EXISTS show_order (
  id INTEGER PRIMARY KEY,
  goods_id INTEGER NOT NULL REFERENCES goods(id),
  member_id INTEGER,
  order_id INTEGER,
  username TEXT NOT NULL,
  title TEXT NOT NULL,
  content TEXT NOT NULL,
  created_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime'))
);
CREATE INDEX IF NOT EXISTS show_order_by_goods ON show_order(goods_id);
CREATE TABLE IF NOT EXISTS show_order_image (
  show_order_id INTEGER NOT NULL REFERENCES show_order(id),
  position INTEGER NOT NULL,
  path TEXT NOT NULL,
  PRIMARY KEY (show_order_id, position)
);
CREATE TABLE IF NOT EXISTS show_order_reply (
  id INTEGER PRIMARY KEY,
  show_order_id INTEGER NOT NULL REFERENCES show_order(id),
  member_id INTEGER,
  username TEXT NOT NULL,
  content TEXT NOT NULL,
  created_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime'))
);
CREATE INDEX IF NOT EXISTS reply_by_show_order ON show_order_reply(show_order_id);
CREATE TABLE IF NOT EXISTS goods_favourite (
  member_id INTEGER NOT NULL,
  goods_id INTEGER NOT NULL REFERENCES goods(id),
  created_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime')),
  PRIMARY KEY (member_id, goods_id)
);
CREATE TABLE IF NOT EXISTS phone_pool (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS phone_number (
  id INTEGER PRIMARY KEY,
  pool_id INTEGER NOT NULL REFERENCES phone_pool(id),
  phone TEXT NOT NULL UNIQUE,
  taken INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS activity (
  id INTEGER PRIMARY KEY,
  kind TEXT NOT NULL,                      -- 'activity' opens a poster page, anything else a goods list
  title TEXT NOT NULL,
  banner_path TEXT NOT NULL,
  poster_path TEXT NOT NULL DEFAULT '',
  position INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS activity_goods (
  activity_id INTEGER NOT NULL REFERENCES activity(id),
  goods_id INTEGER NOT NULL REFERENCES goods(id),
  position INTEGER NOT NULL,
  PRIMARY KEY (activity_id, goods_id)
);
CREATE TABLE IF NOT EXISTS home_focus (
  id INTEGER PRIMARY KEY,
  goods_id INTEGER NOT NULL REFERENCES goods(id),
  image_path TEXT NOT NULL,
  position INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS sign_in (
  member_id INTEGER NOT NULL,
  day TEXT NOT NULL,                       -- local date, YYYY-MM-DD
  points INTEGER NOT NULL,
  PRIMARY KEY (member_id, day)
);
CREATE TABLE IF NOT EXISTS push_token (
  token TEXT PRIMARY KEY,
  terminal_type TEXT NOT NULL,
  member_id INTEGER,
  updated_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime'))
);
)");
    // Data made before goods kept their comment figures: the columns are added and filled.
    bool kept = false;
    // table_info gives one row per column of goods. Only comment_count is looked for, and both
    // columns are added together when it is missing.
    for (const auto& column : db.query("PRAGMA table_info(goods)")) {
        if (column.text("name") == "comment_count") kept = true;
    }
    if (!kept) {
        // ADD COLUMN with NOT NULL needs the DEFAULT, which gives every existing row 0.
        db.execScript(R"(
ALTER TABLE goods ADD COLUMN comment_count INTEGER NOT NULL DEFAULT 0;
ALTER TABLE goods ADD COLUMN comment_level_sum INTEGER NOT NULL DEFAULT 0;
)");
        // The new columns start at zero, so they are recomputed from goods_comment. A goods with
        // comments of levels 5, 4 and 3 gets count 3 and sum 12; one with no comments gets 0 and 0
        // through COALESCE.
        db.execScript(kFillCommentStatistics);
    }
}

void CatalogueModule::seed(Database& db, const SeedContext& seed) {
    // The statistics are refilled after the seeder, so the goods rows agree with whatever comments
    // it wrote.
    CatalogueSeeder(db, seed).run();
    db.execScript(kFillCommentStatistics);
}

void CatalogueModule::registerRoutes(httplib::Server& http, ServerContext& context) {
    // Every route group except the goods pages registers through this shop Routes object.
    Routes shop(http, context, kShopApi);
    // Every table the cached lists read from.
    lists_ = std::make_unique<ReplyCache>(
        context.db, std::vector<std::string>{"activity", "brand", "category", "category_attribute", "goods",
                                             "goods_comment", "home_focus", "show_order"});
    // Only the category, goods and home routes receive the cache, so the table vector above must
    // name every table those three read. A list that starts reading another table needs that table
    // added there.
    CategoryRoutes::registerOn(shop, *lists_);
    GoodsRoutes::registerOn(shop, *lists_);
    // The comment, show-order, favourite and activity routes register without the cache.
    CommentRoutes::registerOn(shop);
    ShowOrderRoutes::registerOn(shop);
    GoodsFavouriteRoutes::registerOn(shop);
    ActivityRoutes::registerOn(shop);
    HomeRoutes::registerOn(shop, *lists_);
    // The goods information pages register on the plain server with the context, not through the
    // shop Routes object.
    GoodsPages::registerOn(http, context);
}

}  // namespace server
