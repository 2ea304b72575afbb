// What a login fills, on both devices, when the server fails right after
// the login's answer, and what it merges.
// - The login answers; every load after it fails (the server refuses, or
//   closes each connection without an answer, or answers with its error
//   page). The panels the login fills (更多's member panel, the forum's user
//   centre) show nothing of hers or say they could not load: never a
//   default as her data (商城积分 0 and 论坛积分 0 where she has points,
//   "用户名" for her name, "--" for a field she filled). Once the server
//   answers and the panel shows again, within 10 s of the clock it shows
//   her name and points as the server holds them.
// - Logged out, a goods goes into the device's cart; at the login the
//   merge's connection closes without an answer, before the server carried
//   it out or after. The server answers again; she logs out and in: every
//   line she added is in her cart on the server once.
// TAMVO_LOGIN_FILLS_TRACE prints what each panel showed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "kit/Label.h"
#include "net/HttpClient.h"
#include "server/core/Database.h"
#include "services/TamvoCommon.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoShopCartItem.h"
#include "services/TamvoShopCartManager.h"
#include "support/ScreenWalkTest.h"
#include "ui/TamvoTourStops.h"

namespace login_fills_walk_test {

namespace {

// How the server fails the loads after the login.
enum class Failure { refused, closed, errorPages };

const char* nameOf(Failure failure) {
    switch (failure) {
        case Failure::refused:
            return "refused";
        case Failure::closed:
            return "closed unanswered";
        case Failure::errorPages:
            return "error pages";
    }
    return "";
}

// The captions of the points a login fills, each before its value.
constexpr const char* kPointCaptions[] = {"商城积分：", "论坛积分："};
// What a panel shows for a member's name or field it does not have.
constexpr const char* kNoName = "用户名";
constexpr const char* kBlankField = "--";

// Seconds of the clock within which a panel shown again shows her data.
constexpr double kShowsWithin = 10.0;

bool asksTheApi(const std::string& url) {
    return url.find("/qelmart/api/") != std::string::npos || url.find("/BBS/api/") != std::string::npos;
}

class LoginFillsWalkTest : public testing_support::ScreenWalkTest {
  protected:
    void TearDown() override {
        net::HttpClient::setSendObserver({});
        ScreenWalkTest::TearDown();
    }

    // ---- the server ----

    void failAs(Failure failure) {
        switch (failure) {
            case Failure::refused:
                return stopServer();
            case Failure::closed:
                return closeUnanswered(false);
            case Failure::errorPages:
                return answerWithErrorPages();
        }
    }
    // From the first request of either API after the login's own, the server fails as `failure`.
    void failAfterTheLogin(Failure failure) {
        auto loginSent = std::make_shared<bool>(false);
        auto failing = std::make_shared<bool>(false);
        net::HttpClient::setSendObserver([this, failure, loginSent, failing](const net::Request& request) {
            if (!asksTheApi(request.url) || *failing) return;
            if (request.url.find("/login.action") != std::string::npos) {
                *loginSent = true;
            } else if (*loginSent) {
                *failing = true;
                failAs(failure);
            }
        });
    }
    // The request whose address holds `action` ends as `fate` says, and
    // every request sent with it; the rest are answered.
    void cutAtSendOf(const std::string& action, bool afterCarryingOut) {
        net::HttpClient::setSendObserver([this, action, afterCarryingOut](const net::Request& request) {
            if (request.url.find(action) != std::string::npos) closeUnanswered(afterCarryingOut);
        });
    }
    // The login as the login form makes it, without waiting for what it sets going.
    void logInOnly(const std::string& username, const std::string& password) {
        auto pending = testing_support::Pending<nlohmann::json>::make();
        TamvoLoginManager::shareManager()->loginWithUserName(
            {{"member.username", username}, {"member.password", TamvoCommon::MD5StringFrom(password)}},
            pending->complete(), pending->failure());
        ASSERT_TRUE(await(pending)) << "no answer to the login";
        ASSERT_TRUE(pending->value) << "the login was refused";
        base::NotificationCenter::defaultCenter().post("userLogin");
        host().runUntil([] { return net::HttpClient::requestsUnderWay() == 0; }, testing_support::kPatience);
        host().advance(1);
        host().runUntil([] { return net::HttpClient::requestsUnderWay() == 0; }, testing_support::kPatience);
    }

    // Each finding fails the part, and is printed on one line:
    // "login fills finding: <idiom> | <server> | <panel> | <what>".
    void found(const std::string& server, const std::string& panel, const std::string& what) {
        const auto line = std::string(idiom() == kit::Idiom::Phone ? "phone" : "tablet") + " | " + server +
                          " | " + panel + " | " + what;
        std::printf("login fills finding: %s\n", line.c_str());
        ADD_FAILURE() << line;
    }
    // The panels by the names she knows them: 更多's page, the forum's user centre.
    static std::string titleOf(const std::string& panel) { return panel.empty() ? "更多" : "论坛个人中心"; }

    // ---- what the panels show ----

    struct Hers {
        std::string name;
        std::string points[2];
    };
    Hers hers() {
        const auto row = sampleServer().database().queryOne(
            "SELECT name, shop_points, forum_points FROM members WHERE username = ?", {kDemoUser});
        if (!row) return {};
        return {row->text("name"),
                {std::to_string(row->integer("shop_points")), std::to_string(row->integer("forum_points"))}};
    }
    std::vector<kit::Label*> labelsIn(kit::ViewController& screen) {
        return host().findAll<kit::Label>([&](kit::Label& each) {
            return host::HeadlessHost::isVisible(each) && each.isDescendantOf(screen.view().get());
        });
    }
    // The value shown after `caption`: the next label beside it; none when the caption does not show.
    std::optional<std::string> pointsAfter(kit::ViewController& screen, const std::string& caption) {
        for (auto* label : labelsIn(screen)) {
            if (label->text() != caption || !label->superview()) continue;
            const auto& beside = label->superview()->subviews();
            auto at = std::find_if(beside.begin(), beside.end(),
                                   [&](const auto& each) { return each.get() == label; });
            for (++at; at != beside.end(); ++at)
                if (auto* value = dynamic_cast<kit::Label*>(at->get()))
                    return host::HeadlessHost::isVisible(*value) ? value->text() : std::string();
        }
        return std::nullopt;
    }
    // Whether a label shows `name`, alone or after its caption ("用户名：…").
    bool showsName(kit::ViewController& screen, const std::string& name) {
        const auto labels = labelsIn(screen);
        return std::any_of(labels.begin(), labels.end(),
                           [&](kit::Label* each) { return each->text().ends_with(name); });
    }
    // A placeholder where her name or a field of hers belongs, alone or
    // after its caption ("用户名：", "所在地区:--").
    static bool isPlaceholder(const std::string& text) {
        return text == kNoName || text == std::string(kNoName) + "：" || text.ends_with(kBlankField);
    }
    // What `screen` shows as her data that is not: empty when nothing.
    std::string defaultsAsHers(kit::ViewController& screen) {
        const auto member = hers();
        std::string wrong;
        for (int i = 0; i < 2; ++i)
            if (const auto value = pointsAfter(screen, kPointCaptions[i]);
                value && !value->empty() && *value != member.points[i])
                wrong += std::string(kPointCaptions[i]) + *value + " (hers: " + member.points[i] + ") ";
        for (auto* label : labelsIn(screen))
            if (const auto& text = label->text(); isPlaceholder(text)) wrong += "\"" + text + "\" ";
        return wrong;
    }
    // Whether `screen` shows her name and, where it shows points, hers.
    bool showsHers(kit::ViewController& screen) {
        const auto member = hers();
        for (int i = 0; i < 2; ++i)
            if (const auto value = pointsAfter(screen, kPointCaptions[i]);
                value && *value != member.points[i])
                return false;
        return showsName(screen, member.name) && defaultsAsHers(screen).empty();
    }
    std::string shownText(kit::ViewController& screen) {
        std::string text;
        for (auto* label : labelsIn(screen))
            if (!label->text().empty()) text += label->text() + " | ";
        return text;
    }

    // The panels a login fills, where she sees them: 更多's page, and the forum's user centre.
    std::vector<std::string> panels() {
        return {idiom() == kit::Idiom::Phone ? "TamvoRightViewController_iPhone"
                                             : "TamvoForumUserMsgVC_iPad"};
    }
    std::shared_ptr<kit::ViewController> showPanel(const std::string& name) {
        if (name.empty()) {
            backToTheTabs();
            tapTab(TamvoTourStop::moreTab, false);
            host().runUntil([] { return net::HttpClient::requestsUnderWay() == 0; },
                            testing_support::kPatience);
            host().advance(0.5);
            return tabScreen(TamvoTourStop::moreTab);
        }
        return openWhereShown(name);
    }

    void walkPanels(Failure failure) {
        SCOPED_TRACE(nameOf(failure));
        std::vector<std::string> names{""};
        for (const auto& each : panels()) names.push_back(each);
        // 更多 shows as she logs in.
        showPanel("");
        failAfterTheLogin(failure);
        logInOnly(kDemoUser, kDemoPassword);
        net::HttpClient::setSendObserver({});
        for (const auto& name : names) {
            auto panel = showPanel(name);
            ASSERT_TRUE(panel) << titleOf(name);
            if (std::getenv("TAMVO_LOGIN_FILLS_TRACE"))
                std::printf("   %s while failing: %s\n", name.c_str(), shownText(*panel).c_str());
            if (const auto wrong = defaultsAsHers(*panel); !wrong.empty())
                found(nameOf(failure), titleOf(name),
                      "while the loads fail it shows as her data " + wrong + "(shows: " + shownText(*panel) +
                          ")");
        }
        startServer();
        for (const auto& name : names) {
            auto panel = showPanel(name);
            ASSERT_TRUE(panel);
            bool shown = false;
            for (double t = 0; t <= kShowsWithin && !(shown = showsHers(*panel)); t += 0.5) {
                host().advance(0.5);
                host().runUntil([] { return net::HttpClient::requestsUnderWay() == 0; },
                                testing_support::kPatience);
            }
            if (!shown)
                found(nameOf(failure), titleOf(name),
                      "shown again once the server answers, 10 s on it does not show her data (shows: " +
                          shownText(*panel) + ")");
            backToTheTabs();
        }
        logOut();
        idle();
    }

    // ---- the merge ----

    std::int64_t inHerCart(const std::string& productId) {
        const auto row = sampleServer().database().queryOne(
            "SELECT quantity FROM cart_items WHERE member_id = ? AND product_id = ?",
            {memberIdOf(kDemoUser), std::stoll(productId)});
        return row ? row->integer("quantity") : 0;
    }

    void walkMerge(bool afterCarryingOut) {
        SCOPED_TRACE(afterCarryingOut ? "merge cut after the work" : "merge closed before the work");
        // A goods not in her cart yet, put into the device's.
        TamvoShopCartItem added;
        for (const auto& line : pickCartGoods(6))
            if (inHerCart(line.goodsId()) == 0) {
                added = line;
                break;
            }
        ASSERT_FALSE(added.goodsId().empty()) << "every goods picked is in her cart already";
        addToCart(added);
        idle();
        cutAtSendOf("cart_item!merger", afterCarryingOut);
        logInOnly(kDemoUser, kDemoPassword);
        net::HttpClient::setSendObserver({});
        startServer();
        idle();
        host().advance(30);
        idle();
        logOut();
        idle();
        logIn(kDemoUser, kDemoPassword);
        idle();
        host().advance(30);
        idle();
        if (const auto times = inHerCart(added.goodsId()); times != 1)
            found(afterCarryingOut ? "merge cut after the work" : "merge closed before the work", "购物车",
                  "the goods she added once, logged out, is in her cart x" + std::to_string(times));
        logOut();
        idle();
    }
};

TEST_P(LoginFillsWalkTest, LoginLoadsFail) {
    for (const auto failure : {Failure::refused, Failure::closed, Failure::errorPages}) walkPanels(failure);
}

TEST_P(LoginFillsWalkTest, LoginMergeClosed) {
    for (const bool after : {false, true}) walkMerge(after);
}

TAMVO_BOTH_IDIOMS(LoginFillsWalkTest);

}  // namespace

}  // namespace login_fills_walk_test
