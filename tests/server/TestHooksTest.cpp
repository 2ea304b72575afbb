// The hooks the whole-program tests drive the sample server with: every
// answered request reported as it was answered, and every session ended.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "CoreFixture.h"
#include "server/core/Database.h"

namespace server_test {
namespace test_hooks_test {

class ServerTestHooks : public ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        server().setRequestObserver([this](const server::RequestRecord& record) {
            std::lock_guard lock(mutex_);
            records_.push_back(record);
        });
    }
    void TearDown() override {
        server().setRequestObserver({});
        ServerFixture::TearDown();
    }

    std::vector<server::RequestRecord> records() const {
        std::lock_guard lock(mutex_);
        return records_;
    }
    // The one record of `path` so far; fails the test unless there is exactly one.
    server::RequestRecord recordOf(const std::string& path) const {
        server::RequestRecord found;
        int count = 0;
        for (const auto& record : records()) {
            if (record.path == path) {
                found = record;
                ++count;
            }
        }
        EXPECT_EQ(count, 1) << path;
        return found;
    }
    std::int64_t memberIdOf(const std::string& username) {
        auto row = server().database().queryOne("SELECT id FROM members WHERE username = ?", {username});
        return row ? row->integer("id") : 0;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<server::RequestRecord> records_;
};

TEST_F(ServerTestHooks, EveryAnsweredRequestIsReportedWithItsMemberBeforeTheClientHoldsTheReply) {
    auto guest = visitor();
    auto member = demoMember();
    const auto demoId = memberIdOf("13800138000");
    ASSERT_NE(demoId, 0);

    // Read at once after each reply: the record is there before the reply leaves.
    member.forumPost("menu.action", {{"cid", "3"}});
    auto forum = recordOf("/BBS/api/menu.action");
    EXPECT_EQ(forum.method, "POST");
    EXPECT_EQ(forum.body, "cid=3");
    EXPECT_EQ(forum.status, 200);
    EXPECT_EQ(forum.memberId, demoId);

    member.shopGet("member!getPoint.action", {{"page", "2"}});
    auto points = recordOf("/qelmart/api/member!getPoint.action");
    EXPECT_EQ(points.method, "GET");
    EXPECT_EQ(points.query, "page=2");
    EXPECT_EQ(points.status, 200);
    EXPECT_EQ(points.memberId, demoId);

    guest.shopGet("member!getPoint.action");
    guest.shopGet("nothing!here.action");
    auto all = records();
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[all.size() - 2].path, "/qelmart/api/member!getPoint.action");
    EXPECT_EQ(all[all.size() - 2].status, 401);
    EXPECT_EQ(all[all.size() - 2].memberId, std::nullopt);
    EXPECT_EQ(all.back().path, "/qelmart/api/nothing!here.action");
    EXPECT_EQ(all.back().status, 404);

    // Watching stops with an empty observer.
    server().setRequestObserver({});
    const auto seen = records().size();
    guest.shopGet("nothing!here.action");
    EXPECT_EQ(records().size(), seen);
}

TEST_F(ServerTestHooks, EndingAllSessionsAnswersEveryMembersNextRequest401) {
    auto demo = demoMember();
    auto second = secondMember();
    EXPECT_EQ(demo.shopGet("member!getPoint.action")["ResultStatus"], 200);
    EXPECT_EQ(second.shopGet("member!getPoint.action")["ResultStatus"], 200);

    server().endAllSessions();
    for (auto* member : {&demo, &second}) {
        EXPECT_EQ(member->shopGet("member!getPoint.action")["ResultStatus"], 401);
        EXPECT_EQ(records().back().memberId, std::nullopt);
    }
    // Logging in again is answered as before.
    demo.logIn("13800138000", "demo123");
    EXPECT_EQ(demo.shopGet("member!getPoint.action")["ResultStatus"], 200);
    EXPECT_EQ(records().back().memberId, memberIdOf("13800138000"));
}

TEST_F(ServerTestHooks, AHeldRequestIsCarriedOutOnceReleasedThoughItsClientGaveUp) {
    auto member = demoMember();
    const auto before = member.shopGet("cart_item!list.action");
    server().holdRequests();

    // A client that gives up after a moment, as the program does on a hung server.
    httplib::Client impatient("127.0.0.1", server().port());
    impatient.set_read_timeout(0, 200 * 1000);
    const httplib::Headers cookie{{"Cookie", "JSESSIONID=" + member.sessionToken()}};
    auto result = impatient.Post("/qelmart/api/member!getPoint.action", cookie, "",
                                 "application/x-www-form-urlencoded");
    EXPECT_FALSE(result) << "a held request is not answered";
    EXPECT_EQ(server().heldRequests(), 1u);
    const auto seen = records().size();

    server().carryOutHeldRequests();
    ASSERT_TRUE(server().waitForHeldRequests(std::chrono::seconds(10)));
    ASSERT_EQ(records().size(), seen + 1) << "carried out and reported once released";
    EXPECT_EQ(records().back().path, "/qelmart/api/member!getPoint.action");
    EXPECT_EQ(records().back().memberId, memberIdOf("13800138000"));
    // Nothing is held any more.
    EXPECT_EQ(member.shopGet("cart_item!list.action")["ResultStatus"], before["ResultStatus"]);
}

// A stopped server takes every request, the look-ups and the logins as the
// sends, and carries out none until it resumes; then each once, one after
// another in the order the test chose, so that a look-up asked after a send
// reads the cart before or after the send changed it.
TEST_F(ServerTestHooks, AStoppedServerHoldsEveryRequestAndCarriesThemOutOnceInTheOrderItResumesIn) {
    const auto product = server().database().queryOne(
        "SELECT p.id FROM product p JOIN goods g ON g.id = p.goods_id WHERE g.sale_type = 'common'"
        " AND p.stock >= 5 ORDER BY p.id");
    ASSERT_TRUE(product);
    const auto productId = std::to_string(product->integer("id"));
    const std::string add = "/qelmart/api/cart_item!add.action";
    const std::string list = "/qelmart/api/cart_item!list.action";
    const std::string login = "/qelmart/api/login.action";
    const std::string count = "/BBS/api/getCount.action";
    struct Case {
        server::ResumeOrder order;
        std::vector<std::string> carriedOut;
        bool listReadTheAddedLine;
    };
    const Case cases[] = {
        {server::ResumeOrder::asTheyCame, {add, list, login, count}, true},
        {server::ResumeOrder::lookUpsFirst, {list, count, add, login}, false},
    };
    for (const auto& [order, carriedOut, listReadTheAddedLine] : cases) {
        SCOPED_TRACE(order == server::ResumeOrder::asTheyCame ? "as they came" : "look-ups first");
        auto member = demoMember();
        server().database().run("DELETE FROM cart_items");
        ASSERT_TRUE(member.shopGet("cart_item!list.action")["cartitem"].empty());
        server().holdRequests();
        const auto seen = records().size();

        // Each asked once the one before is held, so that they came in this
        // order; each on a client of its own (a held request holds its client).
        Json listed;
        auto adder = visitor();
        auto lister = visitor();
        auto counter = visitor();
        for (auto* client : {&adder, &lister, &counter}) client->setSessionToken(member.sessionToken());
        auto second = visitor();
        std::vector<std::thread> clients;
        const auto ask = [&](std::function<void()> request) {
            const auto held = server().heldRequests();
            clients.emplace_back(std::move(request));
            while (server().heldRequests() == held) std::this_thread::yield();
        };
        ask([&] { adder.shopGet("cart_item!add.action", {{"id", productId}, {"quantity", "1"}}); });
        ask([&] { listed = lister.shopGet("cart_item!list.action")["cartitem"]; });
        ask([&] { second.logIn("13900139000", "demo456"); });
        ask([&] { counter.forumGet("getCount.action"); });
        EXPECT_EQ(server().heldRequests(), 4u);
        EXPECT_EQ(records().size(), seen) << "nothing is carried out while stopped";

        server().carryOutHeldRequests(order);
        ASSERT_TRUE(server().waitForHeldRequests(std::chrono::seconds(10)));
        for (auto& client : clients) client.join();
        const auto all = records();
        std::vector<std::string> paths;
        for (auto record = all.begin() + std::ptrdiff_t(seen); record != all.end(); ++record) {
            paths.push_back(record->path);
            // Whose it was is kept from when it was taken, whatever was carried out before it.
            if (record->path != login) {
                EXPECT_EQ(record->memberWhenTaken, memberIdOf("13800138000")) << record->path;
            }
        }
        EXPECT_EQ(paths, carriedOut);
        EXPECT_EQ(listed.size(), listReadTheAddedLine ? 1u : 0u) << listed.dump();
        // Nothing lost: the line is in the cart, the second member's session lives.
        EXPECT_EQ(member.shopGet("cart_item!list.action")["cartitem"].size(), 1u);
        EXPECT_EQ(second.shopGet("member!getPoint.action")["ResultStatus"], 200);
        EXPECT_EQ(server().heldRequests(), 0u);
    }
}

}  // namespace test_hooks_test
}  // namespace server_test
