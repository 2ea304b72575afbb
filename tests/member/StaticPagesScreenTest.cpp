// The small fixed pages: about, terms, the feature introduction and the
// tablet's recommended apps.

#include <gtest/gtest.h>

#include "MoreTabScreenSupport.h"
#include "base/Settings.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/PageControl.h"
#include "kit/TextView.h"
#include "member/MemberScreens.h"
#include "member/TamvoAboutViewController.h"
#include "member/TamvoFunctionViewController_iPad.h"
#include "member/TamvoRecommendAppCell.h"
#include "member/TamvoRecommendAppCell_iPad.h"
#include "member/TamvoRecommendApp_iPad.h"
#include "member/TamvoServiceViewController.h"
#include "support/ScreenTest.h"
#include "sys/Application.h"
#include "ui/TamvoCommentStarView.h"
#include "ui/TamvoScreens.h"

namespace static_pages_screen_test {

namespace {

// Fixture that shows an empty view controller as the root of the navigation stack, so every pushed
// page sits one step above base_ and a page that goes back can be checked against it.
class StaticPagesScreenTest : public testing_support::ScreenTest {
  protected:
    // The base fixture is set up first, and the member screens are registered before any test
    // creates one by name; base_ then becomes the bottom of the stack.
    void SetUp() override {
        ScreenTest::SetUp();
        registerMemberScreens();
        base_ = std::make_shared<kit::ViewController>();
        show(base_, true);
    }
    bool phone() const { return idiom() == kit::Idiom::Phone; }
    // Creates the named screen with the title "x", pushes it without animation, and runs the host
    // for one second so the page is laid out before a test reads its views.
    std::shared_ptr<kit::ViewController> push(const char* name) {
        auto screen = createScreen(name, "x");
        navigation()->pushViewController(screen, false);
        host().advance(1);
        return screen;
    }
    std::shared_ptr<kit::ViewController> base_;
};

// The settings are set before the screen is created. The label joins the idiom's prefix, "V" and
// the bundle version, so "2.1" reads "iPhone V2.1" or "iPad V2.1". The link's tap is checked
// through the last URL the application recorded, which must be the microblog page from the
// settings.
TEST_P(StaticPagesScreenTest, AboutShowsTheBundleVersionAndOpensTheMicroblog) {
    base::Settings::shared().setFlags(
        {{base::setting::kShopHost, server().url()}, {base::setting::kBundleVersion, "2.1"}});
    auto about = std::dynamic_pointer_cast<TamvoAboutViewController>(
        push(phone() ? "TamvoAboutViewController_iPhone" : "TamvoAboutViewController_iPad"));
    ASSERT_TRUE(about);
    EXPECT_EQ(about->versionLabel().text(), phone() ? "iPhone V2.1" : "iPad V2.1");
    auto* link = host().findByText(TamvoAboutViewController::kLinkTitle);
    ASSERT_TRUE(link);
    ASSERT_TRUE(host().tap(*link));
    EXPECT_EQ(sys::Application::shared().recordedURLs().back(),
              base::Settings::shared().string(base::setting::kMicroblogPage));
}

TEST_P(StaticPagesScreenTest, TermsShowOurTextAndThePhonePageGoesBack) {
    push(phone() ? "TamvoServiceViewController" : "TamvoServiceViewController_iPad");
    auto* terms = host().find<kit::TextView>();
    ASSERT_TRUE(terms);
    EXPECT_EQ(terms->text(), TamvoServiceViewController::termsText());
    // Only the phone's terms page is checked for its 返回 button; on the tablet the test ends after
    // the text.
    if (!phone()) return;
    auto* back = host().findByText("返回");
    ASSERT_TRUE(back);
    ASSERT_TRUE(host().tap(*back));
    host().advance(1);
    EXPECT_EQ(navigation()->topViewController(), base_);
}

TEST_P(StaticPagesScreenTest, TabletFeaturePagesFollowTheSwipeAndTheDotsTurnThem) {
    if (phone()) GTEST_SKIP() << "one long picture on the phone";
    auto feature = std::dynamic_pointer_cast<TamvoFunctionViewController_iPad>(
        createScreen("TamvoFunctionViewController_iPad", "功能介绍"));
    // The feature page is presented modally from base_, so its 返回 is checked by base_ having
    // nothing presented at the end.
    base_->presentViewController(feature, false);
    host().advance(1);
    auto& pages = feature->mainScrollView();
    // Each drag runs from 700 to 100 points right of the current offset, a 600-point swipe to the
    // left, and turns one page. Three of them leave pageIndex and the dots at 3.
    for (int page = 0; page < 3; ++page) {
        host().drag(host::HeadlessHost::screenPoint(pages, {pages.contentOffset().x + 700, 300}),
                    host::HeadlessHost::screenPoint(pages, {pages.contentOffset().x + 100, 300}));
        host().advance(2);
    }
    EXPECT_EQ(feature->pageIndex(), 3);
    EXPECT_EQ(feature->pageControl().currentPage(), 3);
    // A tap on the control's left half goes one dot back.
    const auto control = feature->pageControl().bounds();
    // The point x = 5, half the control's height down, lies in its left half, so the page goes
    // back to 2 and the scroll offset follows to two page widths.
    ASSERT_TRUE(
        host().tapAt(host::HeadlessHost::screenPoint(feature->pageControl(), {5, control.size.height / 2})));
    host().advance(2);
    EXPECT_EQ(feature->pageIndex(), 2);
    EXPECT_EQ(pages.contentOffset().x, 2 * TamvoFunctionViewController_iPad::kPageWidth);
    auto* back = host().findByText("返回");
    ASSERT_TRUE(back);
    ASSERT_TRUE(host().tap(*back));
    host().advance(1);
    EXPECT_FALSE(base_->presentedViewController());
}

TEST_P(StaticPagesScreenTest, TabletRecommendedAppsNumberTheirCardsAndOpenNothing) {
    if (phone()) GTEST_SKIP() << "no phone twin";
    auto apps = std::dynamic_pointer_cast<TamvoRecommendApp_iPad>(push("TamvoRecommendApp_iPad"));
    ASSERT_TRUE(apps);
    EXPECT_EQ(apps->appTableView().numberOfSections(), 3);
    auto cell = std::dynamic_pointer_cast<TamvoRecommendAppCell_iPad>(
        apps->appTableView().cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->rightView().starView().rateNum(), 4);
    // The count of recorded URLs is taken before the tap, so the test can show that the download
    // button opens no URL while lastInstalled becomes 3.
    const auto opened = sys::Application::shared().recordedURLs().size();
    ASSERT_TRUE(host().tap(cell->rightView().downloadBtn()));
    EXPECT_EQ(apps->lastInstalled(), 3);
    EXPECT_EQ(sys::Application::shared().recordedURLs().size(), opened);
}

TAMVO_BOTH_IDIOMS(StaticPagesScreenTest);

}  // namespace

}  // namespace static_pages_screen_test
