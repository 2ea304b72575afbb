/*
 * Supplies the phone and tablet twins of the show-order composer. The phone fills the screen and
 * puts the picture buttons in a white bar on its bottom edge. As the keyboard shows and hides,
 * that bar moves onto the keyboard's top edge and back, and the form's scroll view is cut to end
 * at the bar's top. The tablet is a form sheet of kSheetSize; its bar is refitted to the sheet's
 * width, and its buttons sit under the picture strip inside the form.
 */
#include "orders/TamvoBaskOrderForm_Twins.h"

#include <algorithm>

#include "base/NotificationCenter.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/Keyboard.h"
#include "kit/Label.h"
#include "kit/Screen.h"
#include "orders/AfterSaleParts.h"
#include "ui/WeakCalls.h"

// ---- Phone ----------------------------------------------------------------

TamvoBaskOrderViewController_iPhone::~TamvoBaskOrderViewController_iPhone() {
    // Drops the keyboard observers that placeButtons registered for this screen.
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void TamvoBaskOrderViewController_iPhone::loadView() {
    setView(std::make_shared<kit::View>(kit::Screen::main().bounds()));
}

double TamvoBaskOrderViewController_iPhone::addTopBar() {
    view()->setBackgroundColor(gfx::Color::patternImage(gfx::Image::named(after_sale::kPhoneTexture)));
    return after_sale::addBar(*this,
                              after_sale::phoneBar(*this, kTitle, kCancelTitle, std::string(kSendTitle)));
}

// Width 320 makes each button (320 − 60)/2 = 130 wide, at x 20 and 170, so there are 20 points on
// each side and between them.
void TamvoBaskOrderViewController_iPhone::placeButtons(const std::shared_ptr<kit::Button>& camera,
                                                       const std::shared_ptr<kit::Button>& library) {
    const auto bounds = view()->bounds();
    butomView_ = std::make_shared<kit::View>(
        gfx::Rect{0, bounds.size.height - kButtomHeight, bounds.size.width, kButtomHeight});
    butomView_->setBackgroundColor(gfx::Color::white());
    // It stays on the bottom edge when the screen's view gets its final height.
    butomView_->setAutoresizingMask(kit::FlexibleTopMargin | kit::FlexibleWidth);
    auto line = std::make_shared<kit::View>(gfx::Rect{0, 0, bounds.size.width, 1});
    line->setBackgroundColor(after_sale::kLine);
    butomView_->addSubview(line);
    const double width = (bounds.size.width - 60) / 2;
    camera->setFrame({20, 8, width, 32});
    library->setFrame({40 + width, 8, width, 32});
    butomView_->addSubview(camera);
    butomView_->addSubview(library);
    view()->addSubview(butomView_);
    // The scroll view follows the view's own resizing; fitFormAbove then ends it at the bar.
    formScroll_->setAutoresizingMask(kit::FlexibleHeight | kit::FlexibleWidth);
    fitFormAbove(butomView_->frame().origin.y);

    auto self = std::static_pointer_cast<TamvoBaskOrderViewController_iPhone>(shared_from_this());
    weak_calls::observe(self, kit::keyboardWillShowNotification,
                        &TamvoBaskOrderViewController_iPhone::KeyboardWillChangeFrame);
    weak_calls::observe(self, kit::keyboardWillHideNotification,
                        &TamvoBaskOrderViewController_iPhone::KeyboardWillHideFrame);
}

// `bottom` is where the bar's bottom edge goes; the form is refitted to the bar's new top.
void TamvoBaskOrderViewController_iPhone::moveButtomView(double bottom) {
    auto frame = butomView_->frame();
    frame.origin.y = bottom - frame.size.height;
    butomView_->setFrame(frame);
    fitFormAbove(frame.origin.y);
}

// A form at y 64 with the bar at y 400 becomes 336 high; a bar above the form's top gives 0.
void TamvoBaskOrderViewController_iPhone::fitFormAbove(double barTop) {
    // What the bar covers scrolls into sight above it; nothing lies under the bar.
    auto frame = formScroll_->frame();
    frame.size.height = std::max(0.0, barTop - frame.origin.y);
    formScroll_->setFrame(frame);
}

void TamvoBaskOrderViewController_iPhone::KeyboardWillChangeFrame(const base::Notification& notification) {
    // The bar's bottom edge meets the keyboard's top edge, whatever the keyboard's height.
    if (const auto* end = notification.info<gfx::Rect>(kit::keyboardFrameEndUserInfoKey)) {
        // The end frame is in screen coordinates.
        const auto keyboard = view()->convertRectFrom(*end, nullptr);
        // A keyboard that starts below the view keeps the bar on the view's bottom edge.
        moveButtomView(std::min(view()->bounds().size.height, keyboard.origin.y));
    }
}

// Puts the bar back on the view's bottom edge.
void TamvoBaskOrderViewController_iPhone::KeyboardWillHideFrame(const base::Notification&) {
    moveButtomView(view()->bounds().size.height);
}

// ---- Tablet ---------------------------------------------------------------

TamvoBaskViewController_iPad::TamvoBaskViewController_iPad() {
    // Presented as a form sheet rather than full screen.
    setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
}

void TamvoBaskViewController_iPad::loadView() {
    setView(std::make_shared<kit::View>(gfx::Rect{{0, 0}, kSheetSize}));
}

// The right button goes 15 points in from the sheet's right end, and a title w wide goes at (sheet
// width − w)/2.
double TamvoBaskViewController_iPad::addTopBar() {
    view()->setBackgroundColor(gfx::Color::patternImage(gfx::Image::named(after_sale::kTabletTexture)));
    auto bar = after_sale::tabletBar(*this, kTitle, std::string(kSendTitle), std::string(kCancelTitle));
    // The sheet is narrower than a pane: the bar spans it, its right button at its right end.
    const double width = kSheetSize.width;
    bar->setFrame({0, 0, width, bar->frame().size.height});
    auto right = bar->rightButton().frame();
    right.origin.x = width - right.size.width - 15;
    bar->rightButton().setFrame(right);
    auto title = bar->titleLable().frame();
    title.origin.x = (width - title.size.width) / 2;
    bar->titleLable().setFrame(title);
    return after_sale::addBar(*this, bar);
}

// The buttons sit 30 below the strip, 120 wide at x 10 and 140. They lie inside mainView_, so they
// scroll with the form.
void TamvoBaskViewController_iPad::placeButtons(const std::shared_ptr<kit::Button>& camera,
                                                const std::shared_ptr<kit::Button>& library) {
    const double top = kStripTop + order_line::kStripHeight + 30;
    camera->setFrame({10, top, 120, 32});
    library->setFrame({140, top, 120, 32});
    mainView_->addSubview(camera);
    mainView_->addSubview(library);
}
