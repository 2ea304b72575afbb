// Every registered screen of the idiom, logged in and logged out, opened
// where a person sees it while the sample server cannot answer: it refuses
// connections; it takes them and never answers (hung: the clients' time-out
// shortened for the test and let pass); it answers every request of both
// APIs with HTTP 500 and an HTML page; it takes each request and closes the
// connection without a byte of answer, before carrying it out or after; or
// it holds each request as a hung server does and then closes its
// connection unanswered (the close ends the wait, not a time-out); or it
// answers every request with its own failure in its words (status 999). A
// connection closed without an answer is no answer, and a refusal no
// answer that holds nothing: neither reads as an empty list.
// A screen that
// asked the server for something (a request of the shop or the forum API
// went out after its tab or opener stood, until it settled: its timers run,
// a position given) says so inside itself, with the no-network view's
// 重新加载, and shows no empty-state picture or "暂无" text as if there were
// nothing, and no blank field or default where the member's data goes;
// while a hung server keeps it waiting it shows neither. Its 重新加载 tapped while the
// server still fails shows a wait over the screen, asks once however often
// it is tapped meanwhile, and says anew that it could not load. Once the
// server answers again, its 重新加载 brings what it shows. Screens that ask for nothing pass as
// they are; every other exception is named below with its reason.
// TAMVO_UNREACHABLE_WALK_SCREEN=<class name> walks that screen alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/RunLoop.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/TextField.h"
#include "net/HttpClient.h"
#include "support/ReadsAsEmpty.h"
#include "support/ScreenWalkTest.h"
#include "support/TapOutcome.h"
#include "sys/LocationSource.h"
#include "ui/TamvoNoNetworkView.h"

namespace unreachable_walk_test {

namespace {

constexpr const char* kReload = TamvoNoNetworkView::kReloadTitle;

// How the server fails a walk.
enum class Outage {
    refused,
    hung,
    erring,
    // Each connection closed without an answer, before the request was carried out.
    closed,
    // The same, after it was carried out.
    carriedOutClosed,
    // Each request held as a hung server holds it, then its connection
    // closed without an answer well before the client's time-out.
    heldThenClosed,
    // Every request answered with the server's refusal in its words.
    refusing,
};

// A hung server's requests give up after this much real time, and a server
// that holds them then closes them after as long: long enough that a screen
// shows with its asks still waiting, short enough for a walk.
constexpr double kHungTimeout = 1.0;

// Set to a class name, the walk goes to that screen alone.
constexpr const char* kOneScreen = "TAMVO_UNREACHABLE_WALK_SCREEN";

bool chosen(const std::string& name) {
    const char* only = std::getenv(kOneScreen);
    return !only || name == only;
}

// A screen's name without its idiom, so one reason covers both twins.
std::string stemOf(const std::string& name) {
    for (const std::string suffix : {"_iPhone", "_iPad"})
        if (name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            return name.substr(0, name.size() - suffix.size());
    return name;
}

// Screens the walk does not hold to the rule, each with its reason.
const std::map<std::string, std::string>& excused() {
    static const std::map<std::string, std::string> reasons{
        // Opened only from what a refused server never sent.
        {"TamvoDetailAddressViewController",
         "opens only from a row of the address list, which it did not fill"},
        {"TamvoAddressInfoViewController",
         "opens only from a row of the address list, which it did not fill"},
        {"TamvoEditGroupVC", "opens only from a group of the friend list, which it did not fill"},
        {"TamvoSendMsg", "opens only from a friend's row, which the friend list did not get"},
        {"TamvoShowOrderDetail", "opens only from a row of the show-order list, which it did not fill"},
        {"TamvoShowOrderReply", "opens only from a show-order's detail, itself opened from a fetched row"},
        {"TamvoReplayPostViewController",
         "opens from a thread: the thread's asks are counted with it (the "
         "thread says it could not load), and logged out none opens"},
        {"TamvoCommentViewController",
         "opens only from a paid line of the order history, which it did not fill"},
        {"TamvoBaskViewController", "opens only from a paid line of the order list, which it did not fill"},
        {"TamvoBaskOrderViewController",
         "opens only from a paid line of the order history, which it did not fill"},
        {"TamvoGoodsInfoVC", "opens from the goods detail, whose asks are counted with it"},
        {"TamvoGoodsInfoTour", "opens from the goods detail, whose asks are counted with it"},
        // What the managers stored stands in for what could not come.
        {"TamvoGoodsVC",
         "a goods opened before shows the detail the manager archived; the tablet twin has "
         "no bad-network view, the HUD says the server could not be reached"},
        {"TamvoGoodsDetailTour", "the goods detail's tour stand-in: the detail the manager archived shows"},
        {"TamvoProductVC", "the categories the manager stored show"},
        {"TamvoTourActivity",
         "the activities' tour stand-in: the home feed the manager archived names the poster, which "
         "the picture cache holds once the activity page (walked as TamvoHDVC) fetched it"},
        {"TamvoDiscountPack",
         "its own bad-network view (\"网络不给力，点击重新加载\"), a tap anywhere asks again"},
        // Forms: what they ask for at opening fills a chooser, not what they show.
        {"TamvoNewAddressViewController", "a form: its ask fills the region picker; its send is not walked"},
        {"TamvoRegistViewController", "a form: its ask fills a chooser; its send is not walked"},
        {"TamvoRechargeVC", "a form: its ask fills the numbers to choose from; its send is not walked"},
        {"TamvoFillUserInfoVC", "a form: its ask fills a chooser; its send is not walked"},
        {"TamvoFeeViewController",
         "a form that only sends, laid over the forum pane from its menu's 反馈; with the server refusing "
         "the pane's own word stands first; a feedback that could not be sent is "
         "UnreachableServerRoadTest's"},
        {"TamvoNewPostViewController",
         "a form: its ask fills the sub-board wheel, which says it could not "
         "load when opened, as 发表 does (ForumPostingScreenTest)"},
    };
    return reasons;
}

// Screens that show what a manager stored while the server's APIs close
// their connections unanswered and its pictures still come (the sample
// server's closed connections are its APIs'), each with its reason.
const std::map<std::string, std::string>& excusedWhilePicturesCome() {
    static const std::map<std::string, std::string> reasons{
        {"TamvoHDVC",
         "the page asks only for its poster; its tour stand-in's feed falls back on the one the "
         "manager archived, which names the poster, and the poster comes"},
    };
    return reasons;
}

// A member's own screens: a logged-out person meets the login before them,
// so logged out their 重新加载 is answered by the login's refusal, not data.
const std::set<std::string>& memberOnly() {
    static const std::set<std::string> stems{
        "CheckoutTourSettlement",
        "TamvoOrderPayViewController",
        "TamvoAddressViewController",
        "TamvoChangeAddressViewController",
        "TamvoCollectListVC",
        "TamvoHistoryOrderViewController",
        "TamvoorderViewController",
        "TamvoLogistListViewController",
        "TamvoLogistViewController",
        "TamvoMsgCenter",
        "TamvoOrderViewController",
        "TamvoPersonViewController",
        "TamvoPostVC",
    };
    return stems;
}

// What the program puts where a member's data goes before it came: shown
// while it waits, it reads as hers.
const std::vector<std::string>& memberPlaceholders() {
    static const std::vector<std::string> texts{"男", "女", "江苏南京江宁区"};
    return texts;
}

class UnreachableWalkTest : public testing_support::ScreenWalkTest {
  protected:
    void SetUp() override {
        ScreenWalkTest::SetUp();
        // Requests of the two APIs, not pictures: a picture that does not
        // come keeps its placeholder.
        net::HttpClient::setSendObserver([this](const net::Request& request) {
            if (request.url.find(".action") != std::string::npos) ++asked_;
        });
    }
    void TearDown() override {
        net::HttpClient::setSendObserver({});
        sys::LocationSource::shared().reset();
        ScreenWalkTest::TearDown();
    }
    // Only the screen's own asks are its: what its tab or opener asked is
    // held to the rule where that screen is walked.
    void screenAboutToOpen() override { asked_ = 0; }

    void failServer() {
        switch (outage_) {
            case Outage::refused:
                stopServer();
                break;
            case Outage::hung:
                shortenTimeouts(kHungTimeout);
                hangServer();
                break;
            case Outage::erring:
                answerWithErrorPages();
                break;
            case Outage::closed:
                closeUnanswered(false);
                break;
            case Outage::carriedOutClosed:
                closeUnanswered(true);
                break;
            case Outage::heldThenClosed:
                // The clients keep their own time-out, far longer: the close ends each wait.
                hangThenCloseServer(kHungTimeout);
                break;
            case Outage::refusing:
                refuseEveryRequest();
                break;
        }
    }
    // Whether the server still serves pictures while it fails the APIs.
    bool picturesCome() const { return outage_ == Outage::closed || outage_ == Outage::carriedOutClosed; }
    // Whether the screen's asks stay under way a while before they fail.
    bool waits() const { return outage_ == Outage::hung || outage_ == Outage::heldThenClosed; }

    // The server answers again, however slowly a loaded machine lets it.
    void answerAgain() {
        startServer();
        shortenTimeouts(0);
    }

    kit::Button* shownReload(kit::ViewController& screen) {
        return host().find<kit::Button>([&](kit::Button& b) {
            return b.currentTitle() == kReload && host::HeadlessHost::isVisible(b) &&
                   b.isDescendantOf(screen.view().get());
        });
    }
    // What shows inside `screen` as if it held nothing.
    std::string emptyStateShown(kit::ViewController& screen) {
        return reads_as_empty::emptyStateIn(host(), *screen.view());
    }
    // A member's own screen that could not load shows no blank field or
    // default where her data goes, as if she had none.
    void expectNothingOfHersBlank(kit::ViewController& screen, const std::string& name) {
        if (!loggedIn_ || !memberOnly().count(stemOf(name))) return;
        const auto placeholder = placeholderShown(screen);
        EXPECT_EQ(placeholder, "") << "could not load and shows " << placeholder;
    }
    // What shows inside a member's own screen as her data before any came:
    // an empty field of hers, or a default where her value goes.
    std::string placeholderShown(kit::ViewController& screen) {
        auto* field = host().find<kit::TextField>([&](kit::TextField& f) {
            return f.text().empty() && f.isEnabled() && host::HeadlessHost::isVisible(f) &&
                   f.isDescendantOf(screen.view().get());
        });
        if (field) return "an empty field of hers";
        const auto& defaults = memberPlaceholders();
        auto* text = host().find<kit::Label>([&](kit::Label& l) {
            return host::HeadlessHost::isVisible(l) && l.isDescendantOf(screen.view().get()) &&
                   std::find(defaults.begin(), defaults.end(), l.text()) != defaults.end();
        });
        return text ? "\"" + text->text() + "\" as hers" : "";
    }

    // A refusal may be told in an alert: she reads it and closes it, as a
    // person does before she taps on.
    void closeAlertsRead() {
        if (outage_ != Outage::refusing) return;
        for (int closed = 0; closed < 5 && visibleAlert(); ++closed) {
            pressAlertButton(0);
            host().advance(0.5);
        }
    }

    // The screen settles: its timers run and what it asks then (a position
    // given, the stores near it) is its own too. A hung server's asks are
    // left waiting; then the time-out lapses.
    void settleScreen(kit::ViewController& screen, const std::string& name) {
        // Where the person stands comes once the screen shows, as a phone's fix does.
        sys::LocationSource::shared().setPosition({39.93, 116.42});
        if (!waits()) {
            host().advance(3);
            idle();
            return;
        }
        for (int step = 0; step < 6; ++step) host().advance(0.5);
        if (asked_ > 0 && net::HttpClient::requestsUnderWay() > 0) {
            ++seenWaiting_;
            const auto empty = emptyStateShown(screen);
            EXPECT_EQ(empty, "") << "while it waits, reads as empty: " << empty;
            if (loggedIn_ && memberOnly().count(stemOf(name))) {
                const auto placeholder = placeholderShown(screen);
                EXPECT_EQ(placeholder, "") << "while it waits, shows " << placeholder;
            }
        }
        // The time-out lapses (or the server closes the connections): the
        // run loop turns until the requests are over.
        idle();
        host().advance(1);
        idle();
    }

    // Opens `name` with the server failing; checks it, then brings the
    // server back and its 重新加载.
    void walk(const std::string& name) {
        failServer();
        asked_ = 0;
        auto screen = openWhereShown(name);
        if (!screen || !screen->isViewLoaded()) {
            answerAgain();
            return;
        }
        settleScreen(*screen, name);
        closeAlertsRead();
        const int asked = asked_;
        if (asked == 0) {
            answerAgain();
            return;
        }
        ++asking_;
        auto* reload = shownReload(*screen);
        EXPECT_NE(reload, nullptr) << "asked " << asked << " time(s) and shows no 重新加载 inside itself";
        const auto empty = emptyStateShown(*screen);
        EXPECT_EQ(empty, "") << "reads as empty: " << empty;
        expectNothingOfHersBlank(*screen, name);
        if (reload) reloadAgainstTheOutage(*screen, name);
        reload = shownReload(*screen);
        answerAgain();
        if (!reload || (!loggedIn_ && memberOnly().count(stemOf(name)))) return;
        EXPECT_TRUE(host().tap(*reload));
        idle();
        host().advance(1);
        idle();
        EXPECT_EQ(shownReload(*screen), nullptr) << "重新加载 brought nothing";
    }

    // 重新加载 tapped while the server still fails: it shows that it asked (a
    // wait over its screen), a second tap meanwhile asks nothing, and when it
    // could not load again it says so anew, 重新加载 still offered.
    void reloadAgainstTheOutage(kit::ViewController& screen, const std::string& name) {
        auto* reload = shownReload(screen);
        ASSERT_TRUE(reload);
        const int before = asked_;
        ASSERT_TRUE(host().tap(*reload));
        base::RunLoop::main().drainMainQueue();
        // A refusal ends its wait within the tap's own turn: only the words can show it.
        if (waits())
            EXPECT_TRUE(tap_outcome::waitsOver(*screen.view())) << "重新加载 shows no sign of asking";
        EXPECT_GT(asked_, before) << "重新加载 asked nothing";
        const int asked = asked_;
        if (waits()) {
            host().advance(0.2);
            if (auto* again = shownReload(screen)) host().tap(*again);
            EXPECT_EQ(asked_, asked) << "a second 重新加载 during the wait asked again";
        }
        // Its requests end (a hung server's time-out lapses, in real time);
        // the words are read as they come, each before its time is up, and
        // for a second of the clock after, for what the ends set going.
        std::string said;
        bool toldAnew = false;
        for (int tenth = 0; tenth <= 10 && !toldAnew; ++tenth) {
            host().runUntil([] { return net::HttpClient::requestsUnderWay() == 0; },
                            testing_support::kPatience);
            base::RunLoop::main().drainMainQueue();
            const auto words = tap_outcome::wordsShown();
            // A refusal is told in the server's words (or the status table's).
            toldAnew = tap_outcome::saysNotDone(words) || words.find("请稍后重试") != std::string::npos ||
                       (outage_ == Outage::refusing && !words.empty());
            if (!words.empty() && said.find(words) == std::string::npos) said += " \"" + words + "\"";
            host().advance(0.1);
        }
        EXPECT_TRUE(toldAnew) << "failed again in silence; said:" << said;
        closeAlertsRead();
        EXPECT_TRUE(shownReload(screen)) << "no 重新加载 after it failed again";
        const auto empty = emptyStateShown(screen);
        EXPECT_EQ(empty, "") << "after 重新加载 failed again, reads as empty: " << empty;
        expectNothingOfHersBlank(screen, name);
        // The words read to their end.
        host().advance(3);
        idle();
    }

    // Every screen the walk opens, the server failing as `outage`; how many
    // of them asked the server.
    void walkAll(Outage outage, bool loggedIn) {
        outage_ = outage;
        openWithoutWaiting_ = waits();
        if (loggedIn) logIn(kDemoUser, kDemoPassword);
        loggedIn_ = loggedIn;
        int walked = 0;
        for (const auto& name : walkedScreens()) {
            if (unopenable(idiom()).count(name) || excused().count(stemOf(name)) || !chosen(name)) continue;
            if (picturesCome() && excusedWhilePicturesCome().count(stemOf(name))) continue;
            SCOPED_TRACE(name);
            walk(name);
            backToTheTabs();
            ++walked;
        }
        if (std::getenv(kOneScreen)) return;
        EXPECT_GT(walked, 30) << "the walk reached the screens";
        EXPECT_GT(asking_, 10) << "screens asked the server";
        if (waits()) EXPECT_GT(seenWaiting_, 10) << "screens were seen while they waited";
    }

    Outage outage_ = Outage::refused;
    int asked_ = 0;
    int asking_ = 0;
    int seenWaiting_ = 0;
    bool loggedIn_ = false;
};

TEST_P(UnreachableWalkTest, RefusedLoggedIn) {
    walkAll(Outage::refused, true);
}

TEST_P(UnreachableWalkTest, RefusedLoggedOut) {
    walkAll(Outage::refused, false);
}

TEST_P(UnreachableWalkTest, HungLoggedIn) {
    walkAll(Outage::hung, true);
}

TEST_P(UnreachableWalkTest, HungLoggedOut) {
    walkAll(Outage::hung, false);
}

TEST_P(UnreachableWalkTest, ErrorPagesLoggedIn) {
    walkAll(Outage::erring, true);
}

TEST_P(UnreachableWalkTest, ErrorPagesLoggedOut) {
    walkAll(Outage::erring, false);
}

TEST_P(UnreachableWalkTest, ClosedUnansweredLoggedIn) {
    walkAll(Outage::closed, true);
}

TEST_P(UnreachableWalkTest, ClosedUnansweredLoggedOut) {
    walkAll(Outage::closed, false);
}

// A load the server carried out before the connection closed changed
// nothing there: the screen gets what it got above, the same failure of
// the same request. Walked once, on the phone, logged in (the member's own
// screens are the most), to hold it so.
TEST_P(UnreachableWalkTest, CarriedOutUnansweredLoggedIn) {
    if (idiom() != kit::Idiom::Phone) GTEST_SKIP() << "walked on the phone; the tablet adds nothing";
    walkAll(Outage::carriedOutClosed, true);
}

// A refusal is told by the manager in the server's words (or the status
// table's), in an alert she closes or a message; the screen that asked
// says it could not load, as for no answer. Logged in only: every screen a
// guest reaches asks the same logged in, and logged out a member's own
// screens meet the login first.
TEST_P(UnreachableWalkTest, RefusingLoggedIn) {
    walkAll(Outage::refusing, true);
}

// A wait ended by the server closing the connection, not by the time-out:
// the screen is seen waiting, then told as above. The screens tell it as
// they tell a time-out (Hung) and an immediate close (ClosedUnanswered) on
// both idioms, so it is walked once, on the tablet, logged in, where most
// screens ask.
TEST_P(UnreachableWalkTest, HeldThenClosedLoggedIn) {
    if (idiom() != kit::Idiom::Tablet) GTEST_SKIP() << "walked on the tablet; the phone adds nothing";
    walkAll(Outage::heldThenClosed, true);
}

TAMVO_BOTH_IDIOMS(UnreachableWalkTest);

}  // namespace

}  // namespace unreachable_walk_test
