#include "account/TamvoRegistViewController_iPad.h"

#include <algorithm>

#include "account/TamvoPadPanel.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/PickerView.h"
#include "kit/ScrollView.h"

void TamvoRegistViewController_iPad::viewDidLoad() {
    TamvoRegistViewController::viewDidLoad();
    auto& root = *view();
    root.setBackgroundColor(gfx::Color::patternImage(gfx::Image::named("VYRK_iPadHD_Greytexture_bg.png")));
    // The bar stays where it is: only the rows under it scroll, so the
    // keyboard scrolling a lower row into sight never takes 注册 away.
    auto bar = pad_panel::addTitledPanel(root, kPanelWidth, kPanelTop, kButtonHeight,
                                         {kButtonWidth, kButtonHeight}, kTitle, "注册");
    backButton_ = bar.cancelButton;
    registButton_ = bar.confirmButton;

    const double scrollTop = kPanelTop + kButtonHeight;
    restScrollFrame_ = {0, scrollTop, root.bounds().size.width, root.bounds().size.height - scrollTop};
    scrollView_ = std::make_shared<kit::ScrollView>(restScrollFrame_);
    scrollView_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    root.addSubview(scrollView_);

    const double formTop = 24;
    // Seven rows and the detailed-address row, their hints beside them.
    const double formHeight = 8 * kRowHeight;
    const double left = (root.bounds().size.width - kRowWidth) / 2;
    // Beside the form, ending where the address row (the sixth) begins, so
    // the rows keep their place.
    pickerView_ = std::make_shared<kit::PickerView>(
        gfx::Rect{left + kRowWidth + 10, scrollTop + formTop + 5 * kRowHeight - kPickerHeight, kPickerWidth,
                  kPickerHeight});
    pickerView_->setAutoresizingMask(kit::FlexibleLeftMargin | kit::FlexibleRightMargin);
    scrollView_->setContentSize(
        {root.bounds().size.width, std::max(restScrollFrame_.size.height, formTop + formHeight + 20)});
    loadForm({left, formTop, kRowWidth, formHeight}, kRowWidth, kSwitchLeft);
    tableView()->setAutoresizingMask(kit::FlexibleLeftMargin | kit::FlexibleRightMargin);

    auto self = std::static_pointer_cast<TamvoRegistViewController_iPad>(shared_from_this());
    registButton_->addTarget(self, &TamvoRegistViewController_iPad::registClick,
                             kit::ControlEventTouchUpInside);
    backButton_->addTarget(self, &TamvoRegistViewController_iPad::backClick, kit::ControlEventTouchUpInside);
}

void TamvoRegistViewController_iPad::close() {
    // From the login screen this returns to it; after an outside login the
    // presented stack closes with it.
    if (auto* navigation = navigationController(); navigation && navigation->presentingViewController())
        navigation->dismissViewControllerAnimated(true);
    else
        dismissViewControllerAnimated(true);
}
