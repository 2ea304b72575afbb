/*
 * Gives the comment controller its phone and tablet pieces. Each one paints its own background
 * texture, adds its own bar and returns that bar's bottom, and places the shared comment area in
 * the scroll view the base class built under the bar.
 */
#include "orders/TamvoCommentViewController_Twins.h"

#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ScrollView.h"
#include "kit/TextView.h"
#include "orders/AfterSaleParts.h"

// ---- Phone ----------------------------------------------------------------

double TamvoCommentViewController_iPhone::addTopBar() {
    view()->setBackgroundColor(gfx::Color::patternImage(gfx::Image::named(after_sale::kPhoneTexture)));
    // The value returned is the bar's bottom, which viewDidLoad uses as the scroll view's top.
    return after_sale::addBar(*this, after_sale::phoneBar(*this, kTitle, "返回", std::string(kSendTitle)));
}

void TamvoCommentViewController_iPhone::placeCommentView(kit::ScrollView& scroll) {
    const auto size = scroll.bounds().size;
    // The content is kExtraScroll (150) taller than the scroll view, so a 504-tall scroll view
    // scrolls over 654 points and the area can move up above the keyboard.
    scroll.setContentSize({size.width, size.height + kExtraScroll});
    // A tap beside the inputs closes the keyboard.
    auto hide = std::make_shared<kit::Button>(gfx::Rect{0, 0, size.width, size.height + kExtraScroll});
    auto self = std::static_pointer_cast<TamvoCommentViewController_iPhone>(shared_from_this());
    hide->addTarget(self, &TamvoCommentViewController_iPhone::hideWord, kit::ControlEventTouchUpInside);
    // The hide button covers the whole content and is added before commentView_, so it lies under
    // the area and only gets taps that land outside it.
    scroll.addSubview(hide);
    // The area spans the full width and sits 10 points below the content's top.
    commentView_->setFrame({0, 10, size.width, kCommentHeight});
    scroll.addSubview(commentView_);
}

void TamvoCommentViewController_iPhone::hideWord(kit::Control&) {
    contentTextView().resignFirstResponder();
}

// ---- Tablet ---------------------------------------------------------------

double TamvoCommentViewController_iPad::addTopBar() {
    view()->setBackgroundColor(gfx::Color::patternImage(gfx::Image::named(after_sale::kTabletTexture)));
    return after_sale::addBar(*this, after_sale::tabletBar(*this, kTitle, std::string(kSendTitle)));
}

void TamvoCommentViewController_iPad::placeCommentView(kit::ScrollView& scroll) {
    // Keeps the width buildCommentView gave the area (at most 720) and sets it 20 in from the left
    // and 28 down.
    commentView_->setFrame({kAreaLeft, kAreaGap, commentView_->frame().size.width, kCommentHeight});
    scroll.addSubview(commentView_);
    // The area and a gap under it: what scrolls once the keyboard shortens the view.
    scroll.setContentSize({scroll.bounds().size.width, kAreaGap + kCommentHeight + kAreaGap});
}
