/*
 * Manages one shared sign-in pop-up window and its delayed teardown. sharedView creates the single
 * instance on first use. showSignWindow builds the dimmed window and its card when none exists and
 * makes the window key. A tap on the window or on the close button calls endShowSignEveryDay,
 * which fades the window and schedules clearMaskWindow after kClearDelay. clearPending_ marks that
 * interval, so a second tap schedules nothing and a new show cancels the pending clear and
 * rebuilds. The destructor and resetForTesting cancel any clear scheduled for this object.
 */
#include "account/TamvoSignView.h"

#include "base/RunLoop.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Animation.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/Screen.h"
#include "kit/TapGestureRecognizer.h"
#include "kit/Window.h"
#include "ui/TamvoActionMaskWindow.h"
#include "ui/TamvoSignWindowHook.h"

namespace {

std::shared_ptr<TamvoSignView>& signViewInstance() {
    // A function-local static, so the instance is created on the first call and held until
    // resetForTesting drops it.
    static std::shared_ptr<TamvoSignView> shared;
    return shared;
}

std::shared_ptr<kit::Label> signCardLabel(const gfx::Rect& frame, const char* text) {
    auto label = std::make_shared<kit::Label>(frame);
    label->setText(text);
    label->setFont(gfx::Font::system(17));
    label->setBackgroundColor(gfx::Color::clear());
    return label;
}

}  // namespace

std::shared_ptr<TamvoSignView> TamvoSignView::sharedView() {
    auto& shared = signViewInstance();
    // Passkey is private, so only members of this class can name it and reach the public
    // constructor through make_shared.
    if (!shared) shared = std::make_shared<TamvoSignView>(Passkey{});
    return shared;
}

void TamvoSignView::resetForTesting() {
    auto& shared = signViewInstance();
    if (!shared) return;
    shared->cancelPendingClear();
    if (shared->maskWindow_) shared->maskWindow_->setHidden(true);
    shared.reset();
}

void TamvoSignView::installHook() {
    TamvoSignWindowHook::setShowSignWindow([] { TamvoSignView::showSignWindow(); });
}

TamvoSignView::~TamvoSignView() {
    cancelPendingClear();
}

void TamvoSignView::showSignWindow() {
    auto view = sharedView();
    // A card that is fading away would otherwise be wiped by its pending clear.
    if (view->clearPending_) {
        // Cancels the scheduled clear and drops the fading window now, so the check below builds a
        // new one.
        view->cancelPendingClear();
        view->clearMaskWindow();
    }
    if (!view->maskWindow_) view->initEveryDayWindow();
    view->maskWindow_->makeKeyAndVisible();
}

void TamvoSignView::initEveryDayWindow() {
    maskWindow_ = std::make_shared<kit::Window>(kit::Screen::main().bounds());
    maskWindow_->setBackgroundColor(gfx::Color::rgb(0, 0, 0, 0.7));
    maskWindow_->setWindowLevel(kit::windowLevelNormal);
    maskWindow_->setModal(true);
    // The targets below hold this instance; shared_from_this requires it to be owned by a
    // shared_ptr, which sharedView ensures.
    auto self = shared_from_this();

    auto card = std::make_shared<kit::ImageView>(gfx::Image::named("VYRK_iPhone_qdtips_bg.png"));
    card->setFrame({0, 0, kCardWidth, kCardHeight});
    card->setTag(kCardTag);
    // The card takes no touches: a tap on it reaches the window's recogniser.
    card->setUserInteractionEnabled(false);

    // In the card's corner, inside it as every control of a card is.
    auto close = std::make_shared<kit::Button>(gfx::Rect{kCardWidth - 30, 0, 30, 30});
    close->setImage(gfx::Image::named("VYRK_iPhone_qdtips_closebtn_n.png"));
    close->setImage(gfx::Image::named("VYRK_iPhone_qdtips_closebtn_p.png"), kit::ControlStateHighlighted);
    close->addTarget(self, &TamvoSignView::closeTapped, kit::ControlEventTouchUpInside);
    card->addSubview(close);

    auto holder = std::make_shared<kit::View>(gfx::Rect{0, 0, kCardWidth, 254});
    holder->setBackgroundColor(gfx::Color::clear());
    const double width = holder->bounds().size.width;
    auto title = signCardLabel({0, 35, width, 22}, kTitle);
    title->setTextAlignment(gfx::TextAlignment::center);
    holder->addSubview(title);
    auto rule = std::make_shared<kit::ImageView>(gfx::Image::named("VYRK_iPhone_listline_sty1_H2pix.png"));
    rule->setFrame({15, 57, width - 30, 1});
    holder->addSubview(rule);
    auto message = signCardLabel({15, 70, width - 30, 50}, kMessage);
    message->setTextColor(gfx::Color::darkGrey());
    message->setNumberOfLines(0);
    holder->addSubview(message);
    card->addSubview(holder);

    auto tap = std::make_shared<kit::TapGestureRecognizer>();
    tap->setNumberOfTapsRequired(1);
    tap->setNumberOfTouchesRequired(1);
    tap->addTarget(self, &TamvoSignView::windowTapped);
    maskWindow_->addGestureRecognizer(tap);

    // Not turned with the status bar: the window itself follows the screen.
    card->setCenter(maskWindow_->center());
    maskWindow_->addSubview(card);
}

void TamvoSignView::windowTapped(kit::TapGestureRecognizer& recognizer) {
    // Acts only once the recogniser reports the tap as recognised; other states are ignored.
    if (recognizer.state() == kit::gestureRecognized) endShowSignEveryDay();
}

void TamvoSignView::closeTapped(kit::Control&) {
    endShowSignEveryDay();
}

void TamvoSignView::endShowSignEveryDay() {
    // With no window to close, or one already closing, no second fade or clear is scheduled.
    if (!maskWindow_ || clearPending_) return;
    dismissAnimation();
    clearPending_ = true;
    std::weak_ptr<TamvoSignView> weakSelf = weak_from_this();
    // The block holds only a weak pointer, so it does not keep a dropped instance alive. The
    // perform is keyed to this object, which lets cancelPerforms remove it.
    base::performAfter(this, kClearDelay, [weakSelf] {
        if (auto self = weakSelf.lock()) {
            self->clearPending_ = false;
            self->clearMaskWindow();
        }
    });
}

void TamvoSignView::dismissAnimation() {
    if (maskWindow_) TamvoActionMaskWindow::fadeAway(*maskWindow_);
}

void TamvoSignView::clearMaskWindow() {
    // Moving the pointer out leaves maskWindow_ null before the window is dropped, so the next
    // showSignWindow builds a new one.
    std::shared_ptr<kit::Window> closing = std::move(maskWindow_);
    TamvoActionMaskWindow::dropWindow(closing);
}

void TamvoSignView::showAnimation() {
    // The card is found by kCardTag; with no window or no card, nothing runs.
    if (kit::View* card = maskWindow_ ? maskWindow_->viewWithTag(kCardTag) : nullptr)
        TamvoActionMaskWindow::popIn(*card);
}

void TamvoSignView::cancelPendingClear() {
    // Removes every perform keyed to this object and clears the closing mark.
    base::cancelPerforms(this);
    clearPending_ = false;
}
