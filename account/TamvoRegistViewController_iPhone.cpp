/*
 * Builds the phone's registration screen and resizes its scroll view as the region picker comes
 * and goes. viewDidLoad fills the space under the top bar with the scroll view and records its
 * resting frame and content size. It then sets the picker along the bottom, lays out the form, and
 * adds the top bar with this screen as its delegate. placePicker shrinks the scroll view to end
 * above a shown picker and restores the recorded values when the picker hides. Both ways back go
 * through close.
 */
#include "account/TamvoRegistViewController_iPhone.h"

#include <algorithm>

#include "gfx/Image.h"
#include "kit/NavigationController.h"
#include "kit/PickerView.h"
#include "kit/ScrollView.h"
#include "ui/ProgressHUD.h"

void TamvoRegistViewController_iPhone::viewDidLoad() {
    TamvoRegistViewController::viewDidLoad();
    auto& root = *view();
    root.setBackgroundColor(
        gfx::Color::patternImage(gfx::Image::named("VYRK_iPhone4_4S_Greytexture_bg.png")));
    const double top = TamvoNavgationView::kTop + TamvoNavgationView::kHeight;
    const double height = root.bounds().size.height - top;
    restScrollFrame_ = {0, top, kWidth, height};
    // The resting content is 200 points taller than the frame, so the form can scroll even with no
    // picker up.
    restContent_ = {kWidth, height + 200};
    scrollView_ = std::make_shared<kit::ScrollView>(restScrollFrame_);
    scrollView_->setContentSize(restContent_);
    scrollView_->setBackgroundColor(gfx::Color::clear());
    scrollView_->setAutoresizingMask(kit::FlexibleHeight);
    root.addSubview(scrollView_);
    pickerView_ = std::make_shared<kit::PickerView>(
        gfx::Rect{0, root.bounds().size.height - kPickerHeight, kWidth, kPickerHeight});
    pickerView_->setAutoresizingMask(kit::FlexibleTopMargin);
    // The form's frame is as tall as the space under the bar or the full form's height, whichever
    // is larger.
    loadForm({(kWidth - kRowWidth) / 2, 20, kRowWidth, std::max(height, kFullFormHeight)}, kRowWidth,
             kSwitchLeft);

    topBar_ = TamvoNavgationView::make({0, 0, kWidth, 0});
    topBar_->initWithTitle(std::string(kTitle), std::string("返回"), std::string("完成"));
    topBar_->setDelegate(std::static_pointer_cast<TamvoRegistViewController_iPhone>(shared_from_this()));
    root.addSubview(topBar_);
}

void TamvoRegistViewController_iPhone::placePicker(bool show) {
    TamvoRegistViewController::placePicker(show);
    if (!show) {
        scrollView_->setFrame(restScrollFrame_);
        scrollView_->setContentSize(restContent_);
        return;
    }
    // The form ends 10 points above the picker.
    auto frame = restScrollFrame_;
    // Example: a picker top at y 300 and a scroll view starting at y 64 give a height of 300 − 64
    // − 10 = 226.
    frame.size.height = pickerView_->frame().origin.y - restScrollFrame_.origin.y - 10;
    scrollView_->setFrame(frame);
    // Every row stays within reach above the picker.
    scrollView_->setContentSize(
        {kWidth, std::max(restScrollFrame_.size.height + 20, tableView()->frame().maxY() + 10)});
}

void TamvoRegistViewController_iPhone::navBackClick(kit::Button&) {
    close();
}

void TamvoRegistViewController_iPhone::close() {
    // Pops only when this screen is the top of its navigation stack. With no navigation
    // controller, or with another screen on top, it dismisses itself as a presented screen.
    if (auto* navigation = navigationController();
        navigation && navigation->topViewController().get() == this)
        navigation->popViewControllerAnimated(true);
    else
        dismissViewControllerAnimated(true);
}
