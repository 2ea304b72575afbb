/*
 * Lays out the phone composer on top of TamvoNewPostComposer and keeps three regions at the foot
 * of the screen from overlapping: the scrolling form, the bottom bar and the picker. layoutForm
 * builds the top bar, the scroll area that holds the form and the picture strip, the bottom bar
 * with its picture and keyboard buttons, and sets the picker's frame at the foot of the root view.
 * scrollFrame and bottomBarFrame are worked out from the view's current height, so they need a
 * view with its bounds set. pickViewAppear, keyboardWillShow, keyboardWillHide and hideKeybord
 * each resize the scroll area against the picker, keyboard or bar then at the bottom.
 */
#include "forum/TamvoNewPostViewController.h"

#include <algorithm>

#include "forum/TamvoPictureStrip.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/PickerView.h"
#include "kit/Screen.h"
#include "kit/ScrollView.h"
#include "kit/TextField.h"

namespace {

// The bottom bar: the picture buttons at the left, the keyboard button at the right.
std::shared_ptr<kit::View> phoneComposerBar(const gfx::Rect& frame) {
    // The bar is white, with a one-point grey rule along its top edge that follows the bar's width
    // through its autoresizing mask.
    auto bar = std::make_shared<kit::View>(frame);
    bar->setBackgroundColor(gfx::Color::white());
    auto line = std::make_shared<kit::View>(gfx::Rect{0, 0, frame.size.width, 1});
    line->setBackgroundColor(gfx::Color::rgb255(0xC8, 0xC8, 0xC8));
    line->setAutoresizingMask(kit::FlexibleWidth);
    bar->addSubview(line);
    return bar;
}

}  // namespace

gfx::Rect TamvoNewPostViewController::scrollFrame() {
    // The scroll area starts under the navigation view and ends at the top of the bottom bar: its
    // height is the view height minus that top minus kBottomBarHeight.
    const double top = TamvoNavgationView::kTop + TamvoNavgationView::kHeight;
    return {0, top, kWidth, view()->bounds().size.height - top - kBottomBarHeight};
}

gfx::Rect TamvoNewPostViewController::bottomBarFrame() {
    // The bar sits flush with the view's bottom edge across the full 320-point width.
    return {0, view()->bounds().size.height - kBottomBarHeight, kWidth, kBottomBarHeight};
}

void TamvoNewPostViewController::layoutForm(kit::View& root) {
    // shared_from_this needs the controller to be owned by a shared_ptr; self is the keyboard
    // button's target and the top bar's delegate.
    auto self = std::static_pointer_cast<TamvoNewPostViewController>(shared_from_this());
    root.setBackgroundColor(
        gfx::Color::patternImage(gfx::Image::named("VYRK_iPhone4_4S_Greytexture_bg.png")));
    mainScrollView_ = std::make_shared<kit::ScrollView>(scrollFrame());
    mainScrollView_->setBackgroundColor(gfx::Color::clear());
    // The content is 200 points taller than the application frame, so the form can be scrolled up
    // while the keyboard or the picker takes the lower part of the screen.
    mainScrollView_->setContentSize({kWidth, kit::Screen::main().applicationFrame().size.height + 200});
    root.addSubview(mainScrollView_);

    mainView_ = std::make_shared<kit::View>(gfx::Rect{0, 0, kWidth, kFormHeight});
    mainView_->setBackgroundColor(gfx::Color::clear());
    // The rows are 46 points apart (y 10, 56, 102), and the content text follows at y 148, 192
    // points tall. It ends at 340, inside the 350-point form.
    mainView_->addSubview(makeBoardField({10, 10, 300, kFieldHeight}));
    mainView_->addSubview(makeTypeField({10, 56, 300, kFieldHeight}));
    makeTextFields(*mainView_, {10, 102, 300, kFieldHeight}, {10, 148, 300, 192});
    mainScrollView_->addSubview(mainView_);
    // Just above the bottom bar while the scroll area rests.
    makeStrip(
        {0, scrollFrame().size.height - TamvoPictureStrip::kHeight, kWidth, TamvoPictureStrip::kHeight});
    // The strip is added to the scroll view, not to the root, so it scrolls together with the
    // form.
    mainScrollView_->addSubview(std::static_pointer_cast<kit::View>(pictureStrip().sharedSelf()));

    butomView_ = phoneComposerBar(bottomBarFrame());
    // The picture buttons start 12 points from the left. The keyboard button keeps the same
    // 12-point margin on the right: x = 320 − 12 − kPictureButtonSide.
    addPictureButtons(*butomView_, {12, 6});
    auto keyboard = std::make_shared<kit::Button>(
        gfx::Rect{kWidth - 12 - kPictureButtonSide, 6, kPictureButtonSide, kPictureButtonSide});
    keyboard->setImage(gfx::Image::named(kKeyboardPicture));
    keyboard->addTarget(self, &TamvoNewPostViewController::hideKeybord, kit::ControlEventTouchUpInside);
    butomView_->addSubview(keyboard);
    root.addSubview(butomView_);

    pickerView_->setFrame({0, root.bounds().size.height - kPickerHeight, kWidth, kPickerHeight});

    topBar_ = TamvoNavgationView::make({0, 0, kWidth, 0});
    topBar_->initWithTitle(std::string(kTitle), std::string("取消"), std::string("发表"));
    // The bar holds the controller only through a weak_ptr, so it does not keep the controller
    // alive.
    topBar_->setDelegate(std::weak_ptr<NavgationDelegate>(self));
    root.addSubview(topBar_);
}

void TamvoNewPostViewController::pickViewAppear() {
    // The form stays above the picker.
    auto frame = scrollFrame();
    // The scroll area ends where the picker begins: its height is the view height minus the scroll
    // top minus kPickerHeight. The base class is called only after the resize.
    frame.size.height = view()->bounds().size.height - frame.origin.y - kPickerHeight;
    mainScrollView_->setFrame(frame);
    TamvoNewPostComposer::pickViewAppear();
}

void TamvoNewPostViewController::hideKeybord() {
    // The full scroll frame comes back before the texts resign. The picker is neither hidden nor
    // shown here.
    mainScrollView_->setFrame(scrollFrame());
    titleText_->resignFirstResponder();
    contentView_->resignFirstResponder();
}

void TamvoNewPostViewController::keyboardWillShow(const gfx::Rect& keyboard) {
    pickerView_->setHidden(true);
    auto bar = bottomBarFrame();
    // The bar rides on the keyboard: with the keyboard's top at y 264, the bar's top is 264 −
    // kBottomBarHeight.
    bar.origin.y = keyboard.origin.y - kBottomBarHeight;
    butomView_->setFrame(bar);
    // The form scrolls above the bar, whatever the keyboard's height.
    auto frame = scrollFrame();
    // The clamp keeps the height at zero rather than negative when the bar rises above the scroll
    // area's top.
    frame.size.height = std::max(0.0, bar.origin.y - frame.origin.y);
    mainScrollView_->setFrame(frame);
}

void TamvoNewPostViewController::keyboardWillHide() {
    butomView_->setFrame(bottomBarFrame());
    // While the picker shows, the shorter frame set by pickViewAppear is kept, so the form stays
    // above the picker.
    if (pickerView_->isHidden()) mainScrollView_->setFrame(scrollFrame());
}
