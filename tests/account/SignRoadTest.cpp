/*
 * Walks the tablet root's daily sign-in button through three states. Logged out, a tap asks the
 * user to log in, and pressing the second alert button opens the login screen inside a navigation
 * controller. Once logged in, a tap shows the sign-in pop-up as the key window, and a tap on the
 * dimmed area closes it and hands the key back. A further tap then shows only a success HUD.
 * TearDown resets the shared sign view so its window cannot carry into the next test.
 */
#include <gtest/gtest.h>

#include "account/TamvoLoginViewController_iPad.h"
#include "account/TamvoSignView.h"
#include "app/TamvoMainViewController_iPad.h"
#include "kit/Button.h"
#include "kit/NavigationController.h"
#include "kit/Window.h"
#include "support/ScreenRoadTest.h"

namespace {

// The tablet root's daily sign-in button, the one that lives today.
class SignRoadTest : public testing_support::ScreenRoadTest {
  protected:
    void TearDown() override {
        TamvoSignView::resetForTesting();
        ScreenRoadTest::TearDown();
    }
    TamvoMainViewController_iPad& tabletRoot() {
        return dynamic_cast<TamvoMainViewController_iPad&>(*root());
    }
    void tapSign() {
        ASSERT_TRUE(host().tap(*tabletRoot().signButton()));
        ASSERT_TRUE(idle());
    }
};

TEST_P(SignRoadTest, LoggedOutLogsInThenShowsThePopUpThenTheAlreadySignedToast) {
    tapSign();
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, TamvoMainViewController_iPad::kSignLoginQuestion);
    ASSERT_TRUE(pressAlertButton(1));
    host().advance(1);

    auto navigation = std::dynamic_pointer_cast<kit::NavigationController>(root()->presentedViewController());
    ASSERT_TRUE(navigation);
    auto login = std::dynamic_pointer_cast<TamvoLoginViewController_iPad>(navigation->topViewController());
    ASSERT_TRUE(login);
    login->accountField().setText(kDemoUser);
    login->passwordField().setText(kDemoPassword);
    ASSERT_TRUE(host().tap(login->loginButton()));
    ASSERT_TRUE(idle());
    host().advance(1);
    // The login posts userLogin exactly once; the key window taken here is the one the pop-up must
    // hand back after it closes.
    ASSERT_EQ(postCount("userLogin"), 1);
    auto key = kit::Window::keyWindow();

    tapSign();
    kit::Window* popUp = TamvoSignView::sharedView()->maskWindow();
    ASSERT_TRUE(popUp);
    EXPECT_TRUE(popUp->isKeyWindow());
    // The point (5, 300) is taken as a spot on the dimmed area outside the card.
    ASSERT_TRUE(host().tapAt({5, 300}));
    host().advance(1);
    EXPECT_FALSE(TamvoSignView::sharedView()->maskWindow());
    EXPECT_EQ(kit::Window::keyWindow(), key);

    // The toast hides after a second of the clock, so it is read as it comes.
    ASSERT_TRUE(host().tap(*tabletRoot().signButton()));
    // runUntil polls the HUD instead of advancing a fixed time, so the text is read before the
    // toast hides.
    ASSERT_TRUE(runUntil([&] { return hud().kind == ProgressHUD::Kind::success; }));
    EXPECT_FALSE(TamvoSignView::sharedView()->maskWindow());
    EXPECT_EQ(hud().text, TamvoMainViewController_iPad::kAlreadySignedText);
}

INSTANTIATE_TEST_SUITE_P(Tablet, SignRoadTest, ::testing::Values(kit::Idiom::Tablet),
                         ::testing_support::IdiomTestName());

}  // namespace
