/*
 * Builds the tablet's login screen in viewDidLoad. pad_panel supplies a titled panel with its
 * cancel and confirm buttons, and the shared form is made and laid out inside that panel. The
 * buttons are wired before wireForm runs. Before sending, only empty fields are refused, and
 * registration is presented. An unbound outside account is kept in useId_ while a sheet offers
 * binding or registering, and that sheet's answer comes back through choiceClicked.
 */
#include "account/TamvoLoginViewController_iPad.h"

#include "account/TamvoPadPanel.h"
#include "account/TamvoRegistViewController_iPad.h"
#include "kit/NavigationController.h"
#include "ui/TamvoScreens.h"

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/Label.h"

void TamvoLoginViewController_iPad::viewDidLoad() {
    TamvoLoginViewController::viewDidLoad();
    auto& root = *view();
    auto bar = pad_panel::addTitledPanel(root, kPanelWidth, kPanelTop, 320, {kButtonWidth, kButtonHeight},
                                         kTitle, "登录");
    auto panel = bar.panel;
    backButton_ = bar.cancelButton;
    loginButton_ = bar.confirmButton;

    // The controls must exist before layOutForm places them and before wireForm sets their
    // delegates.
    makeFormControls();
    // The form starts 24 below the 36-high buttons, at y 60 in the panel, and spans the panel's
    // full 420.
    layOutForm(*panel, {0, kButtonHeight + 24}, kPanelWidth);

    auto self = std::static_pointer_cast<TamvoLoginViewController_iPad>(shared_from_this());
    loginButton_->addTarget(self, &TamvoLoginViewController_iPad::login, kit::ControlEventTouchUpInside);
    backButton_->addTarget(self, &TamvoLoginViewController_iPad::backClick, kit::ControlEventTouchUpInside);
    wireForm();
}

void TamvoLoginViewController_iPad::login(kit::Control&) {
    TamvoLoginViewController::login();
}

void TamvoLoginViewController_iPad::backClick(kit::Control&) {
    leave();
}

bool TamvoLoginViewController_iPad::checkBeforeLogin() {
    accountField().resignFirstResponder();
    passwordField().resignFirstResponder();
    // Empty is the only test here; no format is checked.
    if (accountField().text().empty() || passwordField().text().empty()) {
        showInputAlert(kEmptyMessage);
        return false;
    }
    return true;
}

void TamvoLoginViewController_iPad::showRegistration(const std::shared_ptr<kit::ViewController>& screen) {
    presentViewController(screen, true);
}

void TamvoLoginViewController_iPad::outsideAccountNotBound(const sys::OutsideAccount& account) {
    useId_ = account;
    auto self = std::static_pointer_cast<TamvoLoginViewController_iPad>(shared_from_this());
    auto sheet = std::make_shared<kit::ActionSheet>(std::nullopt, self, std::string("取消"), std::nullopt,
                                                    std::vector<std::string>{"绑定已有账户", "注册新用户"});
    sheet->setTag(kChoiceSheetTag);
    sheet->showInView(*view());
}

void TamvoLoginViewController_iPad::choiceClicked(int buttonIndex) {
    auto* navigation = navigationController();
    // Needs the account kept by outsideAccountNotBound and a navigation to push onto; any index
    // but 0 or 1 does nothing.
    if (!useId_ || !navigation || (buttonIndex != 0 && buttonIndex != 1)) return;
    if (buttonIndex == 0) {
        // If the named screen isn't a login form, the cast fails and nothing is pushed.
        auto bind = std::dynamic_pointer_cast<TamvoLoginViewController>(
            createScreen("TamvoBindViewController_iPad", "绑定已有账户"));
        if (!bind) return;
        // With the binding account set, that form hides its links and sends the account's id and
        // token with its login.
        bind->setBindingAccount(*useId_);
        navigation->pushViewController(bind, true);
        return;
    }
    auto registration = std::make_shared<TamvoRegistViewController_iPad>();
    registration->setOutsideAccount(*useId_);
    navigation->pushViewController(registration, true);
}
