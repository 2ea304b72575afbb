// Sends that got no answer in time: looked up once the server answers,
// what was found told and done, a retry sent only when the first was not
// carried out, and a member's unsettled sends gone with her.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "kit/AlertView.h"
#include "net/Error.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoUnsettledSends.h"
#include "support/ServicesTest.h"
#include "support/TapOutcome.h"
#include "ui/TamvoLoginTerm.h"
#include "ui/TamvoTapWait.h"

namespace unsettled_sends_test {

namespace {

using Outcome = TamvoUnsettledSends::Outcome;

class UnsettledSendsTest : public testing_support::ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        logIn();
    }
    // A trace whose look-up answers with what `answers` holds next (unknown once they run out).
    TamvoUnsettledSends::Trace trace(const std::string& key) {
        return {key, "保存地址",
                [this](TamvoUnsettledSends::LookedUp lookedUp) {
                    ++lookUps_;
                    const Outcome outcome = answers_.empty() ? Outcome::unknown : answers_.front();
                    if (!answers_.empty()) answers_.erase(answers_.begin());
                    lookedUp(outcome);
                },
                [this] { ++carriedOut_; }};
    }
    auto& sends() { return TamvoUnsettledSends::shared(); }

    std::vector<Outcome> answers_;
    int lookUps_ = 0;
    int carriedOut_ = 0;
};

TEST_F(UnsettledSendsTest, LookedUpUntilTheServerAnswersThenTheFindingIsToldAndDone) {
    sends().unsettled(trace("a"));
    advance(TamvoUnsettledSends::kFirstLook - 0.5);
    EXPECT_EQ(lookUps_, 0);
    advance(1);
    EXPECT_EQ(lookUps_, 1) << "the first look";
    // No answer: the next look waits as long again.
    advance(TamvoUnsettledSends::kFirstLook - 1);
    EXPECT_EQ(lookUps_, 1);
    answers_ = {Outcome::carriedOut};
    advance(1.5);
    EXPECT_EQ(lookUps_, 2);
    EXPECT_EQ(carriedOut_, 1) << "its answer's work is done";
    EXPECT_EQ(tap_outcome::wordsShown(), "已为您核对：保存地址已成功");
    EXPECT_EQ(sends().count(), 0u);
    advance(120);
    EXPECT_EQ(lookUps_, 2) << "settled: looked up no more";
    // She may have looked away: what was found stays until she closes it.
    EXPECT_EQ(tap_outcome::wordsShown(), "已为您核对：保存地址已成功");
    ASSERT_TRUE(pressAlertButton(0));
    EXPECT_EQ(tap_outcome::wordsShown(), "");
}

TEST_F(UnsettledSendsTest, WhatWasFoundIsToldInFrontOfWhateverShows) {
    // She may still be reading the promise when the check is made, or
    // another alert may stand in front: a message under it would go unseen.
    const auto timedOut = net::Error::withCode(net::kErrorTimedOut);
    const auto promise = TamvoTapWait::wordsFor(TamvoTapWait::send("保存地址"), &timedOut);
    struct Case {
        const char* name;
        std::optional<std::string> showing;
        Outcome found;
        const char* words;
    };
    const Case cases[] = {
        {"nothing", std::nullopt, Outcome::carriedOut, "已为您核对：保存地址已成功"},
        {"the promise", promise, Outcome::carriedOut, "已为您核对：保存地址已成功"},
        {"the promise", promise, Outcome::notCarriedOut, "已为您核对：保存地址未成功，请重试"},
        {"another deed's promise", TamvoTapWait::wordsFor(TamvoTapWait::send("签到"), &timedOut),
         Outcome::carriedOut, "已为您核对：保存地址已成功"},
        {"another alert", std::string("请先登录"), Outcome::notCarriedOut,
         "已为您核对：保存地址未成功，请重试"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.words);
        TamvoUnsettledSends::resetForTesting();
        if (c.showing)
            std::make_shared<kit::AlertView>(std::string("提示"), *c.showing,
                                             std::weak_ptr<kit::AlertViewDelegate>(), std::string("确定"))
                ->show();
        settle();
        sends().unsettled(trace("a"));
        answers_ = {c.found, c.found};
        advance(TamvoUnsettledSends::kFirstLook + 0.5);
        if (c.found == Outcome::notCarriedOut) advance(TamvoUnsettledSends::kSettle);
        ASSERT_FALSE(sends().isUnsettled("a"));
        if (c.showing == promise) {
            EXPECT_EQ(tap_outcome::wordsShown(), c.words) << "the promise on show says what was found";
            EXPECT_EQ(kit::AlertView::waitingCount(), 0u);
        } else if (c.showing) {
            EXPECT_EQ(tap_outcome::wordsShown(), *c.showing) << "what stood in front stays";
            EXPECT_EQ(kit::AlertView::waitingCount(), 0u);
            advance(5);
            ASSERT_TRUE(pressAlertButton(0));
            advance(0.5);
            EXPECT_EQ(tap_outcome::wordsShown(), c.words) << "then what was found";
        } else {
            EXPECT_EQ(tap_outcome::wordsShown(), c.words);
        }
        while (kit::AlertView::visibleAlert()) ASSERT_TRUE(pressAlertButton(0));
        advance(5);
    }
}

// What a found send leaves to the person (an order stored that nothing went
// on to pay) is asked once the work its answer would have done is done, and
// told with the finding, in place of the promise if she still reads it: its
// button takes her there, 确定 only closes it. With nothing left the finding
// stands alone.
TEST_F(UnsettledSendsTest, WhatIsLeftToDoIsAskedAfterTheWorkAndOfferedWithTheFinding) {
    const auto timedOut = net::Error::withCode(net::kErrorTimedOut);
    const auto promise = TamvoTapWait::wordsFor(TamvoTapWait::send("保存地址"), &timedOut);
    for (const bool promiseShows : {false, true}) {
        for (const int button : {0, 1}) {
            SCOPED_TRACE(std::string(promiseShows ? "over the promise" : "alone") + ", button " +
                         std::to_string(button));
            TamvoUnsettledSends::resetForTesting();
            if (promiseShows)
                std::make_shared<kit::AlertView>(std::string("提示"), promise,
                                                 std::weak_ptr<kit::AlertViewDelegate>(), std::string("确定"))
                    ->show();
            settle();
            bool done = false;
            int wentOn = 0;
            auto left = trace("a");
            left.carriedOut = [&] { done = true; };
            left.leftToDo = [&]() -> std::optional<TamvoTapWait::FollowUp> {
                EXPECT_TRUE(done) << "asked before the work was done";
                return TamvoTapWait::FollowUp{"，尚未设为默认", "去设置", [&] { ++wentOn; }};
            };
            sends().unsettled(left);
            answers_ = {Outcome::carriedOut};
            advance(TamvoUnsettledSends::kFirstLook + 0.5);
            const auto shown = visibleAlert();
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->message, "已为您核对：保存地址已成功，尚未设为默认");
            EXPECT_EQ(shown->buttons, (std::vector<std::string>{"确定", "去设置"}));
            EXPECT_EQ(kit::AlertView::waitingCount(), 0u) << "the promise stands behind it";
            advance(30);
            ASSERT_TRUE(pressAlertButton(button));
            EXPECT_EQ(wentOn, button);
            EXPECT_FALSE(visibleAlert());
        }
    }
    auto nothingLeft = trace("b");
    nothingLeft.leftToDo = [] { return std::optional<TamvoTapWait::FollowUp>(); };
    sends().unsettled(nothingLeft);
    answers_ = {Outcome::carriedOut};
    advance(TamvoUnsettledSends::kFirstLook + 0.5);
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->buttons, (std::vector<std::string>{"确定"}));
    EXPECT_EQ(visibleAlert()->message, "已为您核对：保存地址已成功");
}

// What a found send went on to do may answer in an alert while the found
// words still show (a payment refused: "余额不足"): it waits its turn behind
// them, so both are read, what was found first.
TEST_F(UnsettledSendsTest, FoundWordsAreReadBeforeAnAlertThatCameAfterThem) {
    sends().unsettled(trace("a"));
    answers_ = {Outcome::carriedOut};
    advance(TamvoUnsettledSends::kFirstLook + 0.5);
    ASSERT_EQ(tap_outcome::wordsShown(), "已为您核对：保存地址已成功");
    advance(0.5);
    std::make_shared<kit::AlertView>(std::string("提示"), std::string("余额不足"),
                                     std::weak_ptr<kit::AlertViewDelegate>(), std::string("确定"))
        ->show();
    advance(5);
    EXPECT_EQ(tap_outcome::wordsShown(), "已为您核对：保存地址已成功");
    ASSERT_TRUE(pressAlertButton(0));
    advance(0.5);
    EXPECT_EQ(tap_outcome::wordsShown(), "余额不足");
}

TEST_F(UnsettledSendsTest, WordsWaitingBehindAnAlertAreNotToldOnceHerLoginEnded) {
    std::make_shared<kit::AlertView>(std::string("提示"), std::string("请先登录"),
                                     std::weak_ptr<kit::AlertViewDelegate>(), std::string("确定"))
        ->show();
    settle();
    sends().unsettled(trace("a"));
    answers_ = {Outcome::carriedOut};
    advance(TamvoUnsettledSends::kFirstLook + 0.5);
    ASSERT_FALSE(sends().isUnsettled("a"));
    TamvoLoginManager::shareManager()->clearMember();
    login_term::advance();
    base::NotificationCenter::defaultCenter().post("userLogout");
    ASSERT_TRUE(pressAlertButton(0));
    advance(1);
    EXPECT_EQ(tap_outcome::wordsShown(), "") << "her words reached whoever holds the device now";
}

TEST_F(UnsettledSendsTest, NotCarriedOutIsBelievedOnlyWhenALaterLookUpAgrees) {
    // A server that resumes carries out what it held in no set order: the
    // first look-up may be answered before the send is carried out.
    struct Case {
        Outcome second;
        const char* words;
        int carriedOut;
    };
    const Case cases[] = {
        {Outcome::notCarriedOut, "已为您核对：保存地址未成功，请重试", 0},
        {Outcome::carriedOut, "已为您核对：保存地址已成功", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        TamvoUnsettledSends::resetForTesting();
        kit::AlertView::resetQueue();
        carriedOut_ = lookUps_ = 0;
        sends().unsettled(trace("a"));
        answers_ = {Outcome::notCarriedOut, c.second};
        advance(TamvoUnsettledSends::kFirstLook + 0.1);
        EXPECT_EQ(lookUps_, 1);
        EXPECT_EQ(tap_outcome::wordsShown(), "") << "one look-up that did not find it says nothing";
        EXPECT_TRUE(sends().isUnsettled("a"));
        advance(TamvoUnsettledSends::kSettle - 0.5);
        EXPECT_EQ(lookUps_, 1) << "the second waits for the server to carry out what it held";
        advance(1);
        EXPECT_EQ(lookUps_, 2);
        EXPECT_EQ(carriedOut_, c.carriedOut);
        EXPECT_EQ(tap_outcome::wordsShown(), c.words);
        EXPECT_FALSE(sends().isUnsettled("a"));
    }
    EXPECT_TRUE(tap_outcome::saysNotDone("已为您核对：保存地址未成功，请重试"));
}

TEST_F(UnsettledSendsTest, ALookUpWithoutAnswerBetweenTwoThatDidNotFindItStartsTheCheckAgain) {
    sends().unsettled(trace("a"));
    answers_ = {Outcome::notCarriedOut, Outcome::unknown, Outcome::notCarriedOut, Outcome::notCarriedOut};
    advance(TamvoUnsettledSends::kFirstLook + 0.5);
    advance(TamvoUnsettledSends::kSettle + 0.5);
    EXPECT_EQ(lookUps_, 2);
    // The server went quiet again: the next look-up that does not find it needs one more to agree.
    advance(TamvoUnsettledSends::kFirstLook + 0.5);
    EXPECT_EQ(lookUps_, 3);
    EXPECT_TRUE(sends().isUnsettled("a"));
    EXPECT_EQ(tap_outcome::wordsShown(), "");
    advance(TamvoUnsettledSends::kSettle + 0.5);
    EXPECT_EQ(lookUps_, 4);
    EXPECT_FALSE(sends().isUnsettled("a"));
    EXPECT_EQ(tap_outcome::wordsShown(), "已为您核对：保存地址未成功，请重试");
}

TEST_F(UnsettledSendsTest, AnAnswerOfTheServerBringsTheWaitingLookUpsForward) {
    sends().unsettled(trace("a"));
    answers_ = {Outcome::unknown};
    advance(TamvoUnsettledSends::kFirstLook + 0.5);
    ASSERT_EQ(lookUps_, 1);
    // The next look waits long; then some request of the program is answered.
    advance(1);
    answers_ = {Outcome::carriedOut};
    TamvoUnsettledSends::serverAnswered();
    advance(TamvoUnsettledSends::kAfterAnswer + 0.1);
    EXPECT_EQ(lookUps_, 2) << "looked up soon after the server answered again";
    EXPECT_EQ(tap_outcome::wordsShown(), "已为您核对：保存地址已成功");
    // Nothing unsettled: an answer asks nothing.
    TamvoUnsettledSends::serverAnswered();
    advance(TamvoUnsettledSends::kLongestWait * 2);
    EXPECT_EQ(lookUps_, 2);
}

// However long the look-ups failed, and however they failed, what was found
// is told within 10 s of the server answering again, with her just waiting
// (no other request goes out to bring them forward): a look-up held on a
// connection that will only time out is not waited for.
TEST_F(UnsettledSendsTest, TheTruthIsToldWithinTenSecondsOfTheServerAnsweringAgainHoweverLongItFailed) {
    enum class Away { failsAtOnce, hung, stopped };
    constexpr double kAway = 61.3;
    constexpr double kTimeOut = 30;
    const auto refused = net::Error::withCode(net::kErrorCannotConnectToHost);
    const auto timedOut = net::Error::withCode(net::kErrorTimedOut);
    for (const auto away : {Away::failsAtOnce, Away::hung, Away::stopped}) {
        for (const auto truth : {Outcome::carriedOut, Outcome::notCarriedOut}) {
            SCOPED_TRACE(std::to_string(int(away)) +
                         (truth == Outcome::carriedOut ? " carried out" : " not"));
            TamvoUnsettledSends::resetForTesting();
            kit::AlertView::resetQueue();
            bool back = false;
            std::vector<TamvoUnsettledSends::LookedUp> held;
            auto waiting = trace("a");
            waiting.lookUp = [&](TamvoUnsettledSends::LookedUp lookedUp) {
                ++lookUps_;
                if (back) return lookedUp(truth);
                switch (away) {
                    case Away::failsAtOnce:
                        return lookedUp(Outcome::unknown, &refused);
                    case Away::hung:
                        // Held until the request's own time-out, whatever comes meanwhile.
                        base::Timer::schedule(kTimeOut, false, [lookedUp, &timedOut](base::Timer&) {
                            lookedUp(Outcome::unknown, &timedOut);
                        });
                        return;
                    case Away::stopped:
                        held.push_back(lookedUp);
                        return;
                }
            };
            sends().unsettled(waiting);
            advance(kAway);
            ASSERT_GE(lookUps_, 1);
            ASSERT_TRUE(sends().isUnsettled("a"));
            back = true;
            // A stopped server that resumes answers what it held, as it stands now.
            for (auto& each : std::exchange(held, {})) each(truth);
            double waited = 0;
            while (tap_outcome::wordsShown().empty() && waited < 30) {
                advance(0.25);
                waited += 0.25;
            }
            EXPECT_LE(waited, 10.0) << "the truth came " << waited << " s after the server answered again";
            EXPECT_EQ(tap_outcome::wordsShown(), TamvoUnsettledSends::wordsFor("保存地址", truth));
            advance(kTimeOut);
        }
    }
}

// A retry held back while the first is unsettled, whose look-up got no
// answer either, names what happened to that look-up: a connection closed at
// once is no time-out. The outcome stays unknown whatever the cause.
TEST_F(UnsettledSendsTest, ARetryWhoseLookUpGotNoAnswerNamesWhatHappened) {
    struct Case {
        net::Error failure;
        const char* cause;
    };
    const Case cases[] = {
        {net::Error::withCode(net::kErrorNetworkConnectionLost), "与服务器的连接中断"},
        {net::Error::errorPage(504), "服务器未答复"},
        {net::Error::withCode(net::kErrorTimedOut), "服务器未及时答复"},
        {net::Error::withCode(net::kErrorCannotConnectToHost), "未能连接到服务器"},
        {net::Error::errorPage(500), "服务器出错"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        TamvoUnsettledSends::resetForTesting();
        auto failing = trace("a");
        failing.lookUp = [&c](TamvoUnsettledSends::LookedUp lookedUp) {
            lookedUp(Outcome::unknown, &c.failure);
        };
        sends().unsettled(failing);
        std::optional<net::Error> told;
        int sent = 0;
        sends().send(
            failing, [&] { ++sent; }, [&](const net::Error& error) { told = error; });
        ASSERT_TRUE(told);
        EXPECT_EQ(sent, 0);
        EXPECT_EQ(TamvoTapWait::wordsFor(TamvoTapWait::send("保存地址"), &*told),
                  std::string(c.cause) + "，暂不知道保存地址是否成功。服务器答复后将为您核对。");
    }
}

TEST_F(UnsettledSendsTest, ALookUpThatFailsAfterTheServerAnsweredAgainIsAskedAgainSoon) {
    // The look-up waits on a server that went away; meanwhile another
    // request is answered; then the look-up's own connection fails.
    TamvoUnsettledSends::LookedUp held;
    auto waiting = trace("a");
    waiting.lookUp = [&](TamvoUnsettledSends::LookedUp lookedUp) {
        ++lookUps_;
        held = std::move(lookedUp);
    };
    sends().unsettled(waiting);
    advance(TamvoUnsettledSends::kFirstLook + 0.1);
    ASSERT_EQ(lookUps_, 1);
    advance(2);
    TamvoUnsettledSends::serverAnswered();
    std::exchange(held, nullptr)(Outcome::unknown);
    advance(TamvoUnsettledSends::kAfterAnswer + 0.1);
    EXPECT_EQ(lookUps_, 2) << "not left to the longer wait of a server still away";
}

TEST_F(UnsettledSendsTest, ARetryIsLookedUpFirstAndSentOnlyOnceTheFirstIsKnownNotCarriedOut) {
    struct Case {
        std::vector<Outcome> found;
        int sent;
        int noAnswer;
        int carriedOut;
        bool stillUnsettled;
    };
    const Case cases[] = {
        {{Outcome::carriedOut}, 0, 0, 1, false},
        {{Outcome::notCarriedOut, Outcome::notCarriedOut}, 1, 0, 0, false},
        // Found by the look-up that had to agree: the first copy was carried out late.
        {{Outcome::notCarriedOut, Outcome::carriedOut}, 0, 0, 1, false},
        {{Outcome::unknown}, 0, 1, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.found.size() * 10 + int(c.found.back()));
        TamvoUnsettledSends::resetForTesting();
        carriedOut_ = 0;
        sends().unsettled(trace("a"));
        answers_ = c.found;
        int sent = 0, noAnswer = 0;
        sends().send(
            trace("a"), [&] { ++sent; }, [&](const net::Error&) { ++noAnswer; });
        if (c.found.size() > 1) {
            EXPECT_EQ(sent + noAnswer + carriedOut_, 0) << "the retry waits for a look-up that can settle it";
            advance(TamvoUnsettledSends::kSettle + 0.1);
        }
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(noAnswer, c.noAnswer);
        EXPECT_EQ(carriedOut_, c.carriedOut);
        EXPECT_EQ(sends().isUnsettled("a"), c.stillUnsettled);
        // The retry's look-up asked the server: what it found is said.
        if (c.carriedOut) EXPECT_EQ(tap_outcome::wordsShown(), "已为您核对：保存地址已成功");
    }
    // Another send is not held up by an unsettled one.
    int sent = 0;
    sends().send(
        trace("b"), [&] { ++sent; }, [](const net::Error&) {});
    EXPECT_EQ(sent, 1);
}

TEST_F(UnsettledSendsTest, ASendNobodyCanLookUpStaysUnsettledAndIsNotSentAgain) {
    auto unchecked = trace("a");
    unchecked.lookUp = nullptr;
    sends().unsettled(unchecked);
    advance(TamvoUnsettledSends::kLongestWait * 4);
    EXPECT_TRUE(sends().isUnsettled("a")) << "nothing can settle it";
    int sent = 0, noAnswer = 0;
    sends().send(
        unchecked, [&] { ++sent; }, [&](const net::Error&) { ++noAnswer; });
    EXPECT_EQ(sent, 0) << "it may have arrived: not sent a second time";
    EXPECT_EQ(noAnswer, 1);
    TamvoLoginManager::shareManager()->clearMember();
    base::NotificationCenter::defaultCenter().post("userLogout");
    EXPECT_EQ(sends().count(), 0u) << "it goes with its member";
}

TEST_F(UnsettledSendsTest, ARetryIsLookedUpWithItsOwnLookUpAndStaysUnsettledForIt) {
    sends().unsettled(trace("a"));
    // The retry's look-up finds what its own carriedOut reads.
    int retryLooks = 0, retryCarriedOut = 0;
    auto retry = trace("a");
    retry.lookUp = [&](TamvoUnsettledSends::LookedUp lookedUp) {
        ++retryLooks;
        lookedUp(retryLooks == 1 ? Outcome::unknown : Outcome::carriedOut);
    };
    retry.carriedOut = [&] { ++retryCarriedOut; };
    int sent = 0, noAnswer = 0;
    sends().send(
        retry, [&] { ++sent; }, [&](const net::Error&) { ++noAnswer; });
    EXPECT_EQ(retryLooks, 1);
    EXPECT_EQ(lookUps_, 0) << "the first send's look-up was not asked";
    EXPECT_EQ(noAnswer, 1);
    // Still unknown: the next look is the retry's, and its finding runs the retry's work.
    advance(TamvoUnsettledSends::kFirstLook * 2 + 0.5);
    EXPECT_EQ(retryLooks, 2);
    EXPECT_EQ(retryCarriedOut, 1);
    EXPECT_EQ(carriedOut_, 0);
    EXPECT_EQ(sent, 0);
}

// A stopped server holds the look-up; she tries again meanwhile. Once it
// answers "carried out", the retry's work must read what was found (a
// stored order's id) through its own trace, not the first one's.
TEST_F(UnsettledSendsTest, ARetryWhileALookUpIsHeldDoesItsWorkWithWhatItsOwnLookUpFinds) {
    TamvoUnsettledSends::LookedUp held;
    auto first = trace("a");
    first.lookUp = [&](TamvoUnsettledSends::LookedUp lookedUp) { held = std::move(lookedUp); };
    sends().unsettled(first);
    advance(TamvoUnsettledSends::kFirstLook + 0.5);
    ASSERT_TRUE(held) << "the look-up went out";

    auto found = std::make_shared<std::string>();
    std::vector<std::string> workRead;
    auto retry = trace("a");
    retry.lookUp = [found](TamvoUnsettledSends::LookedUp lookedUp) {
        *found = "order-42";
        lookedUp(Outcome::carriedOut);
    };
    retry.carriedOut = [found, &workRead] { workRead.push_back(*found); };
    int sent = 0, noAnswer = 0;
    sends().send(
        retry, [&] { ++sent; }, [&](const net::Error&) { ++noAnswer; });
    EXPECT_TRUE(workRead.empty()) << "the retry waits for the look-up under way";

    held(Outcome::carriedOut);
    EXPECT_EQ(workRead, std::vector<std::string>{"order-42"});
    EXPECT_EQ(sent + noAnswer, 0);
    EXPECT_FALSE(sends().isUnsettled("a"));
    EXPECT_EQ(tap_outcome::wordsShown(), "已为您核对：保存地址已成功");
}

TEST_F(UnsettledSendsTest, ASendWhoseTimeOutComesAfterHerTimeEndedIsNotTakenUp) {
    // Sent while she was logged in; the request gave up after she left and
    // another member logged in.
    const auto hers = trace("a");
    TamvoLoginManager::shareManager()->clearMember();
    base::NotificationCenter::defaultCenter().post("userLogout");
    logIn("1002", 502);
    base::NotificationCenter::defaultCenter().post("userLogin");
    sends().unsettled(hers);
    EXPECT_EQ(sends().count(), 0u);
    answers_ = {Outcome::notCarriedOut, Outcome::notCarriedOut};
    advance(TamvoUnsettledSends::kLongestWait * 2);
    EXPECT_EQ(lookUps_, 0) << "nothing of it goes out under another member's session";
    EXPECT_EQ(tap_outcome::wordsShown(), "");
}

TEST_F(UnsettledSendsTest, AMembersUnsettledSendsGoWithHer) {
    sends().unsettled(trace("a"));
    TamvoLoginManager::shareManager()->clearMember();
    base::NotificationCenter::defaultCenter().post("userLogout");
    EXPECT_EQ(sends().count(), 0u);
    answers_ = {Outcome::carriedOut};
    advance(TamvoUnsettledSends::kLongestWait * 2);
    EXPECT_EQ(lookUps_, 0) << "another member's session cannot look them up";
    EXPECT_EQ(carriedOut_, 0);
}

}  // namespace

}  // namespace unsettled_sends_test
