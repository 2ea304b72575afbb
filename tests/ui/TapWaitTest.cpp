// The wait of a tap that asked the server: its spinner over the tapped
// screen with the rest of the window live, no second start while it waits,
// and the words for each way a request can go unanswered, told whether or
// not the screen that asked is still there.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/EventDispatcher.h"
#include "kit/Window.h"
#include "net/Error.h"
#include "net/HttpClient.h"
#include "services/ServiceRequest.h"
#include "services/TamvoNetManager.h"
#include "support/ServicesTest.h"
#include "support/TapOutcome.h"
#include "ui/TamvoLoginTerm.h"
#include "ui/TamvoReloadAsking.h"
#include "ui/TamvoTapWait.h"

namespace tap_wait_test {

namespace {

using Deed = TamvoTapWait::Deed;

class TapWaitTest : public testing_support::ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        window_ = std::make_shared<kit::Window>();
        window_->makeKeyAndVisible();
        // A pane on the right half, as the tablet's panes stand.
        pane_ = std::make_shared<kit::View>(gfx::Rect{
            window_->bounds().width() / 2, 0, window_->bounds().width() / 2, window_->bounds().height()});
        window_->addSubview(pane_);
    }
    void TearDown() override {
        pane_.reset();
        window_.reset();
        ServicesTest::TearDown();
    }
    std::shared_ptr<kit::Window> window_;
    std::shared_ptr<kit::View> pane_;
};

TEST_F(TapWaitTest, TheSpinnerStandsOverTheTappedPaneLetsTouchesThroughAndASecondBeginStartsNothing) {
    TamvoTapWait wait;
    ASSERT_TRUE(wait.begin(*pane_));
    settle();
    EXPECT_TRUE(tap_outcome::waitsOver(*pane_));
    EXPECT_FALSE(wait.begin(*pane_)) << "one is under way";
    // A touch on the other half still reaches the window.
    const gfx::Point left{window_->bounds().width() / 4, window_->bounds().height() / 2};
    EXPECT_EQ(kit::EventDispatcher::hitTest(left), window_.get());

    wait.end();
    advance(1);
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
    EXPECT_TRUE(wait.begin(*pane_)) << "a new tap may ask again";
}

TEST_F(TapWaitTest, AFailureEndsTheWaitAndIsToldEvenWhenItsScreenHasGone) {
    auto wait = std::make_unique<TamvoTapWait>();
    ASSERT_TRUE(wait->begin(*pane_));
    int screenHeard = 0;
    auto failed = wait->whenFailed(TamvoTapWait::send("保存地址"),
                                   [&](const net::Request*, const net::Error*) { ++screenHeard; });
    wait.reset();
    settle();
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden) << "the spinner goes with its screen";
    const auto refused = net::Error::withCode(net::kErrorCannotConnectToHost);
    failed(nullptr, &refused);
    EXPECT_EQ(screenHeard, 1);
    const auto shown = hud();
    EXPECT_EQ(shown.kind, ProgressHUD::Kind::error);
    EXPECT_EQ(shown.text, "未能连接到服务器，未能保存地址，请稍后重试");
}

// A 重新加载 the server refused says it could not load again: in the
// manager's words when it told the refusal, and when it said nothing, in
// the reload's own words; never both.
TEST_F(TapWaitTest, AReloadRefusedInSilenceSaysItCouldNotLoadAndOneToldByItsManagerNothingMore) {
    replyShopStatus("GET", "list.action", 999);
    auto offer = std::make_shared<kit::View>(gfx::Rect{10, 10, 100, 40});
    pane_->addSubview(offer);
    for (const bool managerTells : {false, true}) {
        SCOPED_TRACE(managerTells ? "told by its manager" : "refused in silence");
        TamvoReloadAsking asking;
        const auto client = TamvoNetManager::shareManager()->shopClient();
        asking.ask(*pane_, *offer, [&] {
            client->send(client->getRequest("list.action", {}), [managerTells](const net::Response&) {
                if (managerTells) service_roads::showPrompt("服务器繁忙，请稍后再试");
            });
        });
        ASSERT_TRUE(runUntil([&] { return !asking.isAsking(); }));
        std::string said;
        for (int tenth = 0; tenth < 10; ++tenth) {
            const auto words = tap_outcome::wordsShown();
            if (!words.empty() && said.find(words) == std::string::npos) said += words + ";";
            advance(0.1);
        }
        EXPECT_EQ(said, managerTells ? std::string("服务器繁忙，请稍后再试;")
                                     : std::string(TamvoReloadAsking::kRefusedWords) + ";");
        while (visibleAlert()) ASSERT_TRUE(pressAlertButton(0));
        advance(3);
    }
}

TEST_F(TapWaitTest, WhatComesOfATapIsNotToldOnceTheLoginItWasMadeUnderIsOver) {
    const auto timedOut = net::Error::withCode(net::kErrorTimedOut);
    const auto refused = net::Error::withCode(net::kErrorCannotConnectToHost);
    for (const auto* error : {&timedOut, &refused}) {
        SCOPED_TRACE(error->code);
        TamvoTapWait wait;
        ASSERT_TRUE(wait.begin(*pane_));
        int screenHeard = 0;
        auto failed = wait.whenFailed(TamvoTapWait::send("添加分组"),
                                      [&](const net::Request*, const net::Error*) { ++screenHeard; });
        // She logs out (or another member logs in) while it waits.
        login_term::advance();
        failed(nullptr, error);
        EXPECT_EQ(screenHeard, 1) << "the screen's block still ends its part";
        EXPECT_FALSE(wait.isWaiting());
        settle();
        EXPECT_FALSE(visibleAlert()) << visibleAlert()->message;
        EXPECT_TRUE(hud().text.empty()) << hud().text;
    }
}

TEST_F(TapWaitTest, EachWayOfGoingUnansweredHasWordsThatStayTrue) {
    const auto refused = net::Error::withCode(net::kErrorCannotConnectToHost);
    const auto errorPage = net::Error::withCode(net::kErrorBadServerResponse);
    const auto timedOut = net::Error::withCode(net::kErrorTimedOut);
    const auto closed = net::Error::withCode(net::kErrorNetworkConnectionLost);
    const auto gateway = net::Error::errorPage(504);
    struct Case {
        Deed deed;
        const net::Error* error;
        std::string words;
        bool alert;
    };
    const Case cases[] = {
        {TamvoTapWait::fetch(), &refused, "未能连接到服务器，请稍后重试", false},
        {TamvoTapWait::fetch(), &timedOut, "服务器未及时答复，请稍后重试", false},
        {TamvoTapWait::send("提交订单"), &errorPage, "服务器出错，未能提交订单，请稍后重试", false},
        {TamvoTapWait::send("提交订单"), &timedOut,
         "服务器未及时答复，暂不知道提交订单是否成功。服务器答复后将为您核对。", true},
        {TamvoTapWait::sendUnchecked("提交反馈"), &timedOut,
         "服务器未及时答复，暂不知道提交反馈是否成功。服务器答复后，由您决定是否再次发送。", true},
        {TamvoTapWait::change("修改地址"), &timedOut,
         "服务器未及时答复，暂不知道修改地址是否成功。若未生效，可再试一次。", true},
        // A connection closed without an answer, or a gateway's page: the
        // server may have done it, as after a time-out.
        {TamvoTapWait::fetch(), &closed, "与服务器的连接中断，请稍后重试", false},
        {TamvoTapWait::send("保存地址"), &closed,
         "与服务器的连接中断，暂不知道保存地址是否成功。服务器答复后将为您核对。", true},
        {TamvoTapWait::send("签到"), &gateway, "服务器未答复，暂不知道签到是否成功。服务器答复后将为您核对。",
         true},
        {TamvoTapWait::fetchBefore("加入购物车"), &closed, "与服务器的连接中断，未能加入购物车，请稍后重试",
         false},
        // Handed on only by its answer (a payment the payment client would
        // be handed): without it nothing was paid, whatever the server set up.
        {TamvoTapWait::handOff("充值"), &closed,
         "与服务器的连接中断，本次充值没有转去支付，未付任何款项，可以重新充值。", true},
        {TamvoTapWait::handOff("充值"), &refused, "未能连接到服务器，未能充值，请稍后重试", false},
        // The server refused: the manager told it in the server's words.
        {TamvoTapWait::send("提交订单"), nullptr, "", false},
        {TamvoTapWait::toldByManager(), &refused, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        kit::AlertView::resetQueue();
        ProgressHUD::resetForTesting();
        EXPECT_EQ(TamvoTapWait::wordsFor(c.deed, c.error), c.words);
        TamvoTapWait::tell(c.deed, c.error);
        settle();
        EXPECT_EQ(tap_outcome::wordsShown(), c.words);
        EXPECT_EQ(visibleAlert().has_value(), c.alert);
        // A send that may have been carried out is never said not to be.
        if (c.error && net::mayHaveBeenCarriedOut(*c.error) && c.deed.kind != Deed::Kind::fetch) {
            EXPECT_FALSE(tap_outcome::saysNotDone(c.words));
        }
    }
}

}  // namespace

}  // namespace tap_wait_test
