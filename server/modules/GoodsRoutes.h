#pragma once
// Goods lists (by category, by attribute and brand filter, by keyword, the
// discount packages, goods one may also like), the goods detail with its
// variants and specifications, the goods information record, and the number
// pool of contract packages.

#include <cstdint>

namespace server {

class Database;
class Params;
class ReplyCache;
class Routes;

class GoodsRoutes {
  public:
    // Read-only lists answer through `lists`.
    static void registerOn(Routes& shop, ReplyCache& lists);

    // The goods id under `key`; refuses a malformed id and one that names no goods.
    static std::int64_t existingGoodsId(Database& db, const Params& params, const char* key);
};

}  // namespace server
