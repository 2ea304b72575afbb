/*
 * Actions of the phone board menu. A chosen row reloads the forum home for that section before the
 * side menu slides back to it. Feedback is pushed on the navigation controller of the side menu's
 * main screen, not on the menu's own.
 */
#include "forum/TamvoLeftViewController_iPhone.h"

#include "forum/TamvoForumMainViewController_iPhone.h"
#include "gfx/Color.h"
#include "gfx/Image.h"
#include "kit/NavigationController.h"
#include "ui/SideMenuController.h"
#include "ui/TamvoScreens.h"

void TamvoLeftViewController_iPhone::paintBackground(kit::View& root) {
    root.setBackgroundColor(
        gfx::Color::patternImage(gfx::Image::named("VYRK_iPhone4_4S_Greytexture_bg.png")));
}

void TamvoLeftViewController_iPhone::leftBackClick() {
    if (auto menu = leftMemuController_.lock()) menu->showRootController(true);
}

// The home is reloaded first, so it already shows the new section when the side menu slides back.
// If the home is gone, the menu still slides back.
void TamvoLeftViewController_iPhone::sectionChosen(int row) {
    if (auto home = rootCtr_.lock()) home->reloadMainView(row);
    if (auto menu = leftMemuController_.lock()) menu->showRootController(true);
}

void TamvoLeftViewController_iPhone::openFeedback() {
    auto menu = leftMemuController_.lock();
    auto host = menu ? menu->mainVC() : nullptr;
    auto* navigation = host ? host->navigationController() : nullptr;
    // If the side menu, its main screen or that screen's navigation controller is gone, nothing is
    // pushed and the tab bar frame stays as it is.
    if (!navigation) return;
    auto feedback = createScreen(kFeedbackScreen, "意见反馈");
    feedback->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(feedback, true);
    menu->changeTabbarFrame();
}
