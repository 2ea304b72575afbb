/*
 * Lays out the tablet composer on top of TamvoNewPostComposer. The top bar, the fields, the
 * picker, the strip and the picture buttons all go straight onto the root view, with no scroll
 * area. Before a picture is picked both texts give up the keyboard, and a keyboard only hides the
 * picker and moves nothing.
 */
#include "forum/TamvoNewPostViewController_iPad.h"

#include "forum/TamvoPictureStrip.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/PickerView.h"
#include "kit/TextField.h"

void TamvoNewPostViewController_iPad::layoutForm(kit::View& root) {
    // The top bar holds self only through a weak_ptr.
    auto self = std::static_pointer_cast<TamvoNewPostViewController_iPad>(shared_from_this());
    root.setBackgroundColor(gfx::Color::patternImage(gfx::Image::named("VYRK_iPadHD_Greytexture_bg.png")));
    topBar_ = TamvoiPadNavView::make();
    topBar_->setFrame({kLeft, 20, TamvoiPadNavView::kFrame.size.width, TamvoiPadNavView::kFrame.size.height});
    topBar_->titleLable().setText(kTitle);
    centreTitle(*topBar_);
    topBar_->leftButton().setTitle(std::string("取消"));
    topBar_->rightButton().setTitle(std::string("发表"));
    topBar_->rightButton().setHidden(false);
    topBar_->setDelegate(std::weak_ptr<iPadNavDelegate>(self));
    root.addSubview(topBar_);

    // half is (720 − 20) / 2 = 350, so the board field covers x 152–502 and the type field covers
    // 522–872, which is kLeft + kFormWidth.
    const double half = (kFormWidth - 20) / 2;
    root.addSubview(makeBoardField({kLeft, 90, half, kFieldHeight}));
    root.addSubview(makeTypeField({kLeft + half + 20, 90, half, kFieldHeight}));
    // The title field is 96 points narrower (624) to leave room for the picture buttons at x 788.
    // The content starts at the picker's y of 200, so the picker covers it while it shows.
    makeTextFields(root, {kLeft, 140, kFormWidth - 96, kFieldHeight},
                   {kLeft, kPickerOrigin.y, kFormWidth, 236});
    // The picker is 4 points wider than the form and starts 2 points left of kLeft.
    pickerView_->setFrame({kPickerOrigin.x, kPickerOrigin.y, kFormWidth + 4, kPickerHeight});

    makeStrip({kStripOrigin.x, kStripOrigin.y, kFormWidth, TamvoPictureStrip::kHeight});
    root.addSubview(pictureStrip().sharedSelf());
    // Beside the title, so that the keyboard never covers them.
    addPictureButtons(root, {kLeft + kFormWidth - 84, 142});
}

void TamvoNewPostViewController_iPad::willPickPicture() {
    titleText_->resignFirstResponder();
    contentView_->resignFirstResponder();
}

// The keyboard's frame is not used; no view moves for it.
void TamvoNewPostViewController_iPad::keyboardWillShow(const gfx::Rect&) {
    pickerView_->setHidden(true);
}
