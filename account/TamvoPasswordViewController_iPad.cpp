#include "account/TamvoPasswordViewController_iPad.h"

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"

namespace {

std::shared_ptr<kit::Button> passwordPadButton(const gfx::Rect& frame, const char* title,
                                               const std::string& stem, const gfx::Color& titleColour) {
    auto button = std::make_shared<kit::Button>(frame);
    button->setBackgroundImage(gfx::Image::named(stem + "_n.png"));
    button->setBackgroundImage(gfx::Image::named(stem + "_p.png"), kit::ControlStateHighlighted);
    button->setTitle(std::string(title));
    button->setTitleColor(titleColour);
    button->titleLabel().setFont(gfx::Font::system(16));
    return button;
}

}  // namespace

void TamvoPasswordViewController_iPad::viewDidLoad() {
    TamvoPasswordViewController::viewDidLoad();
    auto& root = *view();
    root.setBackgroundColor(gfx::Color::patternImage(gfx::Image::named("VYRK_iPadHD_Greytexture_bg.png")));
    auto panel = std::make_shared<kit::View>(
        gfx::Rect{(root.bounds().size.width - kPanelWidth) / 2, kPanelTop, kPanelWidth, 220});
    panel->setAutoresizingMask(kit::FlexibleLeftMargin | kit::FlexibleRightMargin);
    panel->setBackgroundColor(gfx::Color::clear());
    root.addSubview(panel);

    backButton_ = passwordPadButton({0, 0, kButtonWidth, kButtonHeight}, "取消", "VYRK_iPadHD_Cancelbtn",
                                    *gfx::Color::fromHex("5F5F5F"));
    saveButton_ = passwordPadButton({kPanelWidth - kButtonWidth, 0, kButtonWidth, kButtonHeight}, "保存",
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
