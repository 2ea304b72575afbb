#include "account/TamvoLoginViewController_iPad.h"

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "ui/ProgressHUD.h"

namespace {

std::shared_ptr<kit::Button> loginPadButton(const gfx::Rect& frame, const char* title,
                                            const std::string& stem) {
    auto button = std::make_shared<kit::Button>(frame);
    button->setBackgroundImage(gfx::Image::named(stem + "_n.png"));
    button->setBackgroundImage(gfx::Image::named(stem + "_p.png"), kit::ControlStateHighlighted);
    button->setTitle(std::string(title));
    button->titleLabel().setFont(gfx::Font::system(16));
    return button;
}

}  // namespace

void TamvoLoginViewController_iPad::viewDidLoad() {
    TamvoLoginViewController::viewDidLoad();
    auto& root = *view();
    root.setBackgroundColor(gfx::Color::patternImage(gfx::Image::named("VYRK_iPadHD_Greytexture_bg.png")));

    auto panel = std::make_shared<kit::View>(
        gfx::Rect{(root.bounds().size.width - kPanelWidth) / 2, kPanelTop, kPanelWidth, 320});
    panel->setAutoresizingMask(kit::FlexibleLeftMargin | kit::FlexibleRightMargin);
    panel->setBackgroundColor(gfx::Color::clear());
    root.addSubview(panel);

    backButton_ = loginPadButton({0, 0, kButtonWidth, kButtonHeight}, "取消", "VYRK_iPadHD_Cancelbtn");
    backButton_->setTitleColor(*gfx::Color::fromHex("5F5F5F"));
    loginButton_ = loginPadButton({kPanelWidth - kButtonWidth, 0, kButtonWidth, kButtonHeight}, "登录",
                                  "VYRK_iPadHD_Confirmbtn");
    loginButton_->setTitleColor(gfx::Color::white());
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
