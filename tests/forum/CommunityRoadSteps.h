#pragma once
// Steps every forum road takes in the running program against the seeded
// sample server: the community tab opened from the tab bar, a settle that
// lets the server answer, and the forum home and thread stack it shows.

#include <memory>
#include <string>

#include "ForumTaps.h"
#include "forum/TamvoForumHome.h"
#include "forum/TamvoForum_iPhone.h"
#include "forum/TamvoPadLists.h"
#include "forum/TamvoPicture_iPhone.h"
#include "forum/TamvoReplayPostComposer.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/NavigationController.h"
#include "support/ScreenRoadTest.h"
#include "ui/TamvoCustomOrderButton.h"
#include "ui/UITableViewPull.h"

namespace forum_roads {

// The first screen of type T among what the controller holds, shows or presents.
template <class T>
std::shared_ptr<T> findShown(const std::shared_ptr<kit::ViewController>& controller) {
    if (!controller) return nullptr;
    if (auto found = std::dynamic_pointer_cast<T>(controller)) return found;
    for (const auto& child : controller->childViewControllers())
        if (auto found = findShown<T>(child)) return found;
    if (auto presented = controller->presentedViewController()) return findShown<T>(presented);
    return nullptr;
}

class CommunityRoadTest : public testing_support::ScreenRoadTest {
  protected:
    // Lets the server answer, a second pass (toasts, paging delays) and the answers that follow.
    void settleRoad() {
        ASSERT_TRUE(idle());
        host().advance(1);
        ASSERT_TRUE(idle());
    }
    bool tapText(const std::string& text) { return forum_taps::tapText(host(), text); }
    void openCommunity() {
        ASSERT_TRUE(tapText("社区"));
        settleRoad();
        ASSERT_TRUE(home());
    }
    // The demo member logged in, the community open and its first answers in (the menu, the banners).
    void openCommunityAsDemoMember() {
        logIn(kDemoUser, kDemoPassword);
        ASSERT_NO_FATAL_FAILURE(openCommunity());
        host().advance(3);
        ASSERT_TRUE(idle());
    }
    // 回复 on the thread shown: `text` typed and sent, the success answered, the composer closed.
    void sendReply(const std::string& text) {
        ASSERT_TRUE(tapText("回复"));
        settleRoad();
        auto composer = findShown<TamvoReplayPostComposer>(root());
        ASSERT_TRUE(composer) << "回复 opened the composer";
        ASSERT_TRUE(host().tap(composer->mainTextView()));
        ASSERT_TRUE(host().typeText(text));
        ASSERT_TRUE(tapText("确定"));
        ASSERT_TRUE(runUntil([&] { return visibleAlert().has_value(); }));
        EXPECT_EQ(visibleAlert()->message, "回复成功");
        ASSERT_TRUE(pressAlertButton(0));
        settleRoad();
        composer.reset();
        ASSERT_FALSE(findShown<TamvoReplayPostComposer>(root())) << "the composer closed";
    }
    // The board menu: beside the pane on the tablet, slid out on the phone.
    void showBoardMenu() {
        if (idiom() == kit::Idiom::Tablet) return;
        auto* button = host().find<kit::Button>([](kit::Button& b) {
            return host::HeadlessHost::isVisible(b) && b.frame().origin.x == 7 && b.frame().size.width == 35;
        });
        ASSERT_TRUE(button);
        ASSERT_TRUE(host().tap(*button));
        host().advance(1);
    }
    // The visible button showing `picture` (as image or background, normal state).
    kit::Button* buttonShowing(const char* picture) {
        const auto image = gfx::Image::named(picture);
        return host().find<kit::Button>([&](kit::Button& button) {
            return host::HeadlessHost::isVisible(button) &&
                   (button.imageForState(kit::ControlStateNormal) == image ||
                    button.backgroundImageForState(kit::ControlStateNormal) == image);
        });
    }
    // The home's new-thread button, tapped where it shows (on the tablet at the pane's top right).
    bool tapNewThreadButton() {
        auto* button = buttonShowing("VYRK_iPhone_Tsbar_forum_post_btn_n.png");
        return button && host().tap(*button);
    }
    // The user centre's toggle on the forum's top bar (the tablet's left pane).
    kit::Button* userCentreToggle() {
        return buttonShowing(host().idiom() == kit::Idiom::Phone ? "VYRK_iPhone_forumpage_grzlbtn_n.png"
                                                                 : "VYRK_iPhone_forumpage_bkbtn_n.png");
    }
    // The user centre from its toggle, then its entry `entry`.
    void openUserCentreEntry(const std::string& entry) {
        auto* toggle = userCentreToggle();
        ASSERT_TRUE(toggle && host().tap(*toggle)) << "the user centre's button";
        settleRoad();
        ASSERT_TRUE(tapText(entry)) << entry;
        settleRoad();
    }
    // The forum home whose list the shown table holds.
    TamvoForumHome* home() {
        auto* table = host().find<UITableViewPull>([](UITableViewPull& view) {
            return host::HeadlessHost::isVisible(view) &&
                   dynamic_cast<TamvoForum_iPhone*>(view.dataSource().get());
        });
        if (!table) return nullptr;
        auto list = std::dynamic_pointer_cast<TamvoForum_iPhone>(table->dataSource());
        return dynamic_cast<TamvoForumHome*>(list->forumDelegate().get());
    }
    // Posts a table row holds: two (three pictures) on the tablet, one on
    // the phone but for its two pictures.
    static int postsPerRow(const TamvoForum_iPhone& list) {
        if (dynamic_cast<const TamvoPicture_iPhone_iPad*>(&list)) return 3;
        if (dynamic_cast<const TamvoPadForumList*>(&list)) return 2;
        return dynamic_cast<const TamvoPicture_iPhone*>(&list) ? TamvoPicture_iPhone::kPerRow : 1;
    }
    // The view a person taps for post `index` of the shown list: its row, or
    // its part of the row (scrolled into sight).
    kit::View* postView(const TamvoForum_iPhone& list, int index) {
        if (!home()) return nullptr;
        auto& table = home()->forumTableView();
        const int perRow = postsPerRow(list);
        const auto path = kit::IndexPath::forRow(index / perRow, 0);
        table.scrollToRowAtIndexPath(path, kit::TableViewScrollPosition::Middle, false);
        table.layoutIfNeeded();
        host().settle();
        auto cell = table.cellForRowAtIndexPath(path);
        if (!cell) return nullptr;
        if (auto* pad = dynamic_cast<TamvoPadPostsCell*>(cell.get()))
            return pad->posts().at(static_cast<size_t>(index % perRow)).get();
        if (auto* pictures = dynamic_cast<TamvoPictureCell*>(cell.get()))
            return index % perRow == 0 ? static_cast<kit::View*>(&pictures->pictureBtn1())
                                       : static_cast<kit::View*>(&pictures->pictureBtn2());
        return cell.get();
    }
    // The navigation controller the threads go onto: the tab's on the phone, the pane's on the tablet.
    kit::NavigationController* threadStack() { return home() ? stackOf(*home()) : nullptr; }
    static kit::NavigationController* stackOf(kit::ViewController& screen) {
        auto* navigation = screen.navigationController();
        while (navigation && navigation->parentViewController() &&
               navigation->parentViewController()->navigationController())
            navigation = navigation->parentViewController()->navigationController();
        return navigation;
    }
};

}  // namespace forum_roads
