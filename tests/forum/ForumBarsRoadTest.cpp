// Where the community's bars put what a person looks for, on the sample
// server, by taps from the tab: the composers' titles stand in their bars'
// middle on both devices; the phone user centre's close arrow keeps its
// place whatever was shown before it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CommunityRoadSteps.h"
#include "forum/TamvoForum_iPhone.h"
#include "forum/TamvoNewPostComposer.h"
#include "forum/TamvoPostVC.h"
#include "forum/TamvoReplayPostComposer.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "services/TamvoForumItem.h"
#include "social/TamvoForumUserCentre_Twins.h"
#include "ui/TopBarView.h"

namespace forum_bars_road_test {

namespace {

// Turns the view's bounds origin into a screen point and pairs it with the bounds size. Two views
// under different superviews can then be compared by where they actually sit on screen.
gfx::Rect onScreen(const kit::View& view) {
    const auto origin = host::HeadlessHost::screenPoint(view, view.bounds().origin);
    return {origin.x, origin.y, view.bounds().size.width, view.bounds().size.height};
}

class ForumBarsRoadTest : public forum_roads::CommunityRoadTest {
  protected:
    // The showing title `title` of a top bar, and how far its centre lies from the bar's.
    void expectTitleCentred(const std::string& title) {
        // The label must show `title`, be visible, and have a TopBarView as its direct superview.
        // The dynamic_cast yields null for any other parent, so a label with the same text
        // elsewhere (a list row or a tab) is skipped.
        auto* label = host().find<kit::Label>([&](kit::Label& l) {
            return l.text() == title && host::HeadlessHost::isVisible(l) &&
                   dynamic_cast<TopBarView*>(l.superview());
        });
        ASSERT_TRUE(label) << title << "'s bar";
        const auto bar = onScreen(*label->superview());
        const auto shown = onScreen(*label);
        // The tolerance is one point: a label centred at 161 under a bar centred at 160 passes,
        // while 161.5 fails.
        EXPECT_LE(std::abs(shown.midX() - bar.midX()), 1.0)
            << title << " centred at " << shown.midX() << ", its bar at " << bar.midX();
    }
};

TEST_P(ForumBarsRoadTest, TheComposersTitlesStandInTheirBarsMiddle) {
    ASSERT_NO_FATAL_FAILURE(openCommunityAsDemoMember());
    ASSERT_TRUE(tapNewThreadButton());
    settleRoad();
    ASSERT_NO_FATAL_FAILURE(expectTitleCentred(TamvoNewPostComposer::kTitle));
    ASSERT_TRUE(tapText("取消"));
    settleRoad();

    ASSERT_TRUE(tapText("热贴"));
    settleRoad();
    // Element 1 of forumArray is read as the list the hot tab fills. The ASSERT below stops the
    // test before front() would be called on an empty list.
    const auto& hot = home()->forumArray()[1]->dataArray();
    ASSERT_FALSE(hot.empty());
    // The hot list's first thread title is tapped. The reply button is found on that thread's
    // screen, so the reply composer is reached the way a person reaches it.
    ASSERT_TRUE(tapText(hot.front()->postTitle()));
    settleRoad();
    ASSERT_TRUE(tapText("回复"));
    settleRoad();
    ASSERT_NO_FATAL_FAILURE(expectTitleCentred(TamvoReplayPostComposer::kTitle));
}

TAMVO_BOTH_IDIOMS(ForumBarsRoadTest);

class ForumBarsPhoneRoadTest : public ForumBarsRoadTest {
  protected:
    // Looked up afresh on each call rather than kept, because the user centre can be rebuilt
    // between openings. It returns null while no button shows the back picture.
    kit::Button* closeArrow() { return buttonShowing(TamvoRightViewController_iPhone::kBackPicture); }
};

TEST_P(ForumBarsPhoneRoadTest, TheUserCentresCloseArrowKeepsItsPlaceAfterMyPosts) {
    logIn(kDemoUser, kDemoPassword);
    openCommunity();
    auto* toggle = buttonShowing("VYRK_iPhone_forumpage_grzlbtn_n.png");
    ASSERT_TRUE(toggle && host().tap(*toggle));
    settleRoad();
    auto* arrow = closeArrow();
    ASSERT_TRUE(arrow);
    // The arrow's rect from the first opening is the baseline every later round is compared to.
    const auto fresh = onScreen(*arrow);
    // Two rounds, so a shift that only builds up over repeated visits also shows.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(tapText(TamvoPostVC::kTitle));
        settleRoad();
        // While my posts is shown no button may show the back picture, which proves that screen
        // covers the user centre.
        ASSERT_FALSE(closeArrow()) << "my posts cover the user centre";
        ASSERT_TRUE(tapText("返回"));
        settleRoad();
        arrow = closeArrow();
        ASSERT_TRUE(arrow) << "round " << round;
        // The whole rect is compared, so a change of size fails as well as a move.
        EXPECT_EQ(onScreen(*arrow), fresh)
            << "round " << round << ": at y " << onScreen(*arrow).minY() << ", fresh at y " << fresh.minY();
        // The arrow closes the user centre, and the toggle then reopens it. This checks that a
        // fresh opening after the round trip also lands at the baseline.
        EXPECT_TRUE(host().tap(*arrow)) << "round " << round;
        settleRoad();
        toggle = buttonShowing("VYRK_iPhone_forumpage_grzlbtn_n.png");
        ASSERT_TRUE(toggle && host().tap(*toggle));
        settleRoad();
        arrow = closeArrow();
        ASSERT_TRUE(arrow);
        EXPECT_EQ(onScreen(*arrow), fresh) << "round " << round << " reopened";
    }
}

// Only the phone idiom is instantiated, since this user centre is the phone's screen.
INSTANTIATE_TEST_SUITE_P(Phone, ForumBarsPhoneRoadTest, ::testing::Values(kit::Idiom::Phone),
                         ::testing_support::IdiomTestName());

}  // namespace

}  // namespace forum_bars_road_test
