/*
 * Tests the sign-in pop-up used by both idioms, and the phone sign-in page. SignViewTest first
 * shows a plain view controller, so the pop-up has a key window to take over and give back. Its
 * TearDown resets the shared view and clears the installed show hook so neither reaches the next
 * test. The pop-up tests cover the hook showing a single card even when called twice, every tap
 * place closing it, a show during the fade leaving a whole card, and the pop-in growing past full
 * size before settling. SignPageTest drives the phone page through the logged-out alert and one
 * logged-in request.
 */
#include <gtest/gtest.h>

#include "account/AccountScreens.h"
#include "account/TamvoSignView.h"
#include "account/TamvoSignViewController_iPhone.h"
#include "kit/Button.h"
#include "kit/NavigationController.h"
#include "kit/ViewController.h"
#include "kit/Window.h"
#include "services/TamvoDailySignIn.h"
#include "support/ScreenTest.h"
#include "support/TapOutcome.h"
#include "ui/TamvoScreens.h"
#include "ui/TamvoSignWindowHook.h"

namespace sign_view_test {

namespace {

class SignViewTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        show(std::make_shared<kit::ViewController>(), false);
    }
    void TearDown() override {
        TamvoSignView::resetForTesting();
        TamvoSignWindowHook::setShowSignWindow({});
        ScreenTest::TearDown();
    }
    kit::Window* popUp() const { return TamvoSignView::sharedView()->maskWindow(); }
    // Counts every visible window, so a difference of exactly one from the count before shows the
    // pop-up added one window and no more.
    static size_t visibleWindows() { return kit::Window::visibleWindowsFrontToBack().size(); }
};

TEST_P(SignViewTest, TheInstalledHookShowsOneCardWithItsTexts) {
    registerAccountScreens();
    const size_t before = visibleWindows();
    ASSERT_TRUE(TamvoSignWindowHook::showSignWindow());
    // The second call must not add a second window, as the count below checks.
    ASSERT_TRUE(TamvoSignWindowHook::showSignWindow());
    host().settle();
    ASSERT_TRUE(popUp());
    EXPECT_EQ(visibleWindows(), before + 1);
    EXPECT_TRUE(popUp()->isKeyWindow());
    EXPECT_TRUE(host().findByText(TamvoSignView::kTitle));
    EXPECT_TRUE(host().findByText(TamvoSignView::kMessage));
    auto* card = popUp()->viewWithTag(TamvoSignView::kCardTag);
    ASSERT_TRUE(card);
    // The card is centred in the pop-up window.
    EXPECT_EQ(card->center(), popUp()->center());
    EXPECT_TRUE(keepScreenshot("account-signin-" + idiomName() + ".png"));
}

// Wherever the tap lands (dimmed area, card, close button), the pop-up
// closes and the window that was key before is key again.
TEST_P(SignViewTest, AnyTapClosesAndGivesTheKeyBack) {
    // Each pass opens a fresh pop-up and taps one place: (5, 300) on the dimmed area, the card's
    // centre, or the centre of the card's first subview; SCOPED_TRACE labels any failure with the
    // index.
    for (int place = 0; place < 3; ++place) {
        SCOPED_TRACE(place);
        TamvoSignView::showSignWindow();
        host().settle();
        auto* card = popUp()->viewWithTag(TamvoSignView::kCardTag);
        ASSERT_TRUE(card);
        const gfx::Point points[] = {
            {5, 300}, host().screenCenter(*card), host().screenCenter(*card->subviews().front())};
        ASSERT_TRUE(host().tapAt(points[place]));
        // Waiting a tenth of a second past the clear delay lets the close finish before the window
        // and key are checked.
        host().advance(TamvoSignView::kClearDelay + 0.1);
        EXPECT_FALSE(popUp());
        EXPECT_TRUE(window().isKeyWindow());
    }
}

// A confirmation that comes while the last card fades shows a whole card,
// which the last card's pending clear leaves alone.
TEST_P(SignViewTest, ShowingWhileClosingShowsAFreshCardThatStays) {
    const size_t before = visibleWindows();
    TamvoSignView::showSignWindow();
    host().settle();
    // Starts a close and shows again 0.1 seconds later, before the first close's clear has run; a
    // second later the card must still be whole, opaque and untransformed.
    TamvoSignView::sharedView()->endShowSignEveryDay();
    host().advance(0.1);
    TamvoSignView::showSignWindow();
    host().advance(1);
    ASSERT_TRUE(popUp());
    EXPECT_TRUE(popUp()->isKeyWindow());
    EXPECT_EQ(popUp()->alpha(), 1.0);
    EXPECT_EQ(popUp()->transform(), gfx::AffineTransform::identity());
    EXPECT_EQ(visibleWindows(), before + 1);
}

TEST_P(SignViewTest, ThePopInGrowsPastTheCardsSizeAndSettlesOnIt) {
    TamvoSignView::showSignWindow();
    auto* card = popUp()->viewWithTag(TamvoSignView::kCardTag);
    ASSERT_TRUE(card);
    TamvoSignView::sharedView()->showAnimation();
    // At half the show duration the scale is near 1.05, above full size, with alpha part way up;
    // after another full duration no animation is left and the transform is back to identity.
    host().advance(TamvoSignView::kShowDuration / 2);
    const auto midway = card->presentationState();
    EXPECT_NEAR(midway.transform.a, 1.05, 0.01);
    EXPECT_GT(midway.alpha, 0.0);
    EXPECT_LT(midway.alpha, 1.0);
    host().advance(TamvoSignView::kShowDuration);
    EXPECT_TRUE(card->animationKeys().empty());
    EXPECT_EQ(card->presentationState().transform, gfx::AffineTransform::identity());
}

TAMVO_BOTH_IDIOMS(SignViewTest);

class SignPageTest : public testing_support::ScreenTest {};

// The phone page nothing opens: its back pops it, its button does nothing.
TEST_P(SignPageTest, PhonePageBackPopsAndItsButtonSignsInAsTheHomePageDoes) {
    // TAMVO_BOTH_IDIOMS instantiates this test for both idioms, so the tablet run skips itself.
    if (idiom() != kit::Idiom::Phone) GTEST_SKIP() << "a phone page";
    registerAccountScreens();
    show(std::make_shared<kit::ViewController>(), true);
    navigation()->setNavigationBarHidden(true);
    auto page = std::dynamic_pointer_cast<TamvoSignViewController_iPhone>(
        createScreen("TamvoSignViewController_iPhone", TamvoSignViewController_iPhone::kTitle));
    ASSERT_TRUE(page);
    navigation()->pushViewController(page, false);
    host().advance(1);
    EXPECT_EQ(page->topBar()->titleLable().text(), "每日签到");
    EXPECT_TRUE(page->topBar()->rightButton().isHidden());
    // Logged out, it asks to log in and sends nothing.
    ASSERT_TRUE(host().tap(page->signButton()));
    host().advance(1);
    EXPECT_EQ(navigation()->topViewController(), page);
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, TamvoDailySignIn::kSignLoginQuestion);
    EXPECT_TRUE(server().requests().empty());
    ASSERT_TRUE(pressAlertButton(1));
    EXPECT_EQ(postCount("pushToLogin"), 1);
    // Logged in, the sign-in goes out with the spinner over the page.
    logIn();
    // Holding the request keeps it pending, so the second tap arrives while the first is still in
    // flight and must send nothing more.
    server().hold("GET", shopPath("registr.action"));
    ASSERT_TRUE(host().tap(page->signButton()));
    ASSERT_TRUE(host().tap(page->signButton()));
    host().advance(0.1);
    // tap_outcome::waitsOver checks that the waiting spinner covers the page's view while the
    // request is held.
    EXPECT_TRUE(tap_outcome::waitsOver(*page->view()));
    ASSERT_TRUE(server().waitForRequests(1));
    EXPECT_EQ(server().requests("GET", shopPath("registr.action")).size(), 1u) << "the second tap sent again";
    ASSERT_TRUE(host().tap(page->topBar()->backButton()));
    host().advance(1);
    EXPECT_NE(navigation()->topViewController(), page);
}

TAMVO_BOTH_IDIOMS(SignPageTest);

}  // namespace

}  // namespace sign_view_test
