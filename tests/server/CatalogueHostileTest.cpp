/*
 * Sends catalogue and member actions requests with missing, overflowing, statement-shaped, quoted
 * and path-climbing parameters, first as a guest and then as the demo member. Each reply must
 * carry a ResultStatus other than 200. Afterwards it counts rows in goods, goods_favourite and
 * show_order_reply against the seeded numbers. Finally it requests picture and page paths that
 * climb out of their folders and checks that none answers 200 or returns a body containing the
 * SQLite file header text.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "server/core/Database.h"

namespace server_test {
namespace catalogue_hostile_test {

// No helpers of its own; the test uses ServerFixture's server, guest visitor and demo member.
class CatalogueHostileTest : public ServerFixture {};

// Every catalogue path answers missing, malformed and hostile parameters with
// a JSON failure, never a crash, and the data stays as it was.
TEST_F(CatalogueHostileTest, BadParametersGetAJsonFailure) {
    // Twenty-three digits do not fit in a 64-bit integer, whose largest value has nineteen.
    const std::string huge = "99999999999999999999999";
    // Text that would end one statement and start another if spliced into SQL.
    const std::string sql = "1; DROP TABLE goods; --";
    // A quote that would alter a query's condition if spliced into SQL.
    const std::string quote = "1' OR '1'='1";
    // A relative path climbing two folders toward the database file.
    const std::string upward = "../../shop.sqlite";
    struct Case {
        const char* verb;
        const char* path;
        Fields fields;
    };
    // Besides bad values, the list holds requests with required fields left out, an activity id
    // that does not exist, and guest calls to actions that need a login, such as favourite!add,
    // registr and show_order!reply. A guest's reply to these must also differ from 200.
    const Case cases[] = {
        {"GET", "goods!goodsList.action", {}},
        {"GET", "goods!goodsList.action", {{"goodsCategory.id", sql}}},
        {"GET", "goods!goodsList.action", {{"goodsCategory.id", huge}}},
        {"GET", "goods!goodsList.action", {{"goodsCategory.id", "1"}, {"goodsCategory.path", quote}}},
        {"GET",
         "goods!goodsList.action",
         {{"goodsCategory.id", "1"}, {"page.orderBy", "price; DROP TABLE goods"}}},
        {"GET", "goods!goodsList.action", {{"goodsCategory.id", "1"}, {"page.order", "sideways"}}},
        {"GET", "goods!goodsList.action", {{"goodsCategory.id", "1"}, {"page.pageNumber", "abc"}}},
        {"GET", "goods!goodsList.action", {{"goodsCategory.id", "1"}, {"page.pageSize", huge}}},
        {"POST",
         "goods!searchOfParams.action",
         {{"goodsCategory.id", "1"}, {"goods.goodsAttributeValue../1", "x"}}},
        {"POST", "goods!searchOfParams.action", {{"goodsCategory.id", "1"}, {"goods.brand.id", quote}}},
        {"POST", "goods!searchOfParams.action", {{"goods.goodsAttributeValue1", "4G"}}},
        {"POST", "goods!search.action", {}},
        {"POST", "goods!search.action", {{"goods.name", std::string(60, 'x')}}},
        {"GET", "goods!allParams.action", {{"id", upward}}},
        {"GET", "goods!allParams.action", {{"id", "3.5"}}},
        {"GET", "goods!goodsDetial.action", {{"id", quote}}},
        {"GET", "goods!goodsDetial.action", {{"id", "-1"}}},
        {"GET", "goods!goodsParams.action", {{"id", upward}}},
        {"GET", "goods!goodsInfo.action", {}},
        {"GET", "goods!mayBelike.action", {{"goods.id", "1"}, {"count", "-3"}}},
        {"GET", "goods!mayBelike.action", {{"goods.id", sql}}},
        {"GET", "goods!comboGoodsList.action", {{"page.pageNumber", "1e9"}}},
        {"GET", "comment!list.action", {{"goods.id", "1"}, {"comment.commType", "positive' OR 1=1 --"}}},
        {"GET", "comment!list.action", {{"goods.id", huge}}},
        {"GET", "show_order!list.action", {{"showOrder.goods.id", "1"}, {"showOrder.id", quote}}},
        {"GET", "show_order!list.action", {{"showOrder.goods.id", upward}}},
        {"GET", "phone_no!list.action", {{"phoneNoPool.id", sql}}},
        {"POST", "mobie_manager!twoList.action", {{"activityId", quote}}},
        {"POST", "mobie_manager!twoList.action", {{"activityId", "77"}}},
        {"GET",
         "remote_notification!save.action",
         {{"driverToKen", std::string(300, 'a')}, {"terminalType", "ios"}}},
        {"GET", "remote_notification!save.action", {{"driverToKen", "abcd"}, {"terminalType", "i'os"}}},
        {"GET", "favourite!add.action", {{"id", "1"}}},
        {"GET", "registr.action", {}},
        {"POST", "show_order!reply.action", {{"showOrder.id", "1"}, {"showOrder.content", "x"}}},
    };
    auto guest = visitor();
    for (const auto& c : cases) {
        // The verb string alone decides between GET and POST.
        auto reply =
            std::string(c.verb) == "GET" ? guest.shopGet(c.path, c.fields) : guest.shopPost(c.path, c.fields);
        // ASSERT stops the test at the first reply without a ResultStatus key, such as a reply
        // that is not JSON.
        ASSERT_TRUE(reply.contains("ResultStatus")) << c.path;
        EXPECT_NE(reply["ResultStatus"], 200) << c.path << " " << reply.dump();
    }

    // The same kind of input from a logged-in member.
    auto member = demoMember();
    // Includes a show-order save that announces files in a text field but sends no file parts,
    // because shopPost posts no multipart body.
    const Case memberCases[] = {
        {"GET", "favourite!add.action", {{"id", sql}}},
        {"GET", "favourite!delete.action", {{"id", upward}}},
        {"GET", "favourite!isFavourite.action", {}},
        {"POST", "comment!save.action", {{"goodsid", quote}, {"content", "x"}, {"type", "1"}}},
        {"POST",
         "comment!save.action",
         {{"goodsid", "1"}, {"content", "x"}, {"type", "1"}, {"order.id", sql}}},
        {"POST", "show_order!reply.action", {{"showOrder.id", huge}, {"showOrder.content", "x"}}},
        {"POST", "show_order!reply.action", {{"showOrder.id", "1"}}},
        {"POST",
         "show_order!save.action",
         {{"showOrder.goods.id", "1"},
          {"showOrder.title", "t"},
          {"showOrder.content", "c"},
          {"files", "files"}}},
    };
    for (const auto& c : memberCases) {
        auto reply = std::string(c.verb) == "GET" ? member.shopGet(c.path, c.fields)
                                                  : member.shopPost(c.path, c.fields);
        ASSERT_TRUE(reply.contains("ResultStatus")) << c.path;
        EXPECT_NE(reply["ResultStatus"], 200) << c.path << " " << reply.dump();
    }

    auto& db = server().database();
    // Still 60 goods, still the member's 5 seeded favourites, and no member replies: no refused
    // request may have written or dropped anything.
    EXPECT_EQ(db.queryOne("SELECT COUNT(*) AS n FROM goods")->integer("n"), 60);
    EXPECT_EQ(db.queryOne("SELECT COUNT(*) AS n FROM goods_favourite")->integer("n"), 5)
        << "the demo member's seeded favourites only";
    EXPECT_EQ(
        db.queryOne("SELECT COUNT(*) AS n FROM show_order_reply WHERE member_id IS NOT NULL")->integer("n"),
        0);

    // Picture and page paths that try to leave their folders find nothing.
    for (const char* path :
         {"/qelmart/pictures/../shop.sqlite", "/qelmart/pictures/catalogue/..%2f..%2fshop.sqlite",
          "/qelmart/pages/goods-1-../../shop.sqlite", "/qelmart/pages/goods-1'--intro.html"}) {
        auto result = guest.raw(path);
        ASSERT_TRUE(result) << path;
        EXPECT_NE(result->status, 200) << path;
        // The text searched for is the start of an SQLite database file header, so it can only
        // show up if a request reached the database file.
        EXPECT_EQ(result->body.find("SQLite format"), std::string::npos) << path;
    }
}

}  // namespace catalogue_hostile_test
}  // namespace server_test
