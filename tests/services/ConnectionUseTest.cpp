// What each manager operation lets the transfer do with its request. A read
// (whatever its verb) goes on a kept connection, which saves a phone a new
// connection and handshake per list; the transfer may send it again when a
// kept connection closes unanswered, which does no harm. A send (whatever
// its verb) goes on a connection of its own and is never sent twice unasked.

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "MemberOperations.h"
#include "ServiceRoads.h"
#include "net/HttpClient.h"
#include "net/Request.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoShopCartManager.h"

namespace connection_use_test {

using namespace testing_support;
using member_operations::memberOperations;

namespace {

// The member operations that change nothing on the server, by name.
const std::set<std::string>& reads() {
    static const std::set<std::string> names{"cart",
                                             "orders",
                                             "order counts",
                                             "shipments",
                                             "route",
                                             "addresses",
                                             "coupons",
                                             "checkout coupons",
                                             "favourites",
                                             "points",
                                             "shop messages",
                                             "is favourite",
                                             "profile",
                                             "is collected",
                                             "unread counts",
                                             "friends",
                                             "collected threads",
                                             "my threads",
                                             "my replies",
                                             "friend requests"};
    return names;
}

class ConnectionUseTest : public RoadTest {
  protected:
    void TearDown() override {
        net::HttpClient::setSendObserver({});
        RoadTest::TearDown();
    }
};

TEST_F(ConnectionUseTest, ReadsGoOnKeptConnectionsAndSendsOnConnectionsOfTheirOwn) {
    // Whether the last request to each address (less its query) was sent once.
    std::map<std::string, bool> sentOnce;
    net::HttpClient::setSendObserver([&](const net::Request& request) {
        sentOnce[request.url.substr(0, request.url.find('?'))] = request.sendsOnce;
    });
    for (const auto& operation : memberOperations()) {
        SCOPED_TRACE(operation.name);
        kit::AlertView::resetQueue();
        TamvoUnsettledSends::resetForTesting();
        TamvoLoginManager::shareManager()->clearMember();
        logIn();
        const auto api = operation.api == member_operations::Api::shop ? Api::shop : Api::forum;
        scriptReadsFirst(api, operation.readsFirst);
        script(api, operation.method, operation.action, R"({"ResultStatus":200})");
        sentOnce.clear();
        BlockProbe probe;
        runSettled(operation.call, probe);
        const auto sent = sentOnce.find(server().url(pathOf(api, operation.action)));
        ASSERT_NE(sent, sentOnce.end()) << "not sent";
        EXPECT_EQ(sent->second, !reads().count(operation.name))
            << (sent->second ? "a read kept off kept connections" : "a send the transfer may send twice");
    }
}

// Two loads of her cart on two connections, the first answered last (its
// server thread held until the second's answer was read): the first reads as
// the second, so the cart does not go back to what the server held before.
TEST_F(ConnectionUseTest, ALateAnswerOfAnEarlierReadReadsAsTheLaterOnes) {
    logIn();
    std::mutex mutex;
    std::condition_variable secondRead;
    bool secondAnswered = false;
    int asked = 0;
    server().handle("GET", shopPath("cart_item!list.action"), [&](const RecordedRequest&) {
        std::unique_lock lock(mutex);
        if (++asked == 1) {
            secondRead.wait_for(lock, std::chrono::duration<double>(kPatience),
                                [&] { return secondAnswered; });
            return FakeReply::json(R"({"ResultStatus":200,"cartitem":[],"answer":"before"})");
        }
        return FakeReply::json(R"({"ResultStatus":200,"cartitem":[],"answer":"after"})");
    });
    std::vector<std::string> answers;
    const auto load = [&] {
        TamvoShopCartManager::shopCartManager()->getShoppingCartList(
            [&](const net::Request*, const ShopCartList& list) {
                answers.push_back(list.reply->value("answer", ""));
            },
            [&](const net::Request*, const net::Error*) { answers.push_back("failed"); });
    };
    load();
    ASSERT_TRUE(server().waitForRequests("GET", shopPath("cart_item!list.action"), 1));
    load();
    ASSERT_TRUE(runUntil([&] { return answers.size() == 1; }));
    {
        std::lock_guard lock(mutex);
        secondAnswered = true;
    }
    secondRead.notify_all();
    ASSERT_TRUE(runUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (std::vector<std::string>{"after", "after"}))
        << "the earlier read's late answer was shown";
}

}  // namespace

}  // namespace connection_use_test
