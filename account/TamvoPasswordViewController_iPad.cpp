#include "account/TamvoPasswordViewController_iPad.h"

#include "account/TamvoPadPanel.h"

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"

void TamvoPasswordViewController_iPad::viewDidLoad() {
    TamvoPasswordViewController::viewDidLoad();
    auto& root = *view();
    auto panel = pad_panel::addCentredPanel(root, kPanelWidth, kPanelTop, 220);
    backButton_ = pad_panel::panelButton({0, 0, kButtonWidth, kButtonHeight}, "取消", "VYRK_iPadHD_Cancelbtn",
                                         *gfx::Color::fromHex("5F5F5F"));
    saveButton_ = pad_panel::panelButton({kPanelWidth - kButtonWidth, 0, kButtonWidth, kButtonHeight}, "保存",
                                         "VYRK_iPadHD_Confirmbtn", gfx::Color::white());
    panel->addSubview(backButton_);
    panel->addSubview(saveButton_);
    auto title = std::make_shared<kit::Label>(
        gfx::Rect{kButtonWidth, 0, kPanelWidth - 2 * kButtonWidth, kButtonHeight});
    title->setText(kTitle);
    title->setFont(gfx::Font::boldSystem(20));
    title->setTextAlignment(gfx::TextAlignment::center);
    title->setTextColor(*gfx::Color::fromHex("5F5F5F"));
    title->setBackgroundColor(gfx::Color::clear());
    panel->addSubview(title);
    makeFields(*panel, {0, kButtonHeight + 24}, kPanelWidth);

    auto self = std::static_pointer_cast<TamvoPasswordViewController_iPad>(shared_from_this());
    saveButton_->addTarget(self, &TamvoPasswordViewController_iPad::navOkClick,
                           kit::ControlEventTouchUpInside);
    backButton_->addTarget(self, &TamvoPasswordViewController_iPad::navBackClick,
                           kit::ControlEventTouchUpInside);
}

void TamvoPasswordViewController_iPad::close() {
    // Presented alone or as the root of a navigation of its own.
    if (auto* navigation = navigationController(); navigation && navigation->presentingViewController())
        navigation->dismissViewControllerAnimated(true);
    else
        dismissViewControllerAnimated(true);
}
