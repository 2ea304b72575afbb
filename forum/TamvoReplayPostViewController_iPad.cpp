/*
 * Lays out the tablet reply form at fixed coordinates. The tablet navigation bar sits at kLeft,
 * and the title and the reply go to the left of the picture strip. The picture buttons and the
 * keyboard button go under the strip. The bar's back and commit taps reach the composer's
 * navBackClick and navOkClick.
 */
#include "forum/TamvoReplayPostViewController_iPad.h"

#include "forum/TamvoPictureStrip.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/Label.h"

void TamvoReplayPostViewController_iPad::layoutForm(kit::View& root) {
    auto self = std::static_pointer_cast<TamvoReplayPostViewController_iPad>(shared_from_this());
    root.setBackgroundColor(gfx::Color::patternImage(gfx::Image::named("VYRK_iPadHD_Greytexture_bg.png")));
    topBar_ = TamvoiPadNavView::make();
    topBar_->setFrame({kLeft, 20, TamvoiPadNavView::kFrame.size.width, TamvoiPadNavView::kFrame.size.height});
    topBar_->titleLable().setText(kTitle);
    centreTitle(*topBar_);
    topBar_->leftButton().setTitle(std::string("取消"));
    topBar_->rightButton().setTitle(std::string("确定"));
    topBar_->rightButton().setHidden(false);
    topBar_->setDelegate(std::weak_ptr<iPadNavDelegate>(self));
    root.addSubview(topBar_);

    // The form is kStripOrigin.x − kLeft − 20 = 528 points wide, leaving 20 points before the
    // strip; the reply's rect starts 70 above the strip's top, at y 130.
    makeTextView(root, {kLeft, 90, kStripOrigin.x - kLeft - 20, 30},
                 {kLeft, kStripOrigin.y - 70, kStripOrigin.x - kLeft - 20, 330});
    makeStrip({kStripOrigin.x, kStripOrigin.y, 172, TamvoPictureStrip::kHeight});
    root.addSubview(pictureStrip().sharedSelf());
    const gfx::Point buttons{kStripOrigin.x + 10, kStripOrigin.y + TamvoPictureStrip::kHeight + 12};
    addPictureButtons(root, buttons);
    // After the two picture buttons: the keyboard has no key of its own that puts it away.
    addKeyboardButton(root, {buttons.x + 2 * (kPictureButtonSide + 12), buttons.y});
}

void TamvoReplayPostViewController_iPad::willPickPicture() {
    // The reply stops editing before a picture is picked, so no keyboard is up while the picker
    // shows.
    mainTextView_->resignFirstResponder();
}

void TamvoReplayPostViewController_iPad::closeComposer() {
    // Presented by the thread view, alone or in a navigation of its own.
    popOrDismiss();
}
