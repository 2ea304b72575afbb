/*
 * Tests scroll view behaviour driven by synthetic touches, wheel input and a steppable clock on a
 * headless host. The fixture puts a 320 by 548 scroll view with 2000 points of content height on a
 * key window. Helpers send one finger's began, moved and ended events through the shared event
 * dispatcher, advancing the clock between moves so speed follows from distance over seconds. A
 * recording delegate logs each callback tagged with the tracking, dragging and decelerating flags
 * at that moment, plus every offset did-scroll reports. The tests compare those logs and the final
 * offsets with expected values for drags, flicks, bounces, paging and programmatic scrolling.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/HeadlessHost.h"
#include "kit/EventDispatcher.h"
#include "kit/ScrollView.h"
#include "kit/Window.h"
#include "support/TestFixture.h"

namespace scroll_view_test {

namespace {

using gfx::Point;
using gfx::Rect;
using kit::ScrollView;

// "TDd": tracking, dragging, decelerating, as the delegate saw them.
std::string flags(const ScrollView& s) {
    // A flag that is off shows as '-', so '-D-' means dragging only.
    return std::string(s.isTracking() ? "T" : "-") + (s.isDragging() ? "D" : "-") +
           (s.isDecelerating() ? "d" : "-");
}

// Appends one string per callback, the name plus the flags, so order and state are checked
// together; onScroll lets a test act on the scroll view from inside did-scroll.
class Recorder : public kit::ScrollViewDelegate {
  public:
    std::vector<std::string> events;
    std::vector<Point> offsets;
    // Keeps the offset at the last did-end-dragging, which the event strings do not carry.
    Point endDragOffset;
    std::function<void(ScrollView&)> onScroll;

    void scrollViewDidScroll(ScrollView& s) override {
        add("scroll", s);
        offsets.push_back(s.contentOffset());
        if (onScroll) onScroll(s);
    }
    void scrollViewWillBeginDragging(ScrollView& s) override { add("willBeginDragging", s); }
    // Logs only, leaving the proposed target offset untouched.
    void scrollViewWillEndDragging(ScrollView& s, Point, Point&) override { add("willEndDragging", s); }
    void scrollViewDidEndDragging(ScrollView& s, bool decelerate) override {
        add(decelerate ? "didEndDragging(decelerate)" : "didEndDragging", s);
        endDragOffset = s.contentOffset();
    }
    void scrollViewWillBeginDecelerating(ScrollView& s) override { add("willBeginDecelerating", s); }
    void scrollViewDidEndDecelerating(ScrollView& s) override { add("didEndDecelerating", s); }
    void scrollViewDidEndScrollingAnimation(ScrollView& s) override { add("didEndScrollingAnimation", s); }
    void scrollViewDidScrollToTop(ScrollView& s) override { add("didScrollToTop", s); }

    // Repeated did-scroll events count once.
    std::vector<std::string> condensed() const {
        std::vector<std::string> out;
        for (auto& e : events) {
            // Only adjacent repeats collapse, and the flags are part of each string, so 'scroll
            // TD-' followed by 'scroll --d' stays as two entries.
            if (out.empty() || out.back() != e) out.push_back(e);
        }
        return out;
    }
    // Leaves endDragOffset and onScroll as they are.
    void clear() {
        events.clear();
        offsets.clear();
    }

  private:
    void add(const std::string& name, ScrollView& s) { events.push_back(name + " " + flags(s)); }
};

class ScrollViewTest : public testing_support::TamvoTest {
  protected:
    void SetUp() override {
        TamvoTest::SetUp();
        host = std::make_unique<host::HeadlessHost>();
        window = std::make_shared<kit::Window>();
        scroll = std::make_shared<ScrollView>(Rect{0, 20, 320, 548});
        scroll->setContentSize({320, 2000});
        recorder = std::make_shared<Recorder>();
        scroll->setDelegate(recorder);
        window->addSubview(scroll);
        window->makeKeyAndVisible();
        host->settle();
    }
    void TearDown() override {
        scroll.reset();
        window.reset();
        host.reset();
        TamvoTest::TearDown();
    }

    // One finger, moved in even steps; holding still is advancing the clock.
    void down(Point p) {
        // touchId is bumped before use, so each down starts a new touch and the first is 101;
        // moveBy and up reuse it.
        finger = p;
        kit::EventDispatcher::shared().touchesBegan({{++touchId, p}});
        host->settle();
    }
    // Sends steps equal parts of d, each after seconds/steps of clock time; e.g. d.y -100 over 0.1
    // s in 5 steps sends -20 every 0.02 s, 1000 points per second. Positions come from start
    // rather than adding up, so the last step lands exactly on start + d.
    void moveBy(Point d, double seconds, int steps = 5) {
        const Point start = finger;
        for (int i = 1; i <= steps; ++i) {
            host->advance(seconds / steps);
            finger = {start.x + d.x * i / steps, start.y + d.y * i / steps};
            kit::EventDispatcher::shared().touchesMoved({{touchId, finger}});
        }
    }
    void up() {
        kit::EventDispatcher::shared().touchesEnded({{touchId, finger}});
        host->settle();
    }
    // holdBeforeLift advances the clock with the finger down and unmoved, so the lift comes after
    // a pause.
    void stroke(Point from, Point d, double seconds, double holdBeforeLift = 0) {
        down(from);
        moveBy(d, seconds);
        if (holdBeforeLift > 0) host->advance(holdBeforeLift);
        up();
    }

    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<ScrollView> scroll;
    std::shared_ptr<Recorder> recorder;
    Point finger;
    int touchId = 100;
};

TEST_F(ScrollViewTest, PullingPastTheTopEndsDraggingThereThenBouncesBack) {
    host->drag({160, 200}, {160, 400}, 0.3, 10);
    // The pan takes over after the first 20-point step; 180 more points pull half as far.
    EXPECT_NEAR(recorder->endDragOffset.y, -90, 1e-9);
    // Past -65, the threshold the pull-to-refresh test below uses.
    EXPECT_LT(recorder->endDragOffset.y, -65);
    host->advance(2);
    // Tracking is already off at will-end-dragging, dragging stays on through did-end-dragging,
    // and only decelerating is on while it springs back; decelerate is reported true even though
    // the return is a bounce.
    const std::vector<std::string> expected = {
        "willBeginDragging TD-",     "scroll TD-", "willEndDragging -D-",    "didEndDragging(decelerate) -D-",
        "willBeginDecelerating --d", "scroll --d", "didEndDecelerating ---",
    };
    EXPECT_EQ(recorder->condensed(), expected);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
    // Back down without passing the top.
    for (auto& o : recorder->offsets) EXPECT_LE(o.y, 0);
}

TEST_F(ScrollViewTest, APullToRefreshHeaderHoldsTheContentWhileLoading) {
    // As a list's pull-down header does: past 65 points at release it insets
    // the top to stay in view, and closes the inset when loading is done.
    bool loading = false;
    struct Header : Recorder {
        bool* loading = nullptr;
        void scrollViewDidEndDragging(ScrollView& s, bool decelerate) override {
            Recorder::scrollViewDidEndDragging(s, decelerate);
            // Returns when already loading or pulled less than 65 points, i.e. offset above -65;
            // this drag ends at -90, as in the first test, so it starts loading.
            if (*loading || s.contentOffset().y > -65) return;
            *loading = true;
            // The inset is animated from inside the callback, and the bounce is expected to settle
            // at -60, the top of the inset content.
            kit::View::animate(0.2, [&s] { s.setContentInset({60, 0, 0, 0}); });
        }
    };
    auto header = std::make_shared<Header>();
    header->loading = &loading;
    scroll->setDelegate(header);
    host->drag({160, 200}, {160, 400}, 0.3, 10);
    host->advance(2);
    EXPECT_TRUE(loading);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, -60}));
    EXPECT_EQ(header->condensed().back(), "didEndDecelerating ---");

    // Pulled again while loading: it springs back to the header, not past it.
    host->drag({160, 200}, {160, 400}, 0.3, 10);
    host->advance(2);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, -60}));

    // The offset is checked without advancing the clock, so it must already be 0 once the
    // animation block returns.
    kit::View::animate(0.3, [&] { scroll->setContentInset({}); });
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));

    // A short pull is no refresh: it just springs back.
    loading = false;
    // By the rule in the first test, 100 points in 5 steps of 20 pull only to about -40, short of
    // -65.
    host->drag({160, 200}, {160, 300}, 0.3, 5);
    host->advance(2);
    EXPECT_FALSE(loading);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
}

TEST_F(ScrollViewTest, ReleasedContentDeceleratesBouncesOrRests) {
    // The largest offset, 2000 - 548 = 1452.
    const double bottom = 2000 - 548;
    struct Case {
        const char* name;
        double start;
        Point move;
        double seconds;
        double hold;
        double minEnd, maxEnd;
        bool decelerates;
        bool overshoots;
    };
    // An upward stroke raises the offset; after the 20 points before the pan takes over, 100
    // points from 500 rest at 580, and from 1300 a flick reaches about 1380 and glides past 1452
    // before bouncing back.
    const Case cases[] = {
        {"a flick in the middle glides on", 500, {0, -100}, 0.1, 0, 1000, 1200, true, false},
        {"a flick near the end bounces back to it", 1300, {0, -100}, 0.1, 0, bottom, bottom, true, true},
        {"a drag held still before lifting rests", 500, {0, -100}, 0.5, 0.3, 580, 580, false, false},
        {"a drag held still past the top still bounces back", 0, {0, 100}, 0.5, 0.3, 0, 0, true, false},
    };
    for (const auto& c : cases) {
        scroll->setContentOffset({0, c.start});
        // A second passes after each set so motion left from the previous case has ended before
        // the log is cleared.
        host->advance(1);
        recorder->clear();
        stroke({160, 300}, c.move, c.seconds, c.hold);
        // Kept only for the failure message.
        const Point released = scroll->contentOffset();
        host->advance(5);
        const auto events = recorder->condensed();
        EXPECT_GE(scroll->contentOffset().y, c.minEnd) << c.name;
        EXPECT_LE(scroll->contentOffset().y, c.maxEnd) << c.name;
        ASSERT_FALSE(events.empty()) << c.name;
        // A drag that rests ends on did-end-dragging, with no deceleration events after it.
        EXPECT_EQ(events.back(), c.decelerates ? "didEndDecelerating ---" : "didEndDragging -D-") << c.name;
        EXPECT_FALSE(scroll->isDecelerating() || scroll->isDragging() || scroll->isTracking()) << c.name;
        // furthest starts at 0 and tracks only y, so overshoot is judged only against the bottom;
        // the top-bounce case expects false.
        double furthest = 0;
        for (auto& o : recorder->offsets) furthest = std::max(furthest, o.y);
        EXPECT_EQ(furthest > bottom, c.overshoots) << c.name << " released at " << released.y;
    }
}

// A flick at speed toward an end bounces past it by a quarter of the view at
// most, so at every frame most of the view still shows content, and comes
// back to rest at the end.
TEST_F(ScrollViewTest, AFastFlickAtAnEndBouncesWithinTheViewAndComesBackToTheEnd) {
    const gfx::Size view = scroll->bounds().size;
    struct Case {
        const char* name;
        gfx::Size content;
        Point start;
        Point move;
        Point end;
    };
    // Each case starts 600 points short of the end it flicks toward; the 2000 by 548 content lets
    // only x scroll.
    const Case cases[] = {
        {"up at the bottom", {320, 2000}, {0, 2000 - 548 - 600}, {0, -500}, {0, 2000 - 548}},
        {"down at the top", {320, 2000}, {0, 600}, {0, 500}, {0, 0}},
        {"left at the right end", {2000, 548}, {2000 - 320 - 600, 0}, {-250, 0}, {2000 - 320, 0}},
    };
    for (const auto& c : cases) {
        scroll->setContentSize(c.content);
        scroll->setContentOffset(c.start);
        host->advance(1);
        recorder->clear();
        // Centres the stroke on (160, 300); e.g. a move of y -500 starts at 550 and ends at 50.
        const Point from{160 - c.move.x / 2, 300 - c.move.y / 2};
        down(from);
        // Covering the move in 0.025 s is 20000 points per second vertically and 10000
        // horizontally, far faster than the other tests' flicks.
        moveBy(c.move, 0.025);
        up();
        double farthest = 0;
        // Steps at 60 frames per second for at most 180 frames, three seconds; frame 0 always
        // runs, and the loop stops as soon as deceleration does.
        for (int frame = 0; frame < 180 && (scroll->isDecelerating() || frame == 0); ++frame) {
            const gfx::Rect seen = scroll->bounds();
            const gfx::Rect content{{0, 0}, c.content};
            // How far the visible bounds reach beyond the content on any side, 0 when inside it.
            const double past = std::max({-seen.minX(), -seen.minY(), seen.maxX() - content.maxX(),
                                          seen.maxY() - content.maxY(), 0.0});
            farthest = std::max(farthest, past);
            EXPECT_TRUE(seen.intersects(content)) << c.name << " at frame " << frame;
            host->advance(1.0 / 60);
        }
        // The limit follows the flick's axis: 548 / 4 = 137 points vertically, 320 / 4 = 80
        // horizontally.
        const double extent = c.move.x != 0 ? view.width : view.height;
        EXPECT_GT(farthest, 20) << c.name << ": it still bounces";
        EXPECT_LE(farthest, extent / 4 + 1e-6) << c.name;
        host->advance(2);
        EXPECT_EQ(scroll->contentOffset(), c.end) << c.name;
        EXPECT_FALSE(scroll->isDecelerating()) << c.name;
        EXPECT_EQ(recorder->condensed().back(), "didEndDecelerating ---") << c.name;
    }
}

TEST_F(ScrollViewTest, ATouchStopsDecelerationAndEndsDraggingWhileStillDecelerating) {
    scroll->setContentOffset({0, 500});
    stroke({160, 300}, {0, -100}, 0.1);
    // Catches the glide started by the 100-point flick, 0.2 s in.
    host->advance(0.2);
    ASSERT_TRUE(scroll->isDecelerating());
    recorder->clear();

    down({160, 300});
    // A touch during the glide freezes the offset, and half a second later it must not have moved.
    const Point stopped = scroll->contentOffset();
    host->advance(0.5);
    EXPECT_EQ(scroll->contentOffset(), stopped);
    EXPECT_TRUE(scroll->isTracking());
    up();
    host->advance(1);
    // A single event: no did-scroll, since nothing moved, and '-Dd' shows decelerating still on as
    // dragging ends, with no did-end-decelerating logged after it.
    EXPECT_EQ(recorder->condensed(), std::vector<std::string>{"didEndDragging -Dd"});
    EXPECT_FALSE(scroll->isDecelerating() || scroll->isDragging() || scroll->isTracking());
}

TEST_F(ScrollViewTest, PagingSnapsToAPageAndReportsTheEndOfDeceleration) {
    scroll->setFrame({0, 20, 320, 300});
    // Three pages of 320 points each.
    scroll->setContentSize({960, 300});
    scroll->setPagingEnabled(true);
    struct Case {
        const char* name;
        int fromPage;
        double dx;
        double seconds;
        double hold;
        int toPage;
    };
    // Negative dx moves to the next page; held strokes turn it only past half a page, while quick
    // flicks turn it on speed.
    const Case cases[] = {
        {"under half a page held still goes back", 0, -100, 0.5, 0.2, 0},
        {"over half a page held still goes on", 0, -200, 0.5, 0.2, 1},
        {"a short quick flick turns the page", 1, -60, 0.05, 0, 2},
        {"a flick back turns back", 2, 60, 0.05, 0, 1},
        {"past the first page bounces back", 0, 100, 0.3, 0, 0},
        {"past the last page bounces back", 2, -100, 0.3, 0, 2},
    };
    for (const auto& c : cases) {
        scroll->setContentOffset({c.fromPage * 320.0, 0});
        host->advance(1);
        recorder->clear();
        stroke({160, 150}, {c.dx, 0}, c.seconds, c.hold);
        host->advance(2);
        EXPECT_EQ(scroll->contentOffset(), (Point{c.toPage * 320.0, 0})) << c.name;
        const auto events = recorder->condensed();
        ASSERT_FALSE(events.empty()) << c.name;
        EXPECT_EQ(events.back(), "didEndDecelerating ---") << c.name;
        // Every case, held drags included, must report will-begin-decelerating, so each snap to a
        // page is reported as a deceleration.
        EXPECT_NE(std::find(events.begin(), events.end(), "willBeginDecelerating --d"), events.end())
            << c.name;
    }
}

TEST_F(ScrollViewTest, ContentMovedFromDidScrollCarriesTheGlideAlong) {
    // A three-page strip that recentres itself: reaching the third page puts the middle one back.
    scroll->setFrame({0, 20, 320, 300});
    scroll->setContentSize({960, 300});
    scroll->setPagingEnabled(true);
    scroll->setContentOffset({320, 0});
    int recentred = 0;
    // At x 640, the third page, did-scroll pulls the offset back 320; the glide is expected to
    // carry on from the moved offset and end on 320.
    recorder->onScroll = [&](ScrollView& s) {
        if (s.contentOffset().x >= 640) {
            ++recentred;
            s.setContentOffset({s.contentOffset().x - 320, 0});
        }
    };
    // A 200-point held drag from page two goes over half a page, so it snaps toward 640.
    stroke({200, 150}, {-200, 0}, 0.5, 0.2);
    host->advance(2);
    EXPECT_EQ(recentred, 1);
    EXPECT_EQ(scroll->contentOffset(), (Point{320, 0}));
    EXPECT_EQ(recorder->condensed().back(), "didEndDecelerating ---");
}

TEST_F(ScrollViewTest, AnimatedOffsetChangesStepOnTheClock) {
    scroll->setContentOffset({0, 300}, true);
    // The animated set leaves the offset at 0 until the clock moves.
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
    host->advance(1);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 300}));
    EXPECT_EQ(recorder->condensed(),
              (std::vector<std::string>{"scroll ---", "didEndScrollingAnimation ---"}));
    // More than five did-scroll offsets, each strictly past the last, show the animation stepping
    // frame by frame without going back.
    ASSERT_GT(recorder->offsets.size(), 5u);
    for (size_t i = 1; i < recorder->offsets.size(); ++i)
        EXPECT_GT(recorder->offsets[i].y, recorder->offsets[i - 1].y);

    struct Case {
        const char* name;
        Rect rect;
        double expected;
    };
    // From 300 the view shows 300 to 848: a rect inside stays put, one at 1000 to 1100 brings 1100
    // to the bottom edge at 1100 - 548 = 552, one above brings 50 to the top, and one past the end
    // stops at 1452.
    const Case cases[] = {
        {"already shown", {0, 400, 320, 100}, 300},
        {"below: its bottom comes to the bottom edge", {0, 1000, 320, 100}, 1100 - 548},
        {"above: its top comes to the top edge", {0, 50, 320, 100}, 50},
        {"past the end: no further than the end", {0, 1990, 320, 100}, 2000 - 548},
    };
    for (const auto& c : cases) {
        scroll->setContentOffset({0, 300});
        // Not animated, so the offset is checked at once.
        scroll->scrollRectToVisible(c.rect, false);
        EXPECT_EQ(scroll->contentOffset().y, c.expected) << c.name;
    }
}

TEST_F(ScrollViewTest, WheelScrollsWithinTheContentOrPassesOn) {
    struct Case {
        const char* name;
        gfx::Size content;
        Point start, delta;
        bool handled;
        Point expected;
    };
    // 40 from 1440 would be 1480, held at the maximum 1452; sideways on 320-wide content and
    // content shorter than the view cannot scroll, so the wheel is reported unhandled.
    const Case cases[] = {
        {"down", {320, 2000}, {0, 0}, {0, 40}, true, {0, 40}},
        {"up at the top stays", {320, 2000}, {0, 0}, {0, -40}, true, {0, 0}},
        {"past the end stops at it", {320, 2000}, {0, 1440}, {0, 40}, true, {0, 1452}},
        {"sideways on a list passes on", {320, 2000}, {0, 0}, {40, 0}, false, {0, 0}},
        {"short content passes on", {320, 100}, {0, 0}, {0, 40}, false, {0, 0}},
    };
    for (const auto& c : cases) {
        scroll->setContentSize(c.content);
        scroll->setContentOffset(c.start);
        EXPECT_EQ(scroll->scrollByWheel(c.delta), c.handled) << c.name;
        EXPECT_EQ(scroll->contentOffset(), c.expected) << c.name;
    }
}

TEST_F(ScrollViewTest, TouchesReachContentThroughTheOffset) {
    auto marker = std::make_shared<kit::View>(Rect{0, 600, 320, 44});
    scroll->addSubview(marker);
    scroll->setContentOffset({0, 500});
    // Content y 600 shows 100 points below the scroll view's top (screen y 20).
    EXPECT_EQ(kit::EventDispatcher::hitTest({160, 140}), marker.get());
    // Screen y 100 is content y 100 - 20 + 500 = 580, above the marker.
    EXPECT_NE(kit::EventDispatcher::hitTest({160, 100}), marker.get());
    EXPECT_TRUE(scroll->clipsToBounds());
}

TEST_F(ScrollViewTest, StatusBarTapScrollsTheOnlyScrollsToTopView) {
    scroll->setContentOffset({0, 800});
    // Calls the static entry point directly, without a host tap.
    EXPECT_TRUE(ScrollView::scrollToTopFromStatusBar());
    host->advance(1);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
    EXPECT_EQ(recorder->condensed().back(), "didScrollToTop ---");

    // Two candidates: nobody moves.
    auto second = std::make_shared<ScrollView>(Rect{0, 300, 320, 100});
    window->addSubview(second);
    scroll->setContentOffset({0, 800});
    EXPECT_FALSE(ScrollView::scrollToTopFromStatusBar());
    second->setScrollsToTop(false);
    EXPECT_TRUE(ScrollView::scrollToTopFromStatusBar());
}

}  // namespace

}  // namespace scroll_view_test
