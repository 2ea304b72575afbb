// 首页's taps that ask the server, on both devices, while the sample server
// fails: a recommended goods (the phone's card, the tablet's tile) and the
// daily sign-in (the phone's 签到 on 首页, the tablet's beside the tabs).
// The spinner shows over 首页 at once, the tabs stay live and take it away,
// a second tap asks nothing more, and what the member is told is true: a
// goods not fetched was not opened; a sign-in refused or met with an error
// page was not done; one that got no answer in time is not known yet, is
// looked up once the server answers, and is never done twice.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "account/TamvoSignView.h"
#include "app/TamvoMainViewController_iPad.h"
#include "app/TamvoTabTable.h"
#include "catalogue/TamvoHomeVC.h"
#include "catalogue/TamvoHomeVC_iPhone.h"
#include "catalogue/TamvoRecommendCell_iPhone.h"
#include "catalogue/TamvoRecommendView_iPad.h"
#include "goods/TamvoGoodsVC.h"
#include "kit/AlertView.h"
#include "kit/Button.h"
#include "member/TamvoMoreViewController.h"
#include "net/HttpClient.h"
#include "server/core/Database.h"
#include "services/TamvoDailySignIn.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoUnsettledSends.h"
#include "support/ScreenRoadTest.h"
#include "support/TapOutcome.h"

namespace home_tap_outages_road_test {

namespace {

using testing_support::findController;

class HomeTapOutagesRoadTest : public testing_support::ScreenRoadTest {
  protected:
    void TearDown() override {
        TamvoSignView::resetForTesting();
        ScreenRoadTest::TearDown();
    }
    bool settle() {
        if (!idle()) return false;
        host().advance(1);
        return idle();
    }
    std::shared_ptr<TamvoHomeVC> home() { return findController<TamvoHomeVC>(root()); }
    // The first recommended goods: the phone's card, the tablet's tile.
    kit::View* firstGoods() {
        if (idiom() == kit::Idiom::Phone)
            return host().find<TamvoRecommendCell_iPhone>(
                [](TamvoRecommendCell_iPhone& c) { return host::HeadlessHost::isVisible(c); });
        return host().find<TamvoRecommendView_iPad>(
            [](TamvoRecommendView_iPad& t) { return t.indexPath().section == 0 && t.indexPath().tile == 0; });
    }
    bool tapGoods() {
        auto* goods = firstGoods();
        return goods && host().tap(*goods);
    }
    // 签到: on the phone's 首页 bar, beside the tablet's tabs.
    bool tapSignIn() {
        if (idiom() == kit::Idiom::Tablet)
            return host().tap(*dynamic_cast<TamvoMainViewController_iPad&>(*root()).signButton());
        auto page = std::dynamic_pointer_cast<TamvoHomeVC_iPhone>(home());
        return page && host().tap(page->navBarView()->leftButton());
    }
    std::size_t signInsOf(const std::string& username) {
        return sampleServer()
            .database()
            .query("SELECT day FROM sign_in WHERE member_id = ?", {memberIdOf(username)})
            .size();
    }
    std::shared_ptr<TamvoGoodsVC> openedDetail() { return findController<TamvoGoodsVC>(root()); }
    // What the member reads once the tap's spinner gave way.
    std::string toldOnceAnswered() {
        EXPECT_TRUE(runUntil([] {
            const auto kind = ProgressHUD::sharedView()->display().kind;
            return kit::AlertView::visibleAlert() ||
                   (kind != ProgressHUD::Kind::hidden && kind != ProgressHUD::Kind::spinner);
        }));
        return tap_outcome::wordsShown();
    }
};

TEST_P(HomeTapOutagesRoadTest, AGoodsNotFetchedIsSaidNotOpenedOverHomeAndTheTabsStayLive) {
    ASSERT_TRUE(settle());
    ASSERT_TRUE(firstGoods());
    const auto homeView = home()->view();
    for (const char* failure : {"refused", "error pages", "hung"}) {
        SCOPED_TRACE(failure);
        const std::string name = failure;
        if (name == "refused") stopServer();
        if (name == "error pages") answerWithErrorPages();
        if (name == "hung") hangServer();
        ASSERT_TRUE(tapGoods());
        host().settle();
        if (name == "hung") {
            EXPECT_TRUE(tap_outcome::waitsOver(*homeView));
            net::HttpClient::timeOutEveryRequest();
        }
        const auto words = toldOnceAnswered();
        EXPECT_TRUE(tap_outcome::saysNotDone(words)) << words;
        EXPECT_NE(words.find(TamvoHomeVC::kOpenGoodsDeed), std::string::npos) << words;
        EXPECT_FALSE(openedDetail()) << "a goods that never came opened";
        host().advance(3);
        startServer();
    }
    // Hung, the tabs take a tap and the spinner goes with 首页.
    hangServer();
    ASSERT_TRUE(tapGoods());
    host().settle();
    ASSERT_TRUE(tap_outcome::waitsOver(*homeView));
    ASSERT_TRUE(tapTab(TamvoTabTable::kMore, false));
    host().advance(1);
    EXPECT_FALSE(homeView->window()) << "the 更多 tab was not taken";
    EXPECT_NE(ProgressHUD::sharedView()->display().kind, ProgressHUD::Kind::spinner)
        << "首页's spinner stood over 更多";
    // The word reaches her where she went.
    net::HttpClient::timeOutEveryRequest();
    const auto words = toldOnceAnswered();
    EXPECT_TRUE(tap_outcome::saysNotDone(words)) << words;
    auto more = findController<TamvoMoreViewController>(root());
    ASSERT_TRUE(more);
    EXPECT_TRUE(tap_outcome::toldOver(*more->view()));
    host().advance(3);
    startServer();
}

TEST_P(HomeTapOutagesRoadTest, TwoTapsOnAGoodsOfALateServerOpenOneDetail) {
    ASSERT_TRUE(settle());
    answerLate();
    ASSERT_TRUE(tapGoods());
    host().settle();
    EXPECT_TRUE(tap_outcome::waitsOver(*home()->view()));
    ASSERT_TRUE(tapGoods());
    ASSERT_TRUE(runUntil([&] { return sampleServer().heldRequests() >= 1; }));
    host().advance(0.5);
    EXPECT_EQ(sampleServer().heldRequests(), 1u) << "the second tap asked again";
    carryOutLateRequests();
    ASSERT_TRUE(settle());
    auto detail = openedDetail();
    ASSERT_TRUE(detail);
    ASSERT_TRUE(detail->navigationController());
    const auto& stack = detail->navigationController()->viewControllers();
    EXPECT_EQ(std::count_if(stack.begin(), stack.end(),
                            [](const auto& screen) { return dynamic_cast<TamvoGoodsVC*>(screen.get()); }),
              1);
}

TEST_P(HomeTapOutagesRoadTest, ASignInRefusedOrErringIsSaidNotDone) {
    logIn(kDemoUser, kDemoPassword);
    ASSERT_TRUE(settle());
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "error pages");
        if (refused)
            stopServer();
        else
            answerWithErrorPages();
        ASSERT_TRUE(tapSignIn());
        const auto words = toldOnceAnswered();
        EXPECT_TRUE(tap_outcome::saysNotDone(words)) << words;
        EXPECT_NE(words.find(TamvoDailySignIn::kDeed), std::string::npos) << words;
        host().advance(3);
        startServer();
    }
    EXPECT_EQ(signInsOf(kDemoUser), 0u);
    EXPECT_FALSE(TamvoSignView::sharedView()->maskWindow());
}

TEST_P(HomeTapOutagesRoadTest, ASignInTheServerDoesLateIsLookedUpAndNeverDoneTwice) {
    logIn(kDemoUser, kDemoPassword);
    ASSERT_TRUE(settle());
    answerLate();
    ASSERT_TRUE(tapSignIn());
    host().settle();
    EXPECT_TRUE(tap_outcome::waitsOver(*home()->view()));
    ASSERT_TRUE(tapSignIn());
    ASSERT_TRUE(runUntil([&] { return sampleServer().heldRequests() >= 1; }));
    host().advance(0.5);
    EXPECT_EQ(sampleServer().heldRequests(), 1u) << "the second tap signed in again";

    // The program gives up; the server signs her in afterwards.
    net::HttpClient::timeOutEveryRequest();
    host().settle();
    const auto words = tap_outcome::wordsShown();
    EXPECT_FALSE(tap_outcome::saysNotDone(words)) << words;
    EXPECT_NE(words.find(TamvoDailySignIn::kDeed), std::string::npos) << words;
    pressAlertButton(0);
    carryOutLateRequests();
    EXPECT_EQ(signInsOf(kDemoUser), 1u);

    // The program looks once the server answers and tells what it found.
    host().advance(TamvoUnsettledSends::kFirstLook + 0.5);
    ASSERT_TRUE(idle());
    host().settle();
    // What was found stays in front until she closes it.
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(
        visibleAlert()->message,
        TamvoUnsettledSends::wordsFor(TamvoDailySignIn::kDeed, TamvoUnsettledSends::Outcome::carriedOut));
    EXPECT_FALSE(TamvoSignView::sharedView()->maskWindow())
        << "a pop-up she never waited for covers her screen";
    EXPECT_EQ(TamvoUnsettledSends::shared().count(), 0u);
    ASSERT_TRUE(pressAlertButton(0));

    // Asked again, the server's own words say it is done already.
    ASSERT_TRUE(tapSignIn());
    const auto again = toldOnceAnswered();
    EXPECT_EQ(again, TamvoDailySignIn::kAlreadySignedText);
    EXPECT_EQ(signInsOf(kDemoUser), 1u);
}

TEST_P(HomeTapOutagesRoadTest, ASignInFoundDoneIsToldInFrontOfThePromiseAndHerPointsFollow) {
    logIn(kDemoUser, kDemoPassword);
    ASSERT_TRUE(settle());
    const auto pointsBefore = TamvoLoginManager::shareManager()->credits();
    answerLate();
    ASSERT_TRUE(tapSignIn());
    ASSERT_TRUE(runUntil([&] { return sampleServer().heldRequests() == 1; }));
    // She is still reading the promise when the server resumes and the program looks.
    tap_outcome::promisedThenLookedUp(
        host(), [&] { carryOutLateRequests(); }, [&] { return idle(); });
    EXPECT_EQ(tap_outcome::wordsShown(), std::string("已为您核对：") + TamvoDailySignIn::kDeed + "已成功");
    EXPECT_EQ(kit::AlertView::waitingCount(), 0u) << "one alert, saying what was found";
    ASSERT_TRUE(settle());
    EXPECT_EQ(signInsOf(kDemoUser), 1u);
    EXPECT_NE(TamvoLoginManager::shareManager()->credits(), pointsBefore) << "her points were read anew";
}

TEST_P(HomeTapOutagesRoadTest, ARetryOfASignInThatGotNoAnswerIsLookedUpFirst) {
    logIn(kDemoUser, kDemoPassword);
    ASSERT_TRUE(settle());
    answerLate();
    ASSERT_TRUE(tapSignIn());
    ASSERT_TRUE(runUntil([&] { return sampleServer().heldRequests() == 1; }));
    net::HttpClient::timeOutEveryRequest();
    host().settle();
    pressAlertButton(0);
    carryOutLateRequests();
    // She taps again before the program looked: it looks, and signs nothing twice.
    ASSERT_TRUE(tapSignIn());
    ASSERT_TRUE(settle());
    EXPECT_EQ(signInsOf(kDemoUser), 1u);
    EXPECT_TRUE(TamvoSignView::sharedView()->maskWindow()) << "the retry goes on as after an answer";
    EXPECT_EQ(TamvoUnsettledSends::shared().count(), 0u);
}

TAMVO_BOTH_IDIOMS(HomeTapOutagesRoadTest);

}  // namespace

}  // namespace home_tap_outages_road_test
