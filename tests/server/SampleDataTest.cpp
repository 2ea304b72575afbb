// The seeded sample data that screens and demonstrations rely on: long
// enough lists, the administrator, the plain accessory, the favourites, the
// unpaid orders and the shipments' carriers and routes.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "ForumFixture.h"
#include "server/core/Database.h"

namespace server_test {
namespace sample_data_test {

// Each test reads the seeded database through visitors from ForumFixture, and the two helpers fix
// the paging of the requests that recur, so a single page is large enough to count every row.
class SampleDataTest : public ForumFixture {
  protected:
    // Returns only the "list" array of page 1 at 50 rows, so any count up to 50 is complete; the
    // 22-row minimums below fit inside it.
    static Json firstPage(Visitor& who, const char* path) {
        return who.forumGet(path, {{"pageSize", "50"}, {"pageNo", "1"}})["list"];
    }
    // Sends orderType 0 with a 20-row first page and returns the "order" array; the counts of 2
    // and 1 in the unpaid-order test are read from this single page.
    static Json unpaidOrders(Visitor& member) {
        return member.shopGet(
            "order!listForOrder.action",
            {{"orderType", "0"}, {"pager.pageSize", "20"}, {"pager.pageNumber", "1"}})["order"];
    }
};

// Under category 3, every sub-board must show at least 8 threads on a 100-row first page, and
// every first-level type and every second-level child under it must show at least 2.
TEST_F(SampleDataTest, EveryTipsSubBoardAndTypeHoldsThreads) {
    auto guest = visitor();
    auto menu = guest.forumPost("menu.action", {{"cid", "3"}})["forums"];
    ASSERT_GE(menu.size(), 4u);
    bool nightPortraitSeen = false;
    for (const auto& board : menu) {
        int subBoard = board["forumId"];
        EXPECT_GE(boardPage(guest, 3, subBoard, 1, 100).size(), 8u) << board["forumName"];
        auto checkType = [&](const Json& type) {
            int typeId = type["typeId"];
            auto rows = boardPage(guest, 3, subBoard, 1, 100, typeId);
            // The type is matched by its display name under the server's typeNmae key and needs 3
            // rows rather than 2.
            bool nightPortrait = type["typeNmae"] == "夜景人像";
            nightPortraitSeen |= nightPortrait;
            EXPECT_GE(rows.size(), nightPortrait ? 3u : 2u) << type["typeNmae"];
        };
        for (const auto& type : board["oneType"]) {
            checkType(type);
            for (const auto& child : type["twoType"]) checkType(child);
        }
    }
    // If the seed lost or renamed that type, its 3-row demand would never be tried, and this check
    // keeps that from passing unnoticed.
    EXPECT_TRUE(nightPortraitSeen);
}

// Each of the demo member's own threads, replies and collected threads must reach 22 rows, all
// read from one 50-row page.
TEST_F(SampleDataTest, DemoMemberWritesAndCollectsEnoughToPage) {
    auto demo = demoMember();
    for (const char* path : {"myTopic.action", "myReplyTopic.action", "collList.action"}) {
        auto rows = firstPage(demo, path);
        EXPECT_GE(rows.size(), 22u) << path;
    }
}

// Login succeeds for both accounts, and isAdmin separates them. The shop login with the
// administrator's number and the demo password, sent as an MD5 hex digest, must answer
// ResultStatus 403.
TEST_F(SampleDataTest, AdministratorLogsInAsAForumAdministrator) {
    auto admin = visitor();
    EXPECT_EQ(admin.logIn("13700137000", "admin789")["isAdmin"], true);
    auto demo = visitor();
    EXPECT_EQ(demo.logIn("13800138000", "demo123")["isAdmin"], false);
    EXPECT_EQ(visitor().shopGet("login.action", {{"member.username", "13700137000"},
                                                 {"member.password", md5Hex("demo123")}})["ResultStatus"],
              403);
}

// Walks category 5's goods detail by detail. Exactly one may have empty allParams, and that one
// must carry a single product whose packs is an empty JSON object, not an array or null.
TEST_F(SampleDataTest, AnAccessoryIsSoldPlainInOneVariantWithEmptyPacks) {
    auto guest = visitor();
    int plain = 0;
    auto accessories = guest.shopGet(
        "goods!goodsList.action",
        {{"goodsCategory.id", "5"}, {"page.pageSize", "50"}, {"page.pageNumber", "1"}})["goodsList"];
    ASSERT_FALSE(accessories.empty());
    for (const auto& goods : accessories) {
        auto detail =
            guest.shopGet("goods!goodsDetial.action", {{"id", goods["goodsId"].get<std::string>()}});
        // Goods with parameters are skipped; only plain ones are counted and checked.
        if (!detail["allParams"].empty()) continue;
        ++plain;
        ASSERT_EQ(detail["prodlist"].size(), 1u) << detail["name"];
        EXPECT_TRUE(detail["prodlist"][0]["packs"].is_object());
        EXPECT_TRUE(detail["prodlist"][0]["packs"].empty());
    }
    // Both zero and two plain goods fail.
    EXPECT_EQ(plain, 1);
}

TEST_F(SampleDataTest, DemoMemberHasFiveFavouritesNewestFirst) {
    auto demo = demoMember();
    auto list = demo.shopGet("favourite!list.action")["favouriteList"];
    std::vector<std::string> ids;
    for (const auto& goods : list) ids.push_back(goods["goodsId"]);
    // Comparing vectors checks the count and the order together, so an extra, missing or reordered
    // favourite fails.
    EXPECT_EQ(ids, (std::vector<std::string>{"3", "16", "30", "41", "52"}));
}

TEST_F(SampleDataTest, DemoMemberHasADearAndAnAffordableUnpaidOrder) {
    auto demo = demoMember();
    // The balance is read straight from the database for member id 1, and the dear/affordable
    // split below is made against it.
    const double balance =
        server().database().queryOne("SELECT balance FROM members WHERE id = 1")->real("balance");
    auto orders = unpaidOrders(demo);
    ASSERT_EQ(orders.size(), 2u);
    std::string affordable;
    int dear = 0;
    for (const auto& order : orders) {
        // Only an amount strictly above the balance counts as dear. With a balance of 100.0 and
        // orders of 150.0 and 100.0, dear is 1 and the 100.0 order is the affordable one.
        if (order["amountDue"].get<double>() > balance) {
            ++dear;
        } else {
            affordable = order["orderid"];
        }
    }
    EXPECT_EQ(dear, 1);
    ASSERT_FALSE(affordable.empty());
    // Paying the affordable order must succeed and leave exactly one unpaid order.
    EXPECT_EQ(demo.shopPost("order!pay.action", {{"id", affordable}})["paymentStatus"], "success");
    EXPECT_EQ(unpaidOrders(demo).size(), 1u);
}

TEST_F(SampleDataTest, ShipmentsNameTheirCarrierAndListTheRouteOldestFirst) {
    auto demo = demoMember();
    auto shipments = demo.shopGet("shipping!getShippingList.action")["shippingList"];
    ASSERT_GE(shipments.size(), 2u);
    std::set<std::string> carriers;
    for (const auto& shipment : shipments) {
        std::string carrier = shipment["type"];
        carriers.insert(carrier);
        auto route =
            demo.shopGet("order!routeQuery.action", {{"id", shipment["orderId"].get<std::string>()}});
        // Only the first info entry is read, and it must name the same carrier as the shipment
        // list.
        const auto& info = route["info"][0];
        EXPECT_EQ(info["shipping_type"], carrier);
        const auto& steps = info["routeinfo"];
        ASSERT_GE(steps.size(), 2u);
        for (std::size_t i = 1; i < steps.size(); ++i) {
            // Times are compared as strings, so this ordering holds only while every time has the
            // same fixed-width layout.
            EXPECT_LE(steps[i - 1]["time"].get<std::string>(), steps[i]["time"].get<std::string>());
        }
        // The reply's top-level routeinfo must equal the steps nested in info[0].
        EXPECT_EQ(route["routeinfo"], steps);
    }
    EXPECT_EQ(carriers, (std::set<std::string>{"sf", "yt"}));
}

class FixedNumberPoolTest : public ServerFixture {
  protected:
    // Only this fixture's server gets the fixed phonePoolOrder setting; SampleDataTest leaves it
    // unset.
    void configure(server::SampleServer& server) override { server.setSetting("phonePoolOrder", "fixed"); }
};

TEST_F(FixedNumberPoolTest, NumbersComeInIdOrderEveryTime) {
    auto guest = visitor();
    auto numbers = guest.shopGet("phone_no!list.action", {{"phoneNoPool.id", "1"}})["phoneNos"];
    ASSERT_GE(numbers.size(), 2u);
    for (std::size_t i = 1; i < numbers.size(); ++i) {
        // Ids arrive as strings and are compared as integers, because as text "10" sorts before
        // "9".
        EXPECT_LT(std::stoll(numbers[i - 1]["id"].get<std::string>()),
                  std::stoll(numbers[i]["id"].get<std::string>()));
    }
    // The list must start at the lowest untaken number in pool 1.
    auto first = server().database().queryOne(
        "SELECT id FROM phone_number WHERE pool_id = 1 AND taken = 0 ORDER BY id LIMIT 1");
    EXPECT_EQ(numbers[0]["id"], std::to_string(first->integer("id")));
    // A second request must return the identical list, so the order does not change between calls.
    EXPECT_EQ(guest.shopGet("phone_no!list.action", {{"phoneNoPool.id", "1"}})["phoneNos"], numbers);
}

}  // namespace sample_data_test
}  // namespace server_test
