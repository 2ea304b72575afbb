// A screen's own wait: its spinner only while the screen is in sight (from
// as it appears), and a request the person saw waiting and then left that
// gets no answer is told where the person now is; one never seen, or still
// in sight (the screen says it in its place), is not.

#include <gtest/gtest.h>

#include <memory>

#include "kit/Window.h"
#include "net/Error.h"
#include "support/ServicesTest.h"
#include "support/TapOutcome.h"
#include "ui/TamvoLoadWait.h"

namespace load_wait_test {

namespace {

class LoadWaitTest : public testing_support::ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        window_ = std::make_shared<kit::Window>();
        window_->makeKeyAndVisible();
        screen_ = std::make_shared<kit::View>(window_->bounds());
        window_->addSubview(screen_);
    }
    void TearDown() override {
        screen_.reset();
        window_.reset();
        ServicesTest::TearDown();
    }
    std::shared_ptr<kit::Window> window_;
    std::shared_ptr<kit::View> screen_;
};

TEST_F(LoadWaitTest, TheSpinnerShowsOnlyWhileTheScreenIsInSight) {
    TamvoLoadWait wait;
    // Asked as the screen loads, before it is shown: no spinner yet.
    screen_->removeFromSuperview();
    wait.began(*screen_);
    settle();
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
    window_->addSubview(screen_);
    wait.appearing(*screen_);
    settle();
    EXPECT_TRUE(tap_outcome::waitsOver(*screen_));
    // Another screen pushed over it (its view leaves the window): the spinner
    // goes, the request goes on.
    wait.disappearing();
    screen_->removeFromSuperview();
    advance(1);
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
    EXPECT_TRUE(wait.isWaiting());
    // Back: it shows again by itself, as long as the request waits.
    window_->addSubview(screen_);
    advance(0);
    EXPECT_TRUE(tap_outcome::waitsOver(*screen_));
    wait.appearing(*screen_);
    settle();
    EXPECT_TRUE(tap_outcome::waitsOver(*screen_));
    wait.ended();
    advance(1);
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
}

TEST_F(LoadWaitTest, ARequestSeenWaitingAndLeftIsToldWhenNoAnswerCame) {
    const auto timedOut = net::Error::withCode(net::kErrorTimedOut, "timed out");
    struct Case {
        const char* name;
        bool seen;
        bool left;
        bool told;
    };
    const Case cases[] = {
        {"seen and left", true, true, true},
        {"seen, still in sight: the screen says it", true, false, false},
        {"never seen (asked out of sight)", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressHUD::resetForTesting();
        int failed = 0;
        std::function<void(const net::Request*, const net::Error*)> failure;
        {
            auto wait = std::make_unique<TamvoLoadWait>();
            if (c.seen) wait->appearing(*screen_);
            wait->began(*screen_);
            failure = wait->whenFailed([&](const net::Request*, const net::Error*) { ++failed; });
            if (c.left) wait.reset();  // the screen went with its wait
            failure(nullptr, &timedOut);
        }
        settle();
        EXPECT_EQ(failed, 1);
        const auto words = tap_outcome::wordsShown();
        EXPECT_EQ(!words.empty(), c.told) << words;
    }
}

}  // namespace

}  // namespace load_wait_test
