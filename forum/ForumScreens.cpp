/*
 * Registers every forum screen of both idioms with the class registry under the names other
 * screens create them by, and adds a tour stop for each. Most stops only name a screen and say how
 * it is shown. Two are built with steps: the tips chooser stop reloads the home to its tips row
 * and taps a board, and the long-thread stop fetches threads and shows the one with most replies.
 * The tablet versions start from the phone's stop and then change how it is shown, in which tab
 * and in which pane. registerForumScreens calls registerForumPostingScreens last.
 */
#include "forum/ForumScreens.h"

#include <algorithm>

#include "base/Json.h"
#include "forum/TamvoCollectListVC_iPad.h"
#include "forum/TamvoCollectListVC_iPhone.h"
#include "forum/TamvoCustomSegmentView.h"
#include "forum/TamvoForumLeftVC_iPad.h"
#include "forum/TamvoForumMainViewController_iPhone.h"
#include "forum/TamvoForumOptionVC_iPad.h"
#include "forum/TamvoForumRightVC_iPad.h"
#include "forum/TamvoForumViewController_iPad.h"
#include "forum/TamvoForumViewController_iPhone.h"
#include "forum/TamvoLeftViewController_iPhone.h"
#include "forum/TamvoNewPostViewController.h"
#include "forum/TamvoNewPostViewController_iPad.h"
#include "forum/TamvoPostContentViewController_Twins.h"
#include "forum/TamvoPostVC_iPad.h"
#include "forum/TamvoPostVC_iPhone.h"
#include "forum/TamvoReplayPostViewController.h"
#include "forum/TamvoReplayPostViewController_iPad.h"
#include "forum/TamvoVoteViewController.h"
#include "kit/ClassRegistry.h"
#include "services/TamvoForumItem.h"
#include "services/TamvoForumManager.h"
#include "ui/TamvoTourStops.h"

namespace {

// The tab's home: the phone's centre screen or the tablet's forum pane.
TamvoForumHome* forumTourHome(kit::ViewController& screen) {
    // The phone's screen holds its home through a shared pointer, while the tablet hands back its
    // pane directly. Any other screen gives null, and the steps that call this then do nothing.
    if (auto* phone = dynamic_cast<TamvoForumViewController_iPhone*>(&screen)) return phone->home().get();
    if (auto* tablet = dynamic_cast<TamvoForumViewController_iPad*>(&screen)) return tablet->forumPane();
    return nullptr;
}

// The first board whose types have sub-types (a chooser of two lists), else the first.
std::size_t forumTourBoard(const nlohmann::json& boards) {
    // The is_array test sits in the loop condition, so a non-array or empty menu never indexes and
    // falls through to board 0. Example: boards [A, B], where only B has a type with a non-empty
    // twoType, gives 1.
    for (std::size_t i = 0; boards.is_array() && i < boards.size(); ++i) {
        for (const auto& type : base::json::arrayValue(boards[i], "oneType"))
            if (!base::json::arrayValue(type, "twoType").empty()) return i;
    }
    // When no board qualifies, board 0 is still tapped; the step below bounds this index by the
    // bar's button count.
    return 0;
}

// The tips section from the board menu, then a tap on a board of its bar:
// the board's type chooser opens.
TamvoTourStop forumTipsChooserStop(const char* className, kit::Idiom idiom) {
    // The two steps run in this order: the reload to row 2 comes first, so the tap in the second
    // step finds the bar built for the tips section.
    TamvoTourStop stop{className, idiom, false, TamvoTourStop::Show::push};
    stop.steps.push_back([](kit::ViewController& screen) {
        if (auto* home = forumTourHome(screen)) home->reloadMainView(2);  // the menu's tips row
    });
    stop.steps.push_back([](kit::ViewController& screen) {
        auto* home = forumTourHome(screen);
        auto* bar = home ? home->segmentedControl() : nullptr;
        if (!bar) return;
        // The index comes from the home's menu but is checked against the bar's buttons, so a menu
        // longer than the bar taps nothing.
        const auto board = forumTourBoard(home->menuArray());
        if (board < bar->buttonArray().size()) bar->buttonClick(*bar->buttonArray()[board]);
    });
    return stop;
}

// The sample forum's longest thread on the hot board, shown in the thread
// view the tour opened by name.
TamvoTourStop forumLongThreadStop(const char* className, kit::Idiom idiom) {
    TamvoTourStop stop{className, idiom, false, TamvoTourStop::Show::push};
    stop.steps.push_back([](kit::ViewController& screen) {
        // Only a thread view can take the thread; any other screen ends the step.
        auto* opened = dynamic_cast<TamvoPostContentViewController*>(&screen);
        if (!opened) return;
        // The reply captures only a weak pointer, so if the screen has gone when the threads
        // arrive, the lock fails and nothing is shown.
        std::weak_ptr<TamvoPostContentViewController> weak =
            std::static_pointer_cast<TamvoPostContentViewController>(opened->shared_from_this());
        // Only page 1 with 40 threads is asked for, so "longest" means the most replies among at
        // most those 40.
        net::Params params;
        params.add("cid", 1)
            .add("mid", 2)
            .add("len", 20)
            .add("pageSize", 40)
            .add("pageNo", 1)
            .add("typeId", -1);
        TamvoForumManager::shareManager()->getPlateList(
            params,
            [weak](const TamvoForumManager::Forums& threads) {
                auto thread = weak.lock();
                // max_element keeps the first of equal reply counts and returns end on an empty
                // list, which the check below catches. Example: counts 3, 9, 9 pick the second
                // thread.
                const auto longest = std::max_element(
                    threads.begin(), threads.end(),
                    [](const auto& a, const auto& b) { return a->replyCount() < b->replyCount(); });
                // Both the screen and a thread must exist; the section name passed on is always
                // this fixed string.
                if (thread && longest != threads.end())
                    thread->showThread((*longest)->postId(), (*longest)->postTitle(), "手机资讯区");
            },
            // The manager said why; the stop shows an empty thread.
            [](const net::Request*, const net::Error*) {});
    });
    return stop;
}

// Posting and the member's own lists: the composers, my posts and my
// replies, the collections.
void registerForumPostingScreens() {
    // The composers are registered under the constants the main views open them by; the reply
    // screens, post lists and collections are registered under their own class names.
    auto& registry = kit::ClassRegistry::shared();
    registry.registerClass<TamvoNewPostViewController>(TamvoForumMainViewController_iPhone::kComposerScreen);
    registry.registerClass<TamvoNewPostViewController_iPad>(TamvoForumRightVC_iPad::kComposerScreen);
    registry.registerClass<TamvoReplayPostViewController>("TamvoReplayPostViewController");
    registry.registerClass<TamvoReplayPostViewController_iPad>("TamvoReplayPostViewController_iPad");
    registry.registerClass<TamvoPostVC_iPhone>("TamvoPostVC_iPhone");
    registry.registerClass<TamvoPostVC_iPad>("TamvoPostVC_iPad");
    registry.registerClass<TamvoCollectListVC_iPhone>("TamvoCollectListVC_iPhone");
    registry.registerClass<TamvoCollectListVC_iPad>("TamvoCollectListVC_iPad");
    // The composers are presented, while the phone's lists are pushed and the tablet's appear in
    // the forum tab's left pane. Every stop added here passes true as its third field, whereas the
    // forum home stops below pass false.
    TamvoTourStops::add({TamvoForumMainViewController_iPhone::kComposerScreen, kit::Idiom::Phone, true,
                         TamvoTourStop::Show::present});
    TamvoTourStops::add(
        {TamvoForumRightVC_iPad::kComposerScreen, kit::Idiom::Tablet, true, TamvoTourStop::Show::present});
    for (const auto* name : {"TamvoPostVC_iPhone", "TamvoCollectListVC_iPhone"})
        TamvoTourStops::add({name, kit::Idiom::Phone, true, TamvoTourStop::Show::push});
    for (const auto* name : {"TamvoPostVC_iPad", "TamvoCollectListVC_iPad"})
        TamvoTourStops::add(TamvoTourStop::inPane(name, kit::Idiom::Tablet, true, TamvoTourStop::forumTab,
                                                  TamvoTourStop::leftPane));
}

}  // namespace

void registerForumScreens() {
    auto& registry = kit::ClassRegistry::shared();
    // The thread and vote screens are registered under the main views' name constants, so creating
    // a screen by one of those names builds these classes.
    registry.registerClass<TamvoForumViewController_iPhone>("TamvoForumViewController_iPhone");
    registry.registerClass<TamvoLeftViewController_iPhone>(TamvoForumViewController_iPhone::kLeftMenu);
    registry.registerClass<TamvoForumViewController_iPad>("TamvoForumViewController_iPad");
    registry.registerClass<TamvoForumOptionVC_iPad>(TamvoForumLeftVC_iPad::kMenuScreen);
    registry.registerClass<TamvoPostContentViewController_iPhone>(
        TamvoForumMainViewController_iPhone::kThreadScreen);
    registry.registerClass<TamvoPostContentViewController_iPad>(TamvoForumRightVC_iPad::kThreadScreen);
    registry.registerClass<TamvoVoteViewController_iPhone>(TamvoForumMainViewController_iPhone::kVoteScreen);
    registry.registerClass<TamvoVoteViewController_iPad>(TamvoForumRightVC_iPad::kVoteScreen);
    TamvoTourStops::add(
        {TamvoForumViewController_iPhone::kLeftMenu, kit::Idiom::Phone, false, TamvoTourStop::Show::push});
    TamvoTourStops::add(TamvoTourStop::inPane(TamvoForumLeftVC_iPad::kMenuScreen, kit::Idiom::Tablet, false,
                                              TamvoTourStop::forumTab, TamvoTourStop::leftPane));
    // The phone's stop keeps both steps, so the board chooser is left open over its home.
    TamvoTourStops::add(forumTipsChooserStop("TamvoForumViewController_iPhone", kit::Idiom::Phone));
    // The tablet's is the tab itself, and its thread opens in the forum pane.
    auto tabletHome = forumTipsChooserStop("TamvoForumViewController_iPad", kit::Idiom::Tablet);
    // The tablet's home is shown in the forum tab itself rather than pushed.
    tabletHome.show = TamvoTourStop::Show::inPane;
    tabletHome.tab = TamvoTourStop::forumTab;
    // The tab stays after its picture: a board chooser left open would cover the later stops.
    tabletHome.steps.resize(1);
    TamvoTourStops::add(std::move(tabletHome));
    TamvoTourStops::add(
        forumLongThreadStop(TamvoForumMainViewController_iPhone::kThreadScreen, kit::Idiom::Phone));
    // The tablet's thread stop runs the same fetch as the phone's, but is shown in the forum tab's
    // right pane.
    auto tabletThread = forumLongThreadStop(TamvoForumRightVC_iPad::kThreadScreen, kit::Idiom::Tablet);
    tabletThread.show = TamvoTourStop::Show::inPane;
    tabletThread.tab = TamvoTourStop::forumTab;
    tabletThread.pane = TamvoTourStop::rightPane;
    TamvoTourStops::add(std::move(tabletThread));

    // The posting screens and their stops are registered after everything above.
    registerForumPostingScreens();
}
