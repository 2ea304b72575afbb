// The vote overlay where a person sees it, on the sample server: on the
// tablet its panel stands inside the forum pane's list, clear of the board
// menu beside it and of the root's bars; on the phone inside the screen.
// Its buttons take their taps.

#include <gtest/gtest.h>

#include <string>

#include "CommunityRoadSteps.h"
#include "forum/TamvoForumHome.h"
#include "kit/Screen.h"
#include "kit/Window.h"
#include "support/ScreenWindow.h"
#include "ui/UITableViewPull.h"

namespace forum_vote_overlay_road_test {

namespace {

gfx::Rect onScreen(const kit::View& view) {
    const auto bounds = view.bounds();
    const auto origin = host::HeadlessHost::screenPoint(view, bounds.origin);
    return {origin.x, origin.y, bounds.size.width, bounds.size.height};
}

class ForumVoteOverlayRoadTest : public forum_roads::CommunityRoadTest {};

TEST_P(ForumVoteOverlayRoadTest, ThePanelStandsInThePaneItBelongsTo) {
    logIn(kDemoUser, kDemoPassword);
    openCommunity();
    host().advance(3);
    ASSERT_TRUE(idle());
    ASSERT_TRUE(tapText("投票"));
    settleRoad();
    auto* shown = home();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(tapText("我要投票"));
    settleRoad();
    ASSERT_TRUE(shown->maskWindow());
    ASSERT_FALSE(shown->maskWindow()->subviews().empty());
    const auto panel = onScreen(*shown->maskWindow()->subviews().front());
    if (idiom() == kit::Idiom::Tablet) {
        constexpr double kMargin = 8;
        // The list's area of the forum pane, under its bar and strip, less the margins.
        auto area = onScreen(shown->forumTableView());
        area = {area.origin.x + kMargin, area.origin.y + kMargin, area.size.width - 2 * kMargin,
                area.size.height - 2 * kMargin};
        EXPECT_TRUE(area.contains(panel))
            << "panel x " << panel.minX() << "–" << panel.maxX() << ", y " << panel.minY() << "–"
            << panel.maxY() << " against the pane's list x " << area.minX() << "–" << area.maxX() << ", y "
            << area.minY() << "–" << area.maxY();
    } else {
        EXPECT_TRUE(kit::Screen::main().bounds().contains(panel));
    }
    // The overlay takes every touch: what lies under it is out of reach on purpose.
    EXPECT_TRUE(testing_support::everyControlTappable(shown->maskWindow()->subviews().front().get()));
    EXPECT_TRUE(keepScreenshot("forum-vote-overlay-" + idiomName() + ".png"));
    ASSERT_TRUE(tapText("取消"));
    settleRoad();
    EXPECT_FALSE(shown->maskWindow()) << "取消 closes the overlay";
}

TAMVO_BOTH_IDIOMS(ForumVoteOverlayRoadTest);

}  // namespace

}  // namespace forum_vote_overlay_road_test
