#include "forum/ForumScreens.h"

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
#include "forum/TamvoPostVC_iPad.h"
#include "forum/TamvoPostVC_iPhone.h"
#include "forum/TamvoReplayPostViewController.h"
#include "forum/TamvoReplayPostViewController_iPad.h"
#include "kit/ClassRegistry.h"
#include "ui/TamvoTourStops.h"

namespace {

// The tab's home: the phone's centre screen or the tablet's forum pane.
TamvoForumHome* forumTourHome(kit::ViewController& screen) {
    if (auto* phone = dynamic_cast<TamvoForumViewController_iPhone*>(&screen)) return phone->home().get();
    if (auto* tablet = dynamic_cast<TamvoForumViewController_iPad*>(&screen)) return tablet->forumPane();
    return nullptr;
}

// The first board whose types have sub-types (a chooser of two lists), else the first.
std::size_t forumTourBoard(const nlohmann::json& boards) {
    for (std::size_t i = 0; boards.is_array() && i < boards.size(); ++i) {
        for (const auto& type : boards[i].value("oneType", nlohmann::json::array()))
            if (type.is_object() && !type.value("twoType", nlohmann::json::array()).empty()) return i;
    }
    return 0;
}

// The tips section from the board menu, then a tap on a board of its bar:
// the board's type chooser opens.
TamvoTourStop forumTipsChooserStop(const char* className, kit::Idiom idiom) {
    TamvoTourStop stop{className, idiom, false, TamvoTourStop::Show::push};
    stop.steps.push_back([](kit::ViewController& screen) {
        if (auto* home = forumTourHome(screen)) home->reloadMainView(2);  // the menu's tips row
    });
    stop.steps.push_back([](kit::ViewController& screen) {
        auto* home = forumTourHome(screen);
        auto* bar = home ? home->segmentedControl() : nullptr;
        if (!bar) return;
        const auto board = forumTourBoard(home->menuArray());
        if (board < bar->buttonArray().size()) bar->buttonClick(*bar->buttonArray()[board]);
    });
    return stop;
}

// Posting and the member's own lists: the composers, my posts and my
// replies, the collections.
void registerForumPostingScreens() {
    auto& registry = kit::ClassRegistry::shared();
    registry.registerClass<TamvoNewPostViewController>(TamvoForumMainViewController_iPhone::kComposerScreen);
    registry.registerClass<TamvoNewPostViewController_iPad>(TamvoForumRightVC_iPad::kComposerScreen);
    registry.registerClass<TamvoReplayPostViewController>("TamvoReplayPostViewController");
    registry.registerClass<TamvoReplayPostViewController_iPad>("TamvoReplayPostViewController_iPad");
    registry.registerClass<TamvoPostVC_iPhone>("TamvoPostVC_iPhone");
    registry.registerClass<TamvoPostVC_iPad>("TamvoPostVC_iPad");
    registry.registerClass<TamvoCollectListVC_iPhone>("TamvoCollectListVC_iPhone");
    registry.registerClass<TamvoCollectListVC_iPad>("TamvoCollectListVC_iPad");
    TamvoTourStops::add({TamvoForumMainViewController_iPhone::kComposerScreen, kit::Idiom::Phone, true,
                         TamvoTourStop::Show::present});
    TamvoTourStops::add(
        {TamvoForumRightVC_iPad::kComposerScreen, kit::Idiom::Tablet, true, TamvoTourStop::Show::present});
    for (const auto& [name, idiom] : {std::pair{"TamvoPostVC_iPhone", kit::Idiom::Phone},
                                      std::pair{"TamvoPostVC_iPad", kit::Idiom::Tablet},
                                      std::pair{"TamvoCollectListVC_iPhone", kit::Idiom::Phone},
                                      std::pair{"TamvoCollectListVC_iPad", kit::Idiom::Tablet}})
        TamvoTourStops::add({name, idiom, true, TamvoTourStop::Show::push});
}

}  // namespace

void registerForumScreens() {
    auto& registry = kit::ClassRegistry::shared();
    registry.registerClass<TamvoForumViewController_iPhone>("TamvoForumViewController_iPhone");
    registry.registerClass<TamvoLeftViewController_iPhone>(TamvoForumViewController_iPhone::kLeftMenu);
    registry.registerClass<TamvoForumViewController_iPad>("TamvoForumViewController_iPad");
    registry.registerClass<TamvoForumOptionVC_iPad>(TamvoForumLeftVC_iPad::kMenuScreen);
    TamvoTourStops::add(
        {TamvoForumViewController_iPhone::kLeftMenu, kit::Idiom::Phone, false, TamvoTourStop::Show::push});
    TamvoTourStops::add(
        {TamvoForumLeftVC_iPad::kMenuScreen, kit::Idiom::Tablet, false, TamvoTourStop::Show::push});
    TamvoTourStops::add(forumTipsChooserStop("TamvoForumViewController_iPhone", kit::Idiom::Phone));
    TamvoTourStops::add(forumTipsChooserStop("TamvoForumViewController_iPad", kit::Idiom::Tablet));

    registerForumPostingScreens();
}
