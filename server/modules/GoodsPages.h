#pragma once
// The goods information pages: HTML fragments (the program wraps them in its
// own head and foot) built from the goods' own data, served under the shop's
// image base at "/qelmart/pages/goods-<id>-<page>.html".

#include <cstdint>
#include <string>

namespace httplib {
class Server;
}

namespace server {

class Database;
struct ServerContext;

class GoodsPages {
  public:
    enum class Page { Introduction, PackList, AfterSale };

    // The page path clients append to the image base.
    static std::string pathOf(std::int64_t goodsId, Page page);
    // The fragment, or empty when the goods does not exist. `imageBase` is
    // the absolute image base, because the program shows the fragment
    // without a base address.
    static std::string render(Database& db, std::int64_t goodsId, Page page, const std::string& imageBase);

    static void registerOn(httplib::Server& http, ServerContext& context);
};

}  // namespace server
