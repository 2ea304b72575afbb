/*
 * Sets up the phone community tab around one SideMenuController. viewDidLoad makes the forum home
 * the container's centre, links the home and the container to each other, and builds both side
 * screens by name. It then adds the container as a child that fills the view. The later lifecycle
 * calls keep the tab bar's frame current. viewDidAppear hands the container the tab bar
 * controller's bar.
 */
#include "forum/TamvoForumViewController_iPhone.h"

#include "forum/TamvoForumMainViewController_iPhone.h"
#include "forum/TamvoLeftViewController_iPhone.h"
#include "kit/NavigationController.h"
#include "kit/TabBar.h"
#include "kit/TabBarController.h"
#include "ui/SideMenuController.h"
#include "ui/TamvoScreens.h"

void TamvoForumViewController_iPhone::viewDidLoad() {
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true);
    home_ = std::make_shared<TamvoForumMainViewController_iPhone>();
    menuController_ = std::make_shared<SideMenuController>(home_);
    home_->setMemuController(menuController_);
    menuController_->setMainVC(shared_from_this());
    auto boardMenu = createScreen(kLeftMenu, "论坛版块");
    // The home and the container reach the left screen only when createScreen returns a
    // TamvoLeftViewController_iPhone; any other screen is installed without them.
    if (auto* left = dynamic_cast<TamvoLeftViewController_iPhone*>(boardMenu.get())) {
        left->setLeftMemuController(menuController_);
        left->setRootCtr(home_);
    }
    menuController_->setLeftViewController(boardMenu);
    menuController_->setRightViewController(createScreen(kRightMenu, "个人中心"));
    addChildViewController(menuController_);
    menuController_->view()->setFrame(view()->bounds());
    view()->addSubview(menuController_->view());
}

void TamvoForumViewController_iPhone::viewWillAppear(bool) {
    menuController_->changeTabbarFrame();
}

void TamvoForumViewController_iPhone::viewDidAppear(bool) {
    auto* tabs = tabBarController();
    // The bar is handed over once: a later appearance finds mainTabBar already set and does
    // nothing.
    if (tabs && !menuController_->mainTabBar()) menuController_->setMainTabBar(&tabs->tabBar());
}

void TamvoForumViewController_iPhone::viewDidLayoutSubviews() {
    if (menuController_) menuController_->changeTabbarFrame();
}
