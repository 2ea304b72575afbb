#include "social/SocialScreens.h"

#include "kit/Button.h"
#include "kit/ClassRegistry.h"
#include "social/TamvoEditGroupVC.h"
#include "social/TamvoForumUserCentre_Twins.h"
#include "social/TamvoFriendListVC_Twins.h"
#include "social/TamvoFriendSearchListVC.h"
#include "social/TamvoMessageViewController.h"
#include "social/TamvoMsgCenter.h"
#include "social/TamvoSendMsg.h"
#include "ui/TamvoTourStops.h"

namespace {

// The tour's friend list shows its first group open.
void openFirstFriendGroup(kit::ViewController& screen) {
    auto* friends = dynamic_cast<TamvoFriendListVC*>(&screen);
    if (!friends || friends->model().isOpen(0) || friends->model().groupCount() == 0) return;
    kit::Button section;
    section.setTag(0);
    friends->tableHeaderIndicatorBtnTapped(section);
}

void addSocialTourStop(const char* className, kit::Idiom idiom,
                       std::vector<std::function<void(kit::ViewController&)>> steps = {},
                       TamvoTourStop::Tab tabletTab = TamvoTourStop::forumTab) {
    TamvoTourStop stop{className, idiom, true, TamvoTourStop::Show::push, std::move(steps)};
    // The tablet's live in the forum tab's left pane; the message centre in
    // the more page's pane, where its hub button opens it.
    if (idiom == kit::Idiom::Tablet) {
        stop.show = TamvoTourStop::Show::inPane;
        stop.tab = tabletTab;
        stop.pane = tabletTab == TamvoTourStop::forumTab ? TamvoTourStop::leftPane : TamvoTourStop::rightPane;
    }
    TamvoTourStops::add(std::move(stop));
}

}  // namespace

void registerSocialScreens() {
    auto& registry = kit::ClassRegistry::shared();
    registry.registerClass<TamvoFriendListVC_iPhone>("TamvoFriendListVC_iPhone");
    registry.registerClass<TamvoFriendListVC_iPad>("TamvoFriendListVC_iPad");
    registry.registerClass<TamvoEditGroupVC_iPhone>("TamvoEditGroupVC_iPhone");
    registry.registerClass<TamvoEditGroupVC_iPad>("TamvoEditGroupVC_iPad");
    registry.registerClass<TamvoFriendSearchListVC_iPhone>("TamvoFriendSearchListVC_iPhone");
    registry.registerClass<TamvoFriendSearchListVC_iPad>("TamvoFriendSearchListVC_iPad");
    registry.registerClass<TamvoRightViewController_iPhone>("TamvoRightViewController_iPhone");
    registry.registerClass<TamvoForumUserMsgVC_iPad>("TamvoForumUserMsgVC_iPad");
    registry.registerClass<TamvoMsgCenter_iPhone>("TamvoMsgCenter_iPhone");
    registry.registerClass<TamvoMsgCenter_iPad>("TamvoMsgCenter_iPad");
    registry.registerClass<TamvoSendMsg_iPhone>("TamvoSendMsg_iPhone");
    registry.registerClass<TamvoSendMsg_iPad>("TamvoSendMsg_iPad");
    registry.registerClass<TamvoMessageViewController_iPhone>("TamvoMessageViewController_iPhone");
    registry.registerClass<TamvoMessageViewController_iPad>("TamvoMessageViewController_iPad");

    for (auto idiom : {kit::Idiom::Phone, kit::Idiom::Tablet}) {
        const bool phone = idiom == kit::Idiom::Phone;
        addSocialTourStop(phone ? "TamvoRightViewController_iPhone" : "TamvoForumUserMsgVC_iPad", idiom);
        addSocialTourStop(phone ? "TamvoFriendListVC_iPhone" : "TamvoFriendListVC_iPad", idiom,
                          {openFirstFriendGroup});
        addSocialTourStop(phone ? "TamvoMsgCenter_iPhone" : "TamvoMsgCenter_iPad", idiom);
        addSocialTourStop(phone ? "TamvoMessageViewController_iPhone" : "TamvoMessageViewController_iPad",
                          idiom, {}, TamvoTourStop::moreTab);
    }
}
