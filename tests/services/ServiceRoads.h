#pragma once
// Road tables of the manager tests. One road is one call of one operation:
// what is sent, what the server answers, which blocks the caller sees (in
// order, with the alert already up), and what is left on screen afterwards.
//
// Texts written "#500" (an expected alert, HUD error or the alert named in an
// event: "fail(-,-) after #500") stand for the status-code table's text for 500.

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "BlockTest.h"
#include "net/HttpClient.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoNotiCenter.h"
#include "services/TamvoUnsettledSends.h"
#include "support/ServicesTest.h"
#include "support/TapOutcome.h"

namespace testing_support {

// The HUD's error shows the transport error's description.
inline constexpr const char* kTransportText = "<error>";
// A scripted answer: an HTML error page with HTTP status 500.
inline constexpr const char* kHtml500 = "<html 500>";

// What a road leaves behind, beside the blocks' events.
struct RoadOutcome {
    // The HUD's error text: "#code", kTransportText, or empty for none.
    std::string hud = "";
    // The alert left on screen: its message ("#code" or a text), or empty for none.
    std::string alert = "";
    std::string title = "提示";
    std::vector<std::string> buttons = {"确定"};
    // A tagged alert has a delegate that hears its buttons; an untagged one has none.
    int tag = 0;
    // Run the road with nobody logged in, where the table's roads run logged in.
    bool loggedOut = false;
    // The road ends the login (a shop time-out).
    bool endsLogin = false;
    // The account notifications posted ("userLogin", "userLogout", "reloadShopChart", ...).
    std::vector<std::string> posted = {};
};

struct ServiceRoad {
    std::string name;
    std::string method;
    std::string action;
    TextPairs params;  // as the server decoded them (query or form)
    std::function<void(BlockProbe&)> call;
    std::string answer;  // a JSON body, kHtml500 or kDrop
    std::vector<std::string> events;
    RoadOutcome outcome = {};
    // What the operation asks, answered, before the request of `action`.
    std::vector<ReadFirst> readsFirst = {};
};

// One operation of a manager, for the answers its road table need not list.
struct Operation {
    std::string name;
    std::string method;
    std::string action;
    std::function<void(BlockProbe&)> call;
    std::vector<ReadFirst> readsFirst = {};
};

class RoadTest : public BlockTest {
  protected:
    enum class Api { shop, forum };

    // Runs each road on its own: the alerts, the HUD and the request log
    // cleared, the member logged in when `logIn` is set and the road does
    // not say otherwise.
    void runRoads(const std::vector<ServiceRoad>& roads, Api api, bool logIn) {
        for (const auto& road : roads) {
            SCOPED_TRACE(road.name);
            runRoad(road, api, logIn && !road.outcome.loggedOut);
        }
    }

    // The answer of `method` on the API's path for `action`.
    void script(Api api, const std::string& method, const std::string& action, const std::string& answer) {
        const auto path = pathOf(api, action);
        if (answer == kDrop) {
            server().dropConnection(method, path);
        } else if (answer == kHtml500) {
            server().reply(method, path,
                           FakeReply::text("<html><body>Internal Server Error</body></html>", 500));
        } else {
            server().reply(method, path, FakeReply::json(answer));
        }
    }

    // The look-ups of a send left unanswered (TamvoUnsettledSends), once the
    // server answers again: the first after kFirstLook. Not `found`, it is
    // believed only when a second one, kSettle later, agrees, and nothing is
    // told between them (`asked` counts the look-up's reads, `first` as the
    // first look-up was answered). Whether the finding was told then.
    bool lookedUp(bool found, const std::function<std::size_t()>& asked, std::size_t first) {
        advance(TamvoUnsettledSends::kFirstLook + 0.5);
        if (!found) {
            if (!runUntil([&] { return asked() == first && net::HttpClient::requestsUnderWay() == 0; }))
                return false;
            settle();
            EXPECT_TRUE(tap_outcome::wordsShown().empty()) << tap_outcome::wordsShown();
            advance(TamvoUnsettledSends::kSettle + 0.5);
        }
        return runUntil([&] {
            settle();
            return !tap_outcome::wordsShown().empty();
        });
    }

    void scriptReadsFirst(Api api, const std::vector<ReadFirst>& reads) {
        for (const auto& read : reads) script(api, read.method, read.action, read.answer);
    }

    static std::string pathOf(Api api, const std::string& action) {
        return api == Api::shop ? shopPath(action) : forumPath(action);
    }

    // "#500" becomes the table's text for 500.
    static std::string expectedText(const std::string& text) {
        if (text.empty() || text[0] != '#') return text;
        return TamvoNotiCenter::shareCenter()->messageForStatusCode(std::stoi(text.substr(1))).value_or("?");
    }

    // " after #500" becomes " after " and the table's text for 500.
    static std::vector<std::string> expectedEvents(std::vector<std::string> events) {
        for (auto& event : events) {
            const auto at = event.find(" after #");
            if (at != std::string::npos)
                event = event.substr(0, at) + " after " + expectedText(event.substr(at + 7));
        }
        return events;
    }

    // "" hidden, "#code" the table's text, kTransportText an error with the
    // transport's description (`transportText` when a block saw it).
    void expectHud(const std::string& expected, const std::string& transportText = "") {
        auto shown = hud();
        if (expected.empty()) {
            EXPECT_EQ(shown.kind, ProgressHUD::Kind::hidden) << shown.text;
            return;
        }
        EXPECT_EQ(shown.kind, ProgressHUD::Kind::error);
        EXPECT_FALSE(shown.text.empty());
        if (expected == kTransportText) {
            if (!transportText.empty()) {
                EXPECT_EQ(shown.text, transportText);
            }
        } else {
            EXPECT_EQ(shown.text, expectedText(expected));
        }
    }

    // The application's account notifications posted since the `from`th notification.
    std::vector<std::string> accountNotifications(std::size_t from = 0) const {
        static const std::vector<std::string> kAccount{
            "userLogin",        "userlogout",     "userLogout", "reloadShopChart",
            "updataPersonInfo", "orderNumChange", "pushToLogin"};
        const auto names = postedNames();
        std::vector<std::string> account;
        for (std::size_t i = from; i < names.size(); ++i) {
            if (std::find(kAccount.begin(), kAccount.end(), names[i]) != kAccount.end()) {
                account.push_back(names[i]);
            }
        }
        return account;
    }

    // Every operation, whatever comes back (a body that is no reply, an HTML
    // error page, a status nobody handles, no answer at all), ends in exactly
    // one of its blocks, so no screen waits for ever.
    void expectEveryAnswerEndsInOneBlock(const std::vector<Operation>& operations, Api api, bool loggedIn) {
        const std::pair<const char*, std::string> kAnswers[] = {{"not JSON", "Bad Gateway"},
                                                                {"HTML 500", kHtml500},
                                                                {"unknown status", status(777)},
                                                                {"no answer", kDrop}};
        for (const auto& operation : operations) {
            for (const auto& [answerName, answer] : kAnswers) {
                SCOPED_TRACE(operation.name + ", " + answerName);
                kit::AlertView::resetQueue();
                ProgressHUD::resetForTesting();
                // What an earlier case left unsettled is not this one's.
                TamvoUnsettledSends::resetForTesting();
                server().clearLog();
                TamvoLoginManager::shareManager()->clearMember();
                if (loggedIn) logIn();
                scriptReadsFirst(api, operation.readsFirst);
                script(api, operation.method, operation.action, answer);

                BlockProbe probe;
                runSettled(operation.call, probe);

                EXPECT_EQ(server().requests(operation.method, pathOf(api, operation.action)).size(), 1u);
                EXPECT_EQ(probe.events.size(), 1u) << ::testing::PrintToString(probe.events);
            }
        }
    }

  private:
    void runRoad(const ServiceRoad& road, Api api, bool loggedIn) {
        const auto& outcome = road.outcome;
        kit::AlertView::resetQueue();
        ProgressHUD::resetForTesting();
        TamvoUnsettledSends::resetForTesting();
        server().clearLog();
        TamvoLoginManager::shareManager()->clearMember();
        if (loggedIn) logIn();
        scriptReadsFirst(api, road.readsFirst);
        script(api, road.method, road.action, road.answer);
        const auto postedBefore = postedNames().size();

        BlockProbe probe;
        runSettled(road.call, probe);

        const auto requests = server().requests();
        ASSERT_EQ(requests.size(), road.readsFirst.size() + 1);
        for (std::size_t i = 0; i < road.readsFirst.size(); ++i) {
            EXPECT_EQ(requests[i].method, road.readsFirst[i].method);
            EXPECT_EQ(requests[i].path, pathOf(api, road.readsFirst[i].action));
        }
        const auto& own = requests.back();
        EXPECT_EQ(own.method, road.method);
        EXPECT_EQ(own.path, pathOf(api, road.action));
        EXPECT_EQ(road.method == "GET" ? own.query : own.form, road.params);
        EXPECT_EQ(probe.events, expectedEvents(road.events));
        expectHud(outcome.hud, probe.errorText);

        const auto alert = visibleAlert();
        if (outcome.alert.empty()) {
            EXPECT_FALSE(alert) << alert->message;
        } else if (!alert) {
            ADD_FAILURE() << "no alert, expected " << expectedText(outcome.alert);
        } else {
            EXPECT_EQ(alert->message, expectedText(outcome.alert));
            EXPECT_EQ(alert->title, outcome.title);
            EXPECT_EQ(alert->buttons, outcome.buttons);
            EXPECT_EQ(alert->tag, outcome.tag);
            EXPECT_EQ(alert->hasDelegate, outcome.tag != 0);
        }
        EXPECT_EQ(waitingAlertCount(), 0u);

        auto login = TamvoLoginManager::shareManager();
        EXPECT_EQ(login->isLogin(), loggedIn && !outcome.endsLogin);
        EXPECT_FALSE(login->isLoginUnderWay());
        EXPECT_EQ(accountNotifications(postedBefore), outcome.posted);
    }
};

}  // namespace testing_support
