#include "account/TamvoLoginViewController_iPad.h"

#include "account/TamvoPadPanel.h"

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "ui/ProgressHUD.h"

void TamvoLoginViewController_iPad::viewDidLoad() {
    TamvoLoginViewController::viewDidLoad();
    auto& root = *view();
    auto panel = pad_panel::addCentredPanel(root, kPanelWidth, kPanelTop, 320);
    backButton_ = pad_panel::panelButton({0, 0, kButtonWidth, kButtonHeight}, "取消", "VYRK_iPadHD_Cancelbtn",
                                         *gfx::Color::fromHex("5F5F5F"));
    loginButton_ = pad_panel::panelButton({kPanelWidth - kButtonWidth, 0, kButtonWidth, kButtonHeight},
                                          "登录", "VYRK_iPadHD_Confirmbtn", gfx::Color::white());
    panel->addSubview(backButton_);
    panel->addSubview(loginButton_);
    auto title = std::make_shared<kit::Label>(
        gfx::Rect{kButtonWidth, 0, kPanelWidth - 2 * kButtonWidth, kButtonHeight});
    title->setText(kTitle);
    title->setFont(gfx::Font::boldSystem(20));
    title->setTextAlignment(gfx::TextAlignment::center);
    title->setTextColor(*gfx::Color::fromHex("5F5F5F"));
    title->setBackgroundColor(gfx::Color::clear());
    panel->addSubview(title);

    makeFormControls();
    layOutForm(*panel, {0, kButtonHeight + 24}, kPanelWidth);

    auto self = std::static_pointer_cast<TamvoLoginViewController_iPad>(shared_from_this());
    loginButton_->addTarget(self, &TamvoLoginViewController_iPad::login, kit::ControlEventTouchUpInside);
    backButton_->addTarget(self, &TamvoLoginViewController_iPad::backClick, kit::ControlEventTouchUpInside);
    wireForm();
}

void TamvoLoginViewController_iPad::viewWillDisappear(bool animated) {
    TamvoLoginViewController::viewWillDisappear(animated);
    ProgressHUD::stop();
}

void TamvoLoginViewController_iPad::login(kit::Control&) {
    TamvoLoginViewController::login();
}

void TamvoLoginViewController_iPad::backClick(kit::Control&) {
    cancel();
}

bool TamvoLoginViewController_iPad::checkBeforeLogin() {
    accountField().resignFirstResponder();
    passwordField().resignFirstResponder();
    if (accountField().text().empty() || passwordField().text().empty()) {
        showInputAlert(kEmptyMessage);
        return false;
    }
    return true;
}

void TamvoLoginViewController_iPad::showRegistration(const std::shared_ptr<kit::ViewController>& screen) {
    presentViewController(screen, true);
}
