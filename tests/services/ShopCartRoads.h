#pragma once
// Road tables for the shop manager's tests. A probe's blocks write down, in
// order, which block ran with what, and the alert on screen at that moment
// (so "alert, then block" and "block, then alert" read differently). Every
// block holds a token: once the manager has let go of its blocks, settled()
// turns true, whether or not a block ran.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BlockProbe.h"
#include "kit/AlertView.h"
#include "net/Error.h"
#include "net/Request.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoNotiCenter.h"
#include "services/TamvoShopCartManager.h"
#include "support/ServicesTest.h"

namespace testing_support {

class ShopProbe {
  public:
    std::vector<std::string> events;

    void issued() { token_.reset(); }
    bool settled() const { return watch_.expired(); }

    TamvoShopCartManager::Done done() {
        return [this, token = token_](const net::Request* request) { note("done(" + who(request) + ")"); };
    }
    template <class Value>
    TamvoShopCartManager::Success<Value> success() {
        return [this, token = token_](const net::Request* request, const Value& value) {
            note("success(" + who(request) + "," + describe(value) + ")");
        };
    }
    TamvoShopCartManager::Failure failure() {
        return [this, token = token_](const net::Request* request, const net::Error* error) {
            note("fail(" + who(request) + "," + (error ? "error" : "-") + ")");
        };
    }

  private:
    static std::string who(const net::Request* request) { return request ? "request" : "-"; }
    void note(std::string what) {
        if (auto alert = kit::AlertView::visibleAlert()) what += " after " + alert->message().value_or("");
        events.push_back(std::move(what));
    }
    static std::string describe(const nlohmann::json& value) { return value.dump(); }
    static std::string describe(const std::string& value) { return value; }
    static std::string describe(const ShopCartList& list) {
        return (list.source == ShopCartList::Source::server ? "server " : "device ") +
               std::to_string(list.lines.size());
    }
    template <class Item>
    static std::string describe(const std::vector<Item>& items) {
        return std::to_string(items.size());
    }

    std::shared_ptr<int> token_ = std::make_shared<int>(0);
    std::weak_ptr<int> watch_ = token_;
};

// One road of one operation: what is sent, what the server answers, and what
// the caller sees.
struct ShopRoad {
    std::string name;
    std::string method;
    std::string action;
    TextPairs params;  // as the server decoded them (query or form)
    std::function<void(ShopProbe&)> call;
    std::string answer;  // a body, or kDrop
    std::vector<std::string> events = {};
    // The message on screen afterwards ("#500": the status-code table's text
    // for 500); empty for none.
    std::string alert = "";
    std::string title = "提示";
    int tag = 0;
    bool loggedIn = true;
};

class ShopCartTest : public ServicesTest {
  protected:
    static std::shared_ptr<TamvoShopCartManager> shop() { return TamvoShopCartManager::shopCartManager(); }

    // The names posted by the application, without the windows' own notifications.
    std::vector<std::string> shopNotifications() const {
        std::vector<std::string> names;
        for (const auto& name : postedNames()) {
            if (!name.ends_with("Notification")) names.push_back(name);
        }
        return names;
    }

    // "#500" becomes the table's text for 500.
    static std::string expectedMessage(const std::string& alert) {
        if (alert.empty() || alert[0] != '#') return alert;
        return TamvoNotiCenter::shareCenter()->messageForStatusCode(std::stoi(alert.substr(1))).value_or("");
    }

    // " after #500" becomes " after " and the table's text for 500.
    static std::vector<std::string> expectedEvents(std::vector<std::string> events) {
        for (auto& event : events) {
            const auto at = event.find(" after #");
            if (at != std::string::npos)
                event = event.substr(0, at) + " after " + expectedMessage(event.substr(at + 7));
        }
        return events;
    }

    void runRoads(const std::vector<ShopRoad>& roads) {
        for (const auto& road : roads) {
            SCOPED_TRACE(road.name);
            runRoad(road);
        }
    }

    void runRoad(const ShopRoad& road) {
        kit::AlertView::resetQueue();
        server().clearLog();
        TamvoLoginManager::shareManager()->clearMember();
        if (road.loggedIn) logIn();
        if (road.answer == kDrop) {
            server().dropConnection(road.method, shopPath(road.action));
        } else {
            server().reply(road.method, shopPath(road.action), FakeReply::json(road.answer));
        }

        ShopProbe probe;
        road.call(probe);
        probe.issued();
        ASSERT_TRUE(runUntil([&] { return probe.settled(); }));
        settle();

        const auto requests = shopRequests(road.method, road.action);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(road.method == "GET" ? requests[0].query : requests[0].form, road.params);
        EXPECT_EQ(probe.events, expectedEvents(road.events));

        const auto alert = visibleAlert();
        if (road.alert.empty()) {
            EXPECT_FALSE(alert) << alert->message;
        } else {
            ASSERT_TRUE(alert);
            EXPECT_EQ(alert->message, expectedMessage(road.alert));
            EXPECT_EQ(alert->title, road.title);
            EXPECT_EQ(alert->buttons, std::vector<std::string>{"确定"});
            EXPECT_EQ(alert->tag, road.tag);
        }
        EXPECT_EQ(waitingAlertCount(), 0u);
        // Only the time-out alert comes with the end of the login.
        if (road.loggedIn) {
            EXPECT_EQ(TamvoLoginManager::shareManager()->isLogin(),
                      road.tag != TamvoShopCartManager::kTimeOutAlertTag);
        }
    }

    // One answer to a list the manager keeps on the device, and what follows.
    struct CacheStep {
        std::string name;
        std::string answer;  // a body, or kDrop
        std::vector<std::string> events;
        std::string cachedAfter;  // what `cached` reads afterwards; empty: no file
    };

    // Runs the steps in turn over the same documents folder: `call` fetches the
    // list from GET `action`, `file` is where it is kept and `cached` reads it.
    void runCacheSteps(const std::vector<CacheStep>& steps, const std::string& action,
                       const std::function<void(ShopProbe&)>& call, const std::filesystem::path& file,
                       const std::function<std::string()>& cached) {
        for (const auto& step : steps) {
            SCOPED_TRACE(step.name);
            if (step.answer == kDrop) {
                server().dropConnection("GET", shopPath(action));
            } else {
                replyShop("GET", action, step.answer);
            }
            ShopProbe probe;
            call(probe);
            probe.issued();
            ASSERT_TRUE(runUntil([&] { return probe.settled(); }));
            EXPECT_EQ(probe.events, step.events);
            if (step.cachedAfter.empty()) {
                EXPECT_FALSE(std::filesystem::exists(file));
            } else {
                EXPECT_EQ(cached(), step.cachedAfter);
            }
        }
    }
};

}  // namespace testing_support
