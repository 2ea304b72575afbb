#include "orders/TamvoCommentViewController_Twins.h"

#include "base/NotificationCenter.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/Keyboard.h"
#include "kit/ScrollView.h"
#include "kit/TextView.h"
#include "orders/AfterSaleParts.h"
#include "ui/ProgressHUD.h"
#include "ui/WeakCalls.h"

// ---- Phone ----------------------------------------------------------------

TamvoCommentViewController_iPhone::~TamvoCommentViewController_iPhone() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

double TamvoCommentViewController_iPhone::addTopBar() {
    view()->setBackgroundColor(gfx::Color::patternImage(gfx::Image::named(after_sale::kPhoneTexture)));
    return after_sale::addBar(*this, after_sale::phoneBar(*this, kTitle, "返回", std::string(kSendTitle)));
}

void TamvoCommentViewController_iPhone::placeCommentView(double top) {
    const auto bounds = view()->bounds();
    const double scrollHeight = bounds.size.height - top;
    mainScrollView_ = std::make_shared<kit::ScrollView>(gfx::Rect{0, top, bounds.size.width, scrollHeight});
    mainScrollView_->setContentSize({bounds.size.width, scrollHeight + kExtraScroll});
    mainScrollView_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    // A tap beside the inputs closes the keyboard.
    auto hide =
        std::make_shared<kit::Button>(gfx::Rect{0, 0, bounds.size.width, scrollHeight + kExtraScroll});
    auto self = std::static_pointer_cast<TamvoCommentViewController_iPhone>(shared_from_this());
    hide->addTarget(self, &TamvoCommentViewController_iPhone::hideWord, kit::ControlEventTouchUpInside);
    mainScrollView_->addSubview(hide);
    commentView_->setFrame({0, 10, bounds.size.width, kCommentHeight});
    mainScrollView_->addSubview(commentView_);
    view()->addSubview(mainScrollView_);
}

void TamvoCommentViewController_iPhone::viewDidLoad() {
    TamvoCommentViewController::viewDidLoad();
    auto self = std::static_pointer_cast<TamvoCommentViewController_iPhone>(shared_from_this());
    weak_calls::observe(self, kit::keyboardWillShowNotification,
                        &TamvoCommentViewController_iPhone::keyboardWillChangeFrame);
    weak_calls::observe(self, kit::keyboardWillHideNotification,
                        &TamvoCommentViewController_iPhone::keyboardWillHide);
}

void TamvoCommentViewController_iPhone::hideWord(kit::Control&) {
    contentTextView().resignFirstResponder();
}

void TamvoCommentViewController_iPhone::keyboardWillChangeFrame(const base::Notification& notification) {
    const auto* end = notification.info<gfx::Rect>(kit::keyboardFrameEndUserInfoKey);
    if (!end) return;
    // The form ends where the keyboard begins (its end frame is in screen coordinates), so the
    // text view can be scrolled above it.
    const auto keyboard = view()->convertRectFrom(*end, nullptr);
    auto frame = mainScrollView_->frame();
    frame.size.height = std::max(0.0, std::min(restingHeight(), keyboard.origin.y - frame.origin.y));
    mainScrollView_->setFrame(frame);
}

void TamvoCommentViewController_iPhone::keyboardWillHide(const base::Notification&) {
    auto frame = mainScrollView_->frame();
    frame.size.height = restingHeight();
    mainScrollView_->setFrame(frame);
}

double TamvoCommentViewController_iPhone::restingHeight() {
    return view()->bounds().size.height - mainScrollView_->frame().origin.y;
}

// ---- Tablet ---------------------------------------------------------------

TamvoCommentViewController_iPad::~TamvoCommentViewController_iPad() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

double TamvoCommentViewController_iPad::addTopBar() {
    view()->setBackgroundColor(gfx::Color::patternImage(gfx::Image::named(after_sale::kTabletTexture)));
    return after_sale::addBar(*this, after_sale::tabletBar(*this, kTitle, std::string(kSendTitle)));
}

void TamvoCommentViewController_iPad::placeCommentView(double top) {
    commentView_->setFrame({kAreaLeft, top + kAreaGap, commentView_->frame().size.width, kCommentHeight});
    view()->addSubview(commentView_);
}

void TamvoCommentViewController_iPad::viewDidLoad() {
    TamvoCommentViewController::viewDidLoad();
    auto self = std::static_pointer_cast<TamvoCommentViewController_iPad>(shared_from_this());
    weak_calls::observe(self, kit::keyboardWillShowNotification,
                        &TamvoCommentViewController_iPad::keyboardWillShow);
    weak_calls::observe(self, kit::keyboardWillHideNotification,
                        &TamvoCommentViewController_iPad::keyboardWillHide);
}

void TamvoCommentViewController_iPad::keyboardWillShow(const base::Notification&) {
    // The member pages lift their pane while the keyboard shows.
    base::NotificationCenter::defaultCenter().post("changeFrame", true);
}

void TamvoCommentViewController_iPad::keyboardWillHide(const base::Notification&) {
    base::NotificationCenter::defaultCenter().post("changeFrame", false);
}
