/*
 * Tests the cycling banner carousel in a headless window. Banners serves both as the data source
 * and as the delegate: it builds a coloured label for each page and records every page index it is
 * asked for and every click. The fixture places a phone carousel in the window. fill() sets the
 * data source and the page, reloads, settles, and then clears the record, so each check sees only
 * the requests that come afterwards. The tests cover the three-width layout, swipes that wrap at
 * either end, the auto-scroll timer, interruptions part-way through a turn, zero, one or fewer
 * pages, leaving the window, taps, and a screenshot.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WindowTest.h"
#include "host/HeadlessHost.h"
#include "kit/EventDispatcher.h"
#include "kit/Label.h"
#include "kit/PageControl.h"
#include "kit/Window.h"
#include "ui/TamvoCycleScrollView_iPad.h"
#include "ui/TamvoCycleScrollView_iPhone.h"

namespace carousel_test {

namespace {

// This equals the carousel width, so one page of scrolling is kWidth, and the middle of the three
// widths lies at x = kWidth.
constexpr double kWidth = 320;

class Banners : public TamvoCycleScrollViewDatasource, public TamvoCycleScrollViewDelegate {
  public:
    // Tests change this before fill() to try 0, 1, 2 or 3 pages.
    int count = 5;
    std::vector<int> asked;
    std::vector<int> clicked;
    int numberOfPages() override { return count; }
    std::shared_ptr<kit::View> pageAtIndex(int index) override {
        asked.push_back(index);
        auto page = std::make_shared<kit::Label>(gfx::Rect{0, 0, kWidth, 160});
        page->setText("banner " + std::to_string(index));
        page->setTextAlignment(gfx::TextAlignment::center);
        page->setFont(gfx::Font::boldSystem(28));
        page->setTextColor(gfx::Color::white());
        static const gfx::Color colours[] = {
            gfx::Color::rgb255(220, 60, 60), gfx::Color::rgb255(60, 140, 220),
            gfx::Color::rgb255(60, 170, 90), gfx::Color::rgb255(230, 150, 40),
            gfx::Color::rgb255(130, 80, 190)};
        // index % 5 cycles through the five colours; index 7, for example, gets the third colour.
        page->setBackgroundColor(colours[index % 5]);
        return page;
    }
    void didClickPage(TamvoCycleScrollView&, int index) override { clicked.push_back(index); }
};

class CarouselTest : public testing_support::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        banners_ = std::make_shared<Banners>();
        carousel_ = TamvoCycleScrollView::create<TamvoCycleScrollView_iPhone>({0, 64, kWidth, 160});
        window_->addSubview(carousel_);
        host_->settle();
    }
    void TearDown() override {
        carousel_.reset();
        WindowTest::TearDown();
    }
    void fill(int page = 0) {
        carousel_->setDatasource(banners_);
        carousel_->setCurrentPage(page);
        carousel_->reloadData();
        host_->settle();
        // This is cleared after settling, so the initial load does not count in later checks of
        // asked.
        banners_->asked.clear();
    }
    std::vector<std::string> shownPages() const {
        std::vector<std::string> texts;
        // The three views laid out in the strip, in the order previous, current, next.
        for (const auto& view : carousel_->curViews()) texts.push_back(view->displayedText());
        return texts;
    }
    void expectShowing(int page) {
        EXPECT_EQ(carousel_->currentPage(), page);
        EXPECT_EQ(carousel_->pageControl()->currentPage(), page);
        // Once a turn settles, the strip is back on its middle width; only the current page
        // changes.
        EXPECT_EQ(carousel_->scrollView()->contentOffset().x, kWidth);
    }

    std::shared_ptr<Banners> banners_;
    std::shared_ptr<TamvoCycleScrollView> carousel_;
};

TEST_F(CarouselTest, SetsUpThreeWidthsOnTheMiddlePage) {
    fill();
    const auto& scroll = *carousel_->scrollView();
    // Three widths: 960 by 160 for a carousel 320 wide.
    EXPECT_EQ(scroll.contentSize(), (gfx::Size{3 * kWidth, 160}));
    EXPECT_TRUE(scroll.isPagingEnabled());
    EXPECT_FALSE(scroll.showsHorizontalScrollIndicator());
    // The page control is 30 tall along the bottom of the 160-tall carousel: y = 160 - 30 = 130.
    EXPECT_EQ(carousel_->pageControl()->frame(), (gfx::Rect{0, 130, kWidth, 30}));
    EXPECT_FALSE(carousel_->pageControl()->isUserInteractionEnabled());
    EXPECT_EQ(carousel_->pageControl()->numberOfPages(), 5);
    // From page 0, the previous page wraps round to the last page, 4.
    EXPECT_EQ(shownPages(), (std::vector<std::string>{"banner 4", "banner 0", "banner 1"}));
    EXPECT_EQ(carousel_->autoScrollTimeInterval(), 2.0);
    expectShowing(0);

    auto tablet = TamvoCycleScrollView::create<TamvoCycleScrollView_iPad>({0, 0, 600, 200});
    EXPECT_EQ(tablet->scrollView()->cornerRadius(), 10);
    // The tablet carousel also starts on its middle width, here 600.
    EXPECT_EQ(tablet->scrollView()->contentOffset().x, 600);
}

struct SwipeCase {
    const char* name;
    int from;
    kit::SwipeDirection direction;
    int shows;
    // The pages requested after the swipe, as previous, current and next of the page now shown.
    std::vector<int> asked;
};

class CarouselSwipeTest : public CarouselTest, public testing::WithParamInterface<SwipeCase> {};

TEST_P(CarouselSwipeTest, SwipeTurnsOnePageAndWraps) {
    fill(GetParam().from);
    ASSERT_TRUE(host_->swipe(*carousel_, GetParam().direction, 200));
    advance(2);
    expectShowing(GetParam().shows);
    EXPECT_EQ(banners_->asked, GetParam().asked);
}

// From page 4, a left swipe wraps to 0 and asks for 4, 0, 1; from page 0, a right swipe wraps to 4
// and asks for 3, 4, 0.
INSTANTIATE_TEST_SUITE_P(Pages, CarouselSwipeTest,
                         testing::Values(SwipeCase{"LastToFirst", 4, kit::SwipeLeft, 0, {4, 0, 1}},
                                         SwipeCase{"FirstBackToLast", 0, kit::SwipeRight, 4, {3, 4, 0}},
                                         SwipeCase{"MiddleForward", 2, kit::SwipeLeft, 3, {2, 3, 4}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarouselTest, TimerTurnsPagesUntilSwitchedOff) {
    fill();
    carousel_->setAutoScrollTimeInterval(6.0);
    carousel_->setEnableAutoScroll(true);
    // A second enable must still leave one timer; two timers would turn the pages twice per
    // interval.
    carousel_->setEnableAutoScroll(true);  // still one timer
    // 5.9 s falls short of the 6 s interval; the extra 0.5 s passes it and lets the turn finish.
    advance(5.9);
    expectShowing(0);
    advance(0.5);
    expectShowing(1);
    advance(6);
    expectShowing(2);

    carousel_->setEnableAutoScroll(false);
    EXPECT_FALSE(carousel_->isAutoScrollTimerRunning());
    // Thirty seconds, five intervals, pass with no turn once the timer is off.
    advance(30);
    expectShowing(2);
}

// Whatever meets the strip while the timer turns a page (a touch that
// lands and lifts, one the system cancels, a finger that scrolls the page
// around it, new pages), it comes to rest on a page long before the next
// turn, never between two.
TEST_F(CarouselTest, ATurnMetMidWayStillEndsOnAPage) {
    const auto centre = host::HeadlessHost::screenCenter(*carousel_);
    auto& events = kit::EventDispatcher::shared();
    // Each case takes a touch id one above the last, so no two cases in the loop share an id.
    int touch = 100;
    struct Case {
        const char* name;
        std::function<void()> meet;
    };
    const Case cases[] = {
        {"a tap", [&] { host_->tapAt(centre); }},
        {"a touch cancelled",
         [&] {
             events.touchesBegan({{++touch, centre}});
             advance(0.2);
             events.touchesCancelled({{touch, centre}});
         }},
        {"a finger held, then lifted",
         [&] {
             events.touchesBegan({{++touch, centre}});
             const double held = carousel_->scrollView()->contentOffset().x;
             advance(3);
             // Three seconds of clock must not move the page while the finger stays down.
             EXPECT_EQ(carousel_->scrollView()->contentOffset().x, held) << "the finger holds it";
             events.touchesEnded({{touch, centre}});
         }},
        {"a finger scrolling what lies around it",
         [&] {
             // An 80-point drag downwards, across the horizontal strip.
             host_->drag(centre, {centre.x, centre.y + 80});
         }},
        {"new pages", [&] { carousel_->reloadData(); }},
    };
    carousel_->setAutoScrollTimeInterval(6.0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill();
        carousel_->setEnableAutoScroll(true);
        // At 6.1 s the turn has begun but not ended; the next line checks this by x lying strictly
        // between one and two widths.
        advance(6.1);
        const double x = carousel_->scrollView()->contentOffset().x;
        ASSERT_TRUE(x > kWidth && x < 2 * kWidth) << "mid-turn, at " << x;
        c.meet();
        advance(1);
        const double rest = carousel_->scrollView()->contentOffset().x;
        // The resting offset must be a whole number of widths: 320 or 640 passes, 480 fails.
        EXPECT_EQ(std::fmod(rest, kWidth), 0) << "rests at " << rest;
        expectShowing(carousel_->currentPage());
        // The timer is switched off so the next case starts stopped; fill() then reloads page 0.
        carousel_->setEnableAutoScroll(false);
    }
}

TEST_F(CarouselTest, OnePageShowsItThriceAndTicksOnIt) {
    banners_->count = 1;
    fill();
    // With one page, the previous and next pages are the same page, so it appears three times.
    EXPECT_EQ(shownPages(), (std::vector<std::string>(3, "banner 0")));
    carousel_->setEnableAutoScroll(true);
    advance(2.5);
    expectShowing(0);
    // The tick past the default 2 s interval rebuilds all three views, asking for page 0 three
    // times.
    EXPECT_EQ(banners_->asked, (std::vector<int>{0, 0, 0}));
}

TEST_F(CarouselTest, NoPagesLeaveItEmptyAndTheTimerIdle) {
    banners_->count = 0;
    fill();
    EXPECT_TRUE(carousel_->curViews().empty());
    EXPECT_EQ(carousel_->pageControl()->numberOfPages(), 0);
    carousel_->setEnableAutoScroll(true);
    advance(10);
    EXPECT_TRUE(banners_->asked.empty());
    // Ten seconds, five default intervals, bring no request, and the offset stays at the middle
    // width.
    EXPECT_EQ(carousel_->scrollView()->contentOffset().x, kWidth);
}

TEST_F(CarouselTest, ReloadWithFewerPagesAsksOnlyForPagesThatExist) {
    fill(4);
    banners_->count = 2;
    carousel_->reloadData();
    host_->settle();
    // Starting from page 4 with two pages left, no request may reach index 2 or above; the page
    // falls back to 0.
    for (int index : banners_->asked) EXPECT_LT(index, 2);
    expectShowing(0);
    EXPECT_EQ(carousel_->pageControl()->numberOfPages(), 2);
}

TEST_F(CarouselTest, TimerStopsWhenTheCarouselLeavesItsWindow) {
    fill();
    carousel_->setEnableAutoScroll(true);
    carousel_->removeFromSuperview();
    EXPECT_FALSE(carousel_->isAutoScrollTimerRunning());
    advance(10);
    EXPECT_TRUE(banners_->asked.empty());

    window_->addSubview(carousel_);
    // Rejoining a window restarts the timer; 2.5 s then turns the carousel to page 1.
    EXPECT_TRUE(carousel_->isAutoScrollTimerRunning());
    advance(2.5);
    EXPECT_EQ(carousel_->currentPage(), 1);

    // A screen that goes away takes its carousel with it, running timer or not.
    std::weak_ptr<TamvoCycleScrollView> gone = carousel_;
    carousel_->removeFromSuperview();
    carousel_.reset();
    advance(5);
    // Once the fixture drops its reference, the weak pointer must expire even though the timer was
    // running.
    EXPECT_TRUE(gone.expired());
}

TEST_F(CarouselTest, TapReportsTheCurrentPageOnlyToADelegateThatListens) {
    fill(3);
    ASSERT_TRUE(host_->tap(*carousel_));
    // With no delegate set, the tap is reported to nobody.
    EXPECT_TRUE(banners_->clicked.empty());

    carousel_->setDelegate(banners_);
    ASSERT_TRUE(host_->tap(*carousel_));
    EXPECT_EQ(banners_->clicked, (std::vector<int>{3}));
}

// Three banners, for people to look at; kept when $TAMVO_SCREENSHOT_DIR is set.
TEST_F(CarouselTest, RendersThreeBanners) {
    banners_->count = 3;
    fill(1);
    ASSERT_TRUE(keepScreenshot("carousel-three-banners.png"));
    // From page 1 of three banners, the neighbours are 0 and 2, so nothing wraps.
    EXPECT_EQ(shownPages(), (std::vector<std::string>{"banner 0", "banner 1", "banner 2"}));
}

}  // namespace

}  // namespace carousel_test
