/*
 * Tests the launch guide, a shared window of pictures to page through, shown over the application
 * window in a headless host. SetUp and TearDown reset the shared guide views, and SetUp places a
 * tappable view in the application window; its tap count shows whether touches get past the guide.
 * The tests check picture names by screen height, paging and closing, which pages are drawn,
 * showing the guide twice, the tablet variant, and a screenshot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "WindowTest.h"
#include "base/UserDefaults.h"
#include "host/HeadlessHost.h"
#include "kit/ImageView.h"
#include "kit/PageControl.h"
#include "kit/TapGestureRecognizer.h"
#include "kit/Window.h"
#include "ui/TamvoLaunchGuideVC.h"
#include "ui/TamvoLaunchGuide_iPad.h"

namespace guide_test {

namespace {

class GuideTest : public testing_support::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The shared view is reset so that a guide left over from another test is not reused.
        TamvoLaunchGuideVC::resetSharedView();
        // Something a person can tap in the application's own window.
        button_ = std::make_shared<kit::View>(gfx::Rect{100, 200, 120, 60});
        auto tap = std::make_shared<kit::TapGestureRecognizer>();
        // Counts taps that reach the application window through this view.
        tap->addAction([this](kit::GestureRecognizer&) { ++taps_; });
        button_->addGestureRecognizer(tap);
        window_->addSubview(button_);
        host_->settle();
    }
    void TearDown() override {
        TamvoLaunchGuideVC::resetSharedView();
        TamvoLaunchGuide_iPad::resetSharedView();
        button_.reset();
        WindowTest::TearDown();
    }
    TamvoLaunchGuideVC& guide() { return *TamvoLaunchGuideVC::sharedView(); }
    void swipe(kit::SwipeDirection direction) {
        ASSERT_TRUE(host_->swipe(*guide().guideScrollView(), direction, 200));
        // Two seconds let the page animation settle on the manual clock.
        advance(2);
    }
    int pictures() const {
        auto& scroll = *TamvoLaunchGuideVC::sharedView()->guideScrollView();
        // Only image views among the scroll view's subviews are counted.
        return int(std::count_if(scroll.subviews().begin(), scroll.subviews().end(),
                                 [](const auto& view) { return dynamic_cast<kit::ImageView*>(view.get()); }));
    }

    std::shared_ptr<kit::View> button_;
    int taps_ = 0;
};

TEST_F(GuideTest, PicturesFollowTheScreenHeight) {
    const struct {
        double height;
        int page;
        const char* name;
    } cases[] = {{480, 1, "VYRK_iPhone4_guide_1.png"},
                 {499, 5, "VYRK_iPhone4_guide_5.png"},
                 {500, 2, "VYRK_iPhone5_guide_2.png"},
                 {568, 5, "VYRK_iPhone5_guide_5.png"}};
    for (const auto& c : cases)
        EXPECT_EQ(TamvoLaunchGuideVC::pictureName(c.height, c.page), c.name) << c.height;
}

TEST_F(GuideTest, PagingThroughNeverClosesOnlyADragBeyondTheLastPictureDoes) {
    ASSERT_TRUE(TamvoLaunchGuide::isNeeded());
    TamvoLaunchGuideVC::showGuideView();
    host_->settle();
    auto window = guide().guideWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_EQ(pictures(), TamvoLaunchGuide::kPageCount);
    // Five pages, each 320 wide: 1600 in all.
    EXPECT_EQ(guide().guideScrollView()->contentSize().width, 320 * 5);
    // The guide's window takes the tap, so the button beneath it is not reached.
    EXPECT_FALSE(host_->tap(*button_));

    for (int page = 1; page <= 4; ++page) {
        swipe(kit::SwipeLeft);
        // Page indices start at 0, so four left swipes reach the last page, 4.
        EXPECT_EQ(guide().pageControl()->currentPage(), page);
    }
    swipe(kit::SwipeRight);
    swipe(kit::SwipeLeft);
    // Going back one page and forward again ends on the last page without closing the guide.
    EXPECT_EQ(guide().pageControl()->currentPage(), 4);
    EXPECT_TRUE(guide().guideWindow());
    EXPECT_TRUE(TamvoLaunchGuide::isNeeded());

    // Beyond the last picture: the bounce back closes the guide for good.
    swipe(kit::SwipeLeft);
    EXPECT_FALSE(guide().guideWindow());
    EXPECT_TRUE(window->isHidden());
    EXPECT_TRUE(window_->isKeyWindow());
    // Closing stores this flag, and that is why isNeeded turns false.
    EXPECT_TRUE(base::UserDefaults::standard().boolValue("MainGuideStarted"));
    EXPECT_FALSE(TamvoLaunchGuide::isNeeded());
    EXPECT_TRUE(host_->tap(*button_));
    // The application window is the key window again, and exactly one tap reaches the button.
    EXPECT_EQ(taps_, 1);
}

// Only the shown page is drawn for the first frame; its neighbours are drawn
// once the pictures move, and pages a page or more away are let go.
TEST_F(GuideTest, PagesAreDrawnOnlyNearTheShownOne) {
    TamvoLaunchGuideVC::showGuideView();
    host_->settle();
    const auto drawn = [this] {
        std::string marks;
        for (int page = 1; page <= TamvoLaunchGuide::kPageCount; ++page)
            marks += guide().isPageDrawn(page) ? 'x' : '.';
        return marks;
    };
    // x marks a drawn page, counted from 1: the first frame draws page 1 alone, and one swipe adds
    // its neighbours.
    EXPECT_EQ(drawn(), "x....");
    swipe(kit::SwipeLeft);
    EXPECT_EQ(drawn(), "xxx..");
    swipe(kit::SwipeLeft);
    swipe(kit::SwipeLeft);
    EXPECT_EQ(guide().pageControl()->currentPage(), 3);
    // On page index 3, the fourth picture, only pictures 3 to 5 remain drawn.
    EXPECT_EQ(drawn(), "..xxx");
    swipe(kit::SwipeRight);
    // After a swipe back to index 2, pictures 2 to 4 are drawn.
    EXPECT_EQ(drawn(), ".xxx.");
}

TEST_F(GuideTest, ShowingAgainWhileOpenKeepsOneGuide) {
    TamvoLaunchGuideVC::showGuideView();
    host_->settle();
    swipe(kit::SwipeLeft);
    auto window = guide().guideWindow();
    TamvoLaunchGuideVC::showGuideView();
    host_->settle();
    EXPECT_EQ(guide().guideWindow(), window);
    const auto windows = kit::Window::windows();
    EXPECT_EQ(std::count(windows.begin(), windows.end(), window), 1);
    // Showing the guide again keeps one window, listed once, still holding five pictures rather
    // than ten.
    EXPECT_EQ(pictures(), TamvoLaunchGuide::kPageCount);
    EXPECT_TRUE(window->isKeyWindow());
}

TEST_F(GuideTest, TabletGuideUsesItsPicturesAndTurnsEveryWay) {
    host_.reset();
    // The phone host is replaced by a tablet host before the tablet guide is shown.
    host_ = std::make_unique<host::HeadlessHost>(kit::Idiom::Tablet);
    TamvoLaunchGuide_iPad::showGuideView();
    host_->settle();
    auto& tablet = *TamvoLaunchGuide_iPad::sharedView();
    const auto& pages = tablet.guideScrollView()->subviews();
    auto first = std::find_if(pages.begin(), pages.end(),
                              [](const auto& view) { return dynamic_cast<kit::ImageView*>(view.get()); });
    ASSERT_NE(first, pages.end());
    // The first picture fills the whole screen.
    EXPECT_EQ((*first)->frame().size, kit::Screen::main().bounds().size);
    for (auto orientation :
         {kit::InterfaceOrientation::Portrait, kit::InterfaceOrientation::LandscapeLeft,
          kit::InterfaceOrientation::LandscapeRight, kit::InterfaceOrientation::PortraitUpsideDown})
        EXPECT_TRUE(tablet.shouldAutorotateToInterfaceOrientation(orientation));
}

// The first guide page, for people to look at; kept when $TAMVO_SCREENSHOT_DIR is set.
TEST_F(GuideTest, RendersAGuidePage) {
    TamvoLaunchGuideVC::showGuideView();
    host_->settle();
    swipe(kit::SwipeLeft);
    ASSERT_TRUE(keepScreenshot("guide-page.png"));
    // After one left swipe the screenshot shows page index 1.
    EXPECT_EQ(guide().pageControl()->currentPage(), 1);
}

}  // namespace

}  // namespace guide_test
