#include "social/TamvoForumUserCentre_Twins.h"

#include "base/NotificationCenter.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/NavigationController.h"
#include "social/SocialViews.h"
#include "ui/SideMenuController.h"

namespace {

constexpr double kUserCentreTop = 20;  // below the status bar

}  // namespace

gfx::Rect TamvoRightViewController_iPhone::tableFrame() {
    const auto bounds = view()->bounds();
    return {kCoveredStrip, kUserCentreTop, bounds.size.width - kCoveredStrip,
            bounds.size.height - kUserCentreTop};
}

void TamvoRightViewController_iPhone::addPaneViews() {
    auto& root = *view();
    root.setBackgroundColor(gfx::Color::patternImage(gfx::Image::named(kSocialPageTexture)));
    const auto bounds = root.bounds();
    auto back = std::make_shared<kit::Button>(
        gfx::Rect{bounds.size.width - 45, bounds.size.height - 30 - 20, 37, 20});
    back->setImage(gfx::Image::named(kBackPicture));
    back->setAutoresizingMask(kit::FlexibleLeftMargin | kit::FlexibleTopMargin);
    back->addTarget(std::static_pointer_cast<TamvoRightViewController_iPhone>(shared_from_this()),
                    &TamvoRightViewController_iPhone::backBtnTapped, kit::ControlEventTouchUpInside);
    root.addSubview(back);
}

const char* TamvoRightViewController_iPhone::screenOfRow(int row) const {
    return kUserCentreRows.at(std::size_t(row)).phoneScreen;
}

SideMenuController* TamvoRightViewController_iPhone::container() const {
    return dynamic_cast<SideMenuController*>(parentViewController());
}

kit::NavigationController* TamvoRightViewController_iPhone::communityStack() const {
    if (auto* menu = container())
        if (auto host = menu->mainVC()) return host->navigationController();
    // Shown alone (the tour): its own stack.
    return navigationController();
}

void TamvoRightViewController_iPhone::backBtnTapped(kit::Control&) {
    if (auto* menu = container()) menu->showRootController(true);
}

void TamvoRightViewController_iPhone::pushScreen(const std::shared_ptr<kit::ViewController>& screen) {
    auto* stack = communityStack();
    if (!stack) return;
    screen->setHidesBottomBarWhenPushed(true);
    stack->pushViewController(screen, true);
}

void TamvoRightViewController_iPhone::closeOpenedScreens() {
    auto* menu = container();
    auto* stack = communityStack();
    if (menu && stack && stack->viewControllers().size() > 1) stack->popToRootViewControllerAnimated(false);
}

gfx::Rect TamvoForumUserMsgVC_iPad::tableFrame() {
    const auto bounds = view()->bounds();
    return {0, kUserCentreTop, bounds.size.width, bounds.size.height - kUserCentreTop};
}

const char* TamvoForumUserMsgVC_iPad::screenOfRow(int row) const {
    return kUserCentreRows.at(std::size_t(row)).tabletScreen;
}

void TamvoForumUserMsgVC_iPad::pushScreen(const std::shared_ptr<kit::ViewController>& screen) {
    // A row of this menu, like a board of the other, takes away what holds the forum pane beside it.
    base::NotificationCenter::defaultCenter().post(kMenuChosen);
    if (auto* stack = navigationController()) stack->pushViewController(screen, true);
}

void TamvoForumUserMsgVC_iPad::closeOpenedScreens() {
    auto* stack = navigationController();
    if (stack && stack->topViewController().get() != this) stack->popToViewController(this, false);
}
