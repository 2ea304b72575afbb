// Sends that got no answer in time: looked up once the server answers,
// what was found told and done, a retry sent only when the first was not
// carried out, and a member's unsettled sends gone with her.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoUnsettledSends.h"
#include "support/ServicesTest.h"
#include "support/TapOutcome.h"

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
    // No answer: the next look waits twice as long.
    advance(TamvoUnsettledSends::kFirstLook * 2 - 1);
    EXPECT_EQ(lookUps_, 1);
    answers_ = {Outcome::carriedOut};
    advance(1.5);
    EXPECT_EQ(lookUps_, 2);
    EXPECT_EQ(carriedOut_, 1) << "its answer's work is done";
    const auto shown = hud();
    EXPECT_EQ(shown.kind, ProgressHUD::Kind::success);
    EXPECT_EQ(shown.text, "已为您核对：保存地址已成功");
    EXPECT_EQ(sends().count(), 0u);
    advance(120);
    EXPECT_EQ(lookUps_, 2) << "settled: looked up no more";
}

TEST_F(UnsettledSendsTest, NotCarriedOutIsToldAsSuchAndNothingIsDone) {
    sends().unsettled(trace("a"));
    answers_ = {Outcome::notCarriedOut};
    advance(TamvoUnsettledSends::kFirstLook + 0.5);
    EXPECT_EQ(carriedOut_, 0);
    const auto shown = hud();
    EXPECT_EQ(shown.kind, ProgressHUD::Kind::error);
    EXPECT_EQ(shown.text, "已为您核对：保存地址未成功，请重试");
    EXPECT_TRUE(tap_outcome::saysNotDone(shown.text));
}

TEST_F(UnsettledSendsTest, ARetryIsLookedUpFirstAndSentOnlyWhenTheFirstWasNotCarriedOut) {
    struct Case {
        Outcome found;
        int sent;
        int noAnswer;
        int carriedOut;
        bool stillUnsettled;
    };
    const Case cases[] = {
        {Outcome::carriedOut, 0, 0, 1, false},
        {Outcome::notCarriedOut, 1, 0, 0, false},
        {Outcome::unknown, 0, 1, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.found));
        TamvoUnsettledSends::resetForTesting();
        carriedOut_ = 0;
        sends().unsettled(trace("a"));
        answers_ = {c.found};
        int sent = 0, noAnswer = 0;
        sends().send(
            trace("a"), [&] { ++sent; }, [&] { ++noAnswer; });
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(noAnswer, c.noAnswer);
        EXPECT_EQ(carriedOut_, c.carriedOut);
        EXPECT_EQ(sends().isUnsettled("a"), c.stillUnsettled);
        // The retry's look-up asked the server: what it found is said.
        if (c.found == Outcome::carriedOut) EXPECT_EQ(hud().text, "已为您核对：保存地址已成功");
    }
    // Another send is not held up by an unsettled one.
    int sent = 0;
    sends().send(
        trace("b"), [&] { ++sent; }, [] {});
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
        unchecked, [&] { ++sent; }, [&] { ++noAnswer; });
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
        retry, [&] { ++sent; }, [&] { ++noAnswer; });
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
