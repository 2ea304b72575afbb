/*
 * Tests that a tap on the status bar scrolls a scroll view to its top, driven through the headless
 * host. Each test starts from a fixture with one 320 by 300 list on the key window, scrolled to y
 * 800 over 3000 points of content. The list's delegate is a recorder that logs each scroll-to-top
 * callback and answers the should-scroll question with a flag the test can set. The tests tap the
 * bar, advance the host clock, and check the offset, the logged callbacks and the bool the tap
 * returns, which they expect to be true only when a view was scrolled or told it is at the top.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/HeadlessHost.h"
#include "kit/Screen.h"
#include "kit/ScrollView.h"
#include "kit/Window.h"
#include "support/TestFixture.h"

namespace scroll_to_top_test {

namespace {

using gfx::Point;
using gfx::Rect;
using kit::ScrollView;

// Logs the three callbacks in call order as plain strings; answer is what it returns when asked
// whether to scroll, so a test can make it refuse.
class TopRecorder : public kit::ScrollViewDelegate {
  public:
    bool answer = true;
    std::vector<std::string> events;

    bool scrollViewShouldScrollToTop(ScrollView&) override {
        events.push_back("should");
        return answer;
    }
    void scrollViewDidScrollToTop(ScrollView&) override { events.push_back("didScrollToTop"); }
    // Logged so the event checks would catch an end-of-animation callback; the tests expect none
    // after a scroll to top.
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { events.push_back("didEndAnimation"); }
};

class ScrollToTopTest : public testing_support::TamvoTest {
  protected:
    // The offset of 800 is set once the list is on a key, visible window, and settle runs last,
    // before any test taps.
    void SetUp() override {
        TamvoTest::SetUp();
        host = std::make_unique<host::HeadlessHost>();
        window = std::make_shared<kit::Window>();
        list = makeScrollView(Rect{0, 20, 320, 300});
        recorder = std::make_shared<TopRecorder>();
        list->setDelegate(recorder);
        window->addSubview(list);
        window->makeKeyAndVisible();
        list->setContentOffset({0, 800});
        host->settle();
    }
    // Releases list, window and host in the reverse of the order SetUp made them.
    void TearDown() override {
        list.reset();
        window.reset();
        host.reset();
        TamvoTest::TearDown();
    }
    // Gives every scroll view 3000 points of content height, far taller than any frame used here,
    // so each one can scroll vertically.
    static std::shared_ptr<ScrollView> makeScrollView(const Rect& frame) {
        auto scroll = std::make_shared<ScrollView>(frame);
        scroll->setContentSize({320, 3000});
        return scroll;
    }

    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<ScrollView> list;
    std::shared_ptr<TopRecorder> recorder;
};

TEST_F(ScrollToTopTest, TheOnlyCandidateGlidesToItsTopAndTellsItsDelegate) {
    // With a 10-point top inset the top is offset -10 rather than 0, which the checks below
    // expect.
    list->setContentInset({10, 0, 0, 0});
    ASSERT_TRUE(host->tapStatusBar());
    // A tenth of a second in, the offset must lie strictly between the start and the top.
    host->advance(0.1);
    EXPECT_GT(list->contentOffset().y, -10);  // animated, not a jump
    EXPECT_LT(list->contentOffset().y, 800);
    host->advance(1);
    EXPECT_EQ(list->contentOffset(), (Point{0, -10}));  // the top of the inset content
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"should", "didScrollToTop"}));

    // Already there: told at once, nothing moves.
    recorder->events.clear();
    EXPECT_TRUE(host->tapStatusBar());
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"should", "didScrollToTop"}));
    EXPECT_EQ(list->contentOffset(), (Point{0, -10}));
}

TEST_F(ScrollToTopTest, OnlyOneShowingCandidateOnTheKeyWindowMoves) {
    struct Case {
        const char* name;
        std::function<void(ScrollView& other, kit::Window& otherWindow)> arrange;
        bool listMoves;
    };
    // In every case but the first, only the list is left as a candidate; in the first, both scroll
    // views count and neither moves.
    const Case cases[] = {
        {"two candidates: none moves", [](ScrollView&, kit::Window&) {}, false},
        {"the other does not scroll to top", [](ScrollView& o, kit::Window&) { o.setScrollsToTop(false); },
         true},
        {"the other is hidden", [](ScrollView& o, kit::Window&) { o.setHidden(true); }, true},
        {"the other's superview is transparent",
         [](ScrollView& o, kit::Window&) { o.superview()->setAlpha(0); }, true},
        {"the other is on a window that is not key",
         [this](ScrollView& o, kit::Window& w) {
             // Moving other onto otherWindow, making that window key and then taking key back
             // leaves other on a visible window that is not key.
             w.addSubview(o.sharedSelf());
             w.makeKeyAndVisible();
             window->makeKeyWindow();
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // holder sits at y 330, below the list's 20 to 320, so the two never overlap; other starts
        // at 500 and must stay there in every case.
        auto holder = std::make_shared<kit::View>(Rect{0, 330, 320, 200});
        auto other = makeScrollView({0, 0, 320, 200});
        other->setContentOffset({0, 500});
        holder->addSubview(other);
        window->addSubview(holder);
        auto otherWindow = std::make_shared<kit::Window>();
        c.arrange(*other, *otherWindow);
        // A previous case may have scrolled the list to 0, so it is put back to 800 before each
        // tap.
        list->setContentOffset({0, 800});
        recorder->events.clear();

        EXPECT_EQ(host->tapStatusBar(), c.listMoves);
        host->advance(1);
        EXPECT_EQ(list->contentOffset().y, c.listMoves ? 0 : 800);
        EXPECT_EQ(other->contentOffset().y, 500);
        EXPECT_EQ(recorder->events.empty(), !c.listMoves);

        // Undoes the arrangement so the next case starts with the list alone on the key window;
        // the last case moved other to otherWindow, hence hiding that window too.
        holder->removeFromSuperview();
        other->removeFromSuperview();
        otherWindow->setHidden(true);
        window->makeKeyWindow();
    }
}

TEST_F(ScrollToTopTest, DelegateMayRefuse) {
    recorder->answer = false;
    // A refusal makes the tap return false, and no did-scroll-to-top follows the should question.
    EXPECT_FALSE(host->tapStatusBar());
    host->advance(1);
    EXPECT_EQ(list->contentOffset().y, 800);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"should"}));
}

TEST_F(ScrollToTopTest, NoBarToTapWhenHiddenOrCovered) {
    kit::Screen::main().setStatusBarHidden(true);
    EXPECT_FALSE(host->tapStatusBar());
    kit::Screen::main().setStatusBarHidden(false);

    // An alert's window lies over the bar and takes the touch.
    auto alertWindow = std::make_shared<kit::Window>();
    alertWindow->setWindowLevel(kit::windowLevelAlert);
    alertWindow->makeKeyAndVisible();
    // Key is taken back to the list's window, so the alert covers the bar while it is not the key
    // window.
    window->makeKeyWindow();
    EXPECT_FALSE(host->tapStatusBar());
    alertWindow->setHidden(true);

    // Neither refused tap may have started a glide that lands later.
    host->advance(1);
    EXPECT_EQ(list->contentOffset().y, 800);
    EXPECT_TRUE(recorder->events.empty());
}

}  // namespace

}  // namespace scroll_to_top_test
