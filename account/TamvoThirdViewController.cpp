/*
 * Lays out the phone choice page and sends the user on. loadFunctionView builds a top bar with a
 * cancel button and two stacked buttons. The first button pushes the screen registered as the
 * bind-account class. The second pushes a new registration screen. Both hand over the outside
 * account given through setUseId before the push, so setUseId must be called first.
 */
#include "account/TamvoThirdViewController.h"

#include "account/TamvoLoginViewController.h"
#include "account/TamvoRegistViewController_iPhone.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/NavigationController.h"
#include "ui/TamvoScreens.h"

namespace {

// A 300-point-wide row at x 10 and 44 points high. The pictures stretch only inside their 10-point
// edges, so the corners keep their shape.
std::shared_ptr<kit::Button> thirdChoiceButton(double y, const std::string& title) {
    auto button = std::make_shared<kit::Button>(gfx::Rect{10, y, 300, 44});
    button->setBackgroundImage(
        gfx::Image::named("VYRK_iPhone_Secpage_L_wbtn_n.png")->stretchable({10, 10, 10, 10}));
    button->setBackgroundImage(
        gfx::Image::named("VYRK_iPhone_Secpage_L_wbtn_p.png")->stretchable({10, 10, 10, 10}),
        kit::ControlStateHighlighted);
    button->setTitle(title);
    button->setTitleColor(gfx::Color::black());
    button->titleLabel().setFont(gfx::Font::system(16));
    return button;
}

}  // namespace

void TamvoThirdViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    loadFunctionView();
}

void TamvoThirdViewController::loadFunctionView() {
    auto& root = *view();
    root.setBackgroundColor(
        gfx::Color::patternImage(gfx::Image::named("VYRK_iPhone4_4S_Greytexture_bg.png")));
    // Needs shared_ptr ownership, as shared_from_this does.
    auto self = std::static_pointer_cast<TamvoThirdViewController>(shared_from_this());
    topBar_ = TamvoNavgationView::make({0, 0, root.bounds().size.width, 0});
    topBar_->initWithTitle(std::string(kTitle), std::string("取消"), std::nullopt);
    topBar_->rightButton().setHidden(true);
    topBar_->setDelegate(self);
    root.addSubview(topBar_);
    // The first button sits 10 points below the bar. The second sits 55 below the first, leaving
    // 11 points between the two 44-point buttons.
    const double top = TamvoNavgationView::kTop + TamvoNavgationView::kHeight + 10;
    bindButton_ = thirdChoiceButton(top, "绑定已有帐号");
    registButton_ = thirdChoiceButton(top + 55, "新用户注册");
    bindButton_->addTarget(self, &TamvoThirdViewController::firstClick, kit::ControlEventTouchUpInside);
    registButton_->addTarget(self, &TamvoThirdViewController::secondClick, kit::ControlEventTouchUpInside);
    root.addSubview(bindButton_);
    root.addSubview(registButton_);
}

void TamvoThirdViewController::navBackClick(kit::Button&) {
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void TamvoThirdViewController::firstClick() {
    // The screen comes from the class registry by name. A registered screen not derived from
    // TamvoLoginViewController casts to null.
    auto bind = std::dynamic_pointer_cast<TamvoLoginViewController>(
        createScreen("TamvoBindAccountViewController", "绑定已有帐号"));
    auto* navigation = navigationController();
    // Both the bind screen and a navigation controller are needed; without either the tap does
    // nothing.
    if (!bind || !navigation) return;
    bind->setBindingAccount(useId_);
    navigation->pushViewController(bind, true);
}

void TamvoThirdViewController::secondClick() {
    auto* navigation = navigationController();
    if (!navigation) return;
    // Built directly rather than through the registry, so this push does not depend on a
    // registered name.
    auto registration = std::make_shared<TamvoRegistViewController_iPhone>();
    registration->setOutsideAccount(useId_);
    navigation->pushViewController(registration, true);
}
