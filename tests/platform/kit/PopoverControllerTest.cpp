/*
 * Exercises PopoverController on a tablet. It covers where presentPopoverFromRect places the card
 * and which arrow it picks for an anchor in a full-window view, how the card shrinks when nothing
 * fits or when a tab bar lies below, and how taps outside the card go through the delegate.
 * Content controllers come from make(), and their lifecycle calls are read back in order through
 * take() from the ControllerTest journal.
 */
#include <gtest/gtest.h>

#include "ViewControllerTestJournal.h"
#include "kit/Button.h"
#include "kit/PopoverController.h"
#include "kit/TabBar.h"

namespace popover_controller_test {

namespace {

using controller_test::ControllerTest;
using controller_test::Journal;
using kit::PopoverController;

// Delegate that records each call in order and answers the should-dismiss question with allow, so
// a test can refuse or permit an outside-tap dismissal.
class Watcher : public kit::PopoverControllerDelegate {
  public:
    bool allow = true;
    std::vector<std::string> calls;
    bool popoverControllerShouldDismissPopover(PopoverController&) override {
        calls.push_back("should");
        return allow;
    }
    void popoverControllerDidDismissPopover(PopoverController&) override { calls.push_back("did"); }
};

class PopoverTest : public ControllerTest {
  protected:
    kit::Idiom idiom() const override { return kit::Idiom::Tablet; }
    void SetUp() override {
        ControllerTest::SetUp();
        // The anchor view spans the whole window, so anchor rects given to presentPopoverFromRect
        // are in window coordinates.
        anchorView_ = std::make_shared<kit::View>(window_->bounds());
        window_->addSubview(anchorView_);
    }
    std::shared_ptr<kit::View> anchorView_;
};

TEST_F(PopoverTest, ArrowTakesTheFirstAllowedDirectionThatFits) {
    struct Case {
        gfx::Rect anchor;
        unsigned allowed;
        kit::PopoverArrowDirection expected;
        gfx::Rect card;
    };
    // Content 300 × 200 makes a card 312 × 212 (a 6-point border).
    const Case cases[] = {
        // Room below: the card hangs under the anchor, centred on it.
        {{500, 100, 40, 40},
         kit::PopoverArrowDirectionAny,
         kit::PopoverArrowDirectionUp,
         {364, 153, 312, 212}},
        // Near the bottom: above it instead.
        {{500, 700, 40, 40},
         kit::PopoverArrowDirectionAny,
         kit::PopoverArrowDirectionDown,
         {364, 475, 312, 212}},
        // Only sideways allowed, at the left edge: to the right of the anchor, kept inside the screen.
        {{10, 40, 40, 40},
         kit::PopoverArrowDirectionLeft | kit::PopoverArrowDirectionRight,
         kit::PopoverArrowDirectionLeft,
         {63, 30, 312, 212}},
        // At the right edge only the left side fits.
        {{960, 300, 40, 40},
         kit::PopoverArrowDirectionLeft | kit::PopoverArrowDirectionRight,
         kit::PopoverArrowDirectionRight,
         {635, 214, 312, 212}},
        // No direction given means any.
        {{500, 100, 40, 40}, 0, kit::PopoverArrowDirectionUp, {364, 153, 312, 212}},
    };
    // Worked numbers for the first case: the anchor's centre x is 520, and 520 − 312/2 = 364. The
    // anchor's foot is at 140, and the card starts at 153. The card stands the same 13 points off
    // the anchor's edge in every case: 700 − (475 + 212) = 13, 10 + 40 + 13 = 63, and 960 − (635 +
    // 312) = 13.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.anchor.origin.x << "," << c.anchor.origin.y << " allowed " << c.allowed);
        auto popover = std::make_shared<PopoverController>(make("Menu"));
        popover->setPopoverContentSize({300, 200});
        // The allowed directions are a bit mask, so the sideways cases pass Left | Right and the
        // last case passes 0.
        popover->presentPopoverFromRect(c.anchor, *anchorView_, c.allowed, false);
        EXPECT_EQ(popover->popoverArrowDirection(), c.expected);
        EXPECT_EQ(popover->popoverFrame(), c.card);
        // Dismissed inside the loop so each case presents afresh, with no card left over from the
        // one before.
        popover->dismissPopoverAnimated(false);
    }
}

TEST_F(PopoverTest, NoRoomAnywhereShrinksTheCardIntoTheRoomiestSide) {
    auto popover = std::make_shared<PopoverController>(make("List"));
    popover->setPopoverContentSize({320, 1000});
    // A 1000-point-tall content cannot fit above or below a 40-point anchor, so the card is fitted
    // into the side with more room.
    popover->presentPopoverFromRect({500, 300, 40, 40}, *anchorView_,
                                    kit::PopoverArrowDirectionUp | kit::PopoverArrowDirectionDown, false);
    EXPECT_EQ(popover->popoverArrowDirection(), kit::PopoverArrowDirectionUp);
    const gfx::Rect card = popover->popoverFrame();
    // With the arrow up, the card starts 13 points below the anchor's foot at 340. It ends at 758
    // rather than running to its full 1012-point height.
    EXPECT_EQ(card.origin.y, 353);
    EXPECT_EQ(card.maxY(), 758);
    // The content view gets the card's height less 12, the 6-point border on each side, so the
    // content shrinks along with the card.
    EXPECT_EQ(popover->contentViewController()->view()->frame().size.height, card.size.height - 12);
}

// A tab bar along the window's foot stays in sight: a card hanging under an
// anchor above it ends above the bar, shrunk to the room if it must.
TEST_F(PopoverTest, TheCardKeepsOffTheTabBarBelowItsAnchor) {
    // The bar spans the window's foot: y 704 to 768, across the full 1024 width.
    auto tabs = std::make_shared<kit::TabBar>(gfx::Rect{0, 704, 1024, 64});
    window_->addSubview(tabs);
    struct Case {
        gfx::Rect anchor;
        kit::PopoverArrowDirection expected;
    };
    for (const Case c : {Case{{500, 100, 40, 40}, kit::PopoverArrowDirectionUp},
                         Case{{500, 200, 40, 40}, kit::PopoverArrowDirectionUp}}) {
        SCOPED_TRACE(c.anchor.origin.y);
        auto popover = std::make_shared<PopoverController>(make("Album"));
        popover->setPopoverContentSize({320, 480});
        popover->presentPopoverFromRect(c.anchor, *anchorView_,
                                        kit::PopoverArrowDirectionUp | kit::PopoverArrowDirectionDown, false);
        EXPECT_EQ(popover->popoverArrowDirection(), c.expected);
        // Whatever the anchor's height, the card ends at least screenMargin above the bar's top at
        // 704.
        EXPECT_LE(popover->popoverFrame().maxY(), 704 - PopoverController::screenMargin);
        popover->dismissPopoverAnimated(false);
    }
}

TEST_F(PopoverTest, OutsideTapAsksTheDelegateAndOnlyItTellsTheDismissal) {
    auto menu = make("Menu");
    auto popover = std::make_shared<PopoverController>(menu);
    auto watcher = std::make_shared<Watcher>();
    popover->setDelegate(watcher);
    auto inside = std::make_shared<kit::Button>(gfx::Rect{10, 10, 100, 40});
    menu->view()->addSubview(inside);
    popover->setPopoverContentSize({300, 200});
    // Animated presentation: the journal shows only load and willAppear until the clock is
    // advanced by fadeDuration, which brings didAppear.
    popover->presentPopoverFromRect({500, 100, 40, 40}, *anchorView_, kit::PopoverArrowDirectionUp, true);
    EXPECT_EQ(take(), (Journal{"Menu load", "Menu willAppear animated"}));
    host_->advance(PopoverController::fadeDuration);
    EXPECT_EQ(take(), (Journal{"Menu didAppear animated"}));
    EXPECT_TRUE(popover->isPopoverVisible());

    // Touches inside the card reach the content; outside, the delegate decides.
    EXPECT_TRUE(host_->tap(*inside));
    EXPECT_TRUE(watcher->calls.empty());
    watcher->allow = false;
    // The point (100, 600) lies outside the card hanging below the anchor at y 100. With allow
    // false the delegate records "should" and the popover stays up.
    host_->tapAt({100, 600});
    EXPECT_TRUE(popover->isPopoverVisible());
    watcher->allow = true;
    host_->tapAt({100, 600});
    EXPECT_FALSE(popover->isPopoverVisible());
    EXPECT_EQ(watcher->calls, (std::vector<std::string>{"should", "should", "did"}));
    // Both disappear calls come within the dismissing tap, with no clock advance needed.
    EXPECT_EQ(take(), (Journal{"Menu willDisappear", "Menu didDisappear"}));

    watcher->calls.clear();
    popover->presentPopoverFromRect({500, 100, 40, 40}, *anchorView_, kit::PopoverArrowDirectionUp, false);
    // A dismissal asked for in code tells the delegate nothing; only outside taps reach it.
    popover->dismissPopoverAnimated(true);
    host_->advance(PopoverController::fadeDuration);
    EXPECT_FALSE(popover->isPopoverVisible());
    // Once the fade ends, the content's view has left the window.
    EXPECT_FALSE(menu->view()->window());
    EXPECT_TRUE(watcher->calls.empty());
    // With the popover gone, the screen underneath takes touches again.
    auto under = std::make_shared<kit::Button>(gfx::Rect{50, 580, 100, 40});
    anchorView_->addSubview(under);
    // This tap lands near where the earlier outside taps went, so it checks that no layer of the
    // popover is left catching touches there.
    EXPECT_TRUE(host_->tap(*under));
}

}  // namespace

}  // namespace popover_controller_test
