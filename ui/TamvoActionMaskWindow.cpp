/*
 * Keeps one lazily made mask instance whose window dims the screen over a caller's panel.
 * showMaskWindow builds the window if needed, pops in the panel tagged kPanelTag and makes the
 * window key. A tap on the dimmed area or endMaskWindow runs the dismiss handler, fades and
 * shrinks the window, and schedules a clear after kClearDelay. The clear empties and hides the
 * window and makes the front normal-level window key again. A new showing while that clear is
 * pending drops the closing window at once instead of reusing it.
 */
#include "ui/TamvoActionMaskWindow.h"

#include <algorithm>

#include "base/RunLoop.h"
#include "kit/Animation.h"
#include "kit/Screen.h"
#include "kit/TapGestureRecognizer.h"
#include "kit/Touch.h"
#include "kit/Window.h"

namespace {

// A function-local static, so sharedView and resetForTesting share the same slot.
std::shared_ptr<TamvoActionMaskWindow>& maskWindowInstance() {
    static std::shared_ptr<TamvoActionMaskWindow> shared;
    return shared;
}

// Only taps on the dimmed area close the mask; the panel keeps its own taps.
class DimmedAreaOnly : public kit::GestureRecognizerDelegate {
  public:
    // Touches that land on a subview such as the panel have that subview as their view, so they do
    // not match and the recognizer ignores them.
    bool shouldReceiveTouch(kit::GestureRecognizer& recognizer, const kit::Touch& touch) override {
        return touch.view().get() == recognizer.view();
    }
};

}  // namespace

std::shared_ptr<TamvoActionMaskWindow> TamvoActionMaskWindow::sharedView() {
    auto& shared = maskWindowInstance();
    if (!shared) shared = std::make_shared<TamvoActionMaskWindow>(Passkey{});
    return shared;
}

void TamvoActionMaskWindow::resetForTesting() {
    auto& shared = maskWindowInstance();
    if (!shared) return;
    // Cancelled first so a scheduled clear cannot run against the instance being dropped.
    shared->cancelPendingClear();
    if (shared->maskWindow_) shared->maskWindow_->setHidden(true);
    shared.reset();
}

TamvoActionMaskWindow::~TamvoActionMaskWindow() {
    cancelPendingClear();
}

kit::Window& TamvoActionMaskWindow::maskWindow() {
    // A window still fading out is emptied and dropped here rather than reused, so the caller
    // always gets a fresh, fully visible window.
    if (clearPending_) {
        cancelPendingClear();
        clearMaskWindow();
    }
    if (!maskWindow_) {
        maskWindow_ = std::make_shared<kit::Window>(kit::Screen::main().bounds());
        maskWindow_->setBackgroundColor(gfx::Color::rgb255(112, 112, 112, 0.7));
        maskWindow_->setModal(true);
        auto tap = std::make_shared<kit::TapGestureRecognizer>();
        tap->setNumberOfTapsRequired(1);
        tap->setNumberOfTouchesRequired(1);
        // shared_from_this needs the instance to be owned by a shared_ptr, which sharedView
        // ensures.
        tap->addTarget(shared_from_this(), &TamvoActionMaskWindow::maskTapped);
        // A single delegate object serves every mask window this code makes.
        static const auto dimmedAreaOnly = std::make_shared<DimmedAreaOnly>();
        tap->setDelegate(dimmedAreaOnly);
        maskWindow_->addGestureRecognizer(tap);
    }
    return *maskWindow_;
}

void TamvoActionMaskWindow::showMaskWindow() {
    auto mask = sharedView();
    // The window must exist before showAnimation looks for the panel in it.
    kit::Window& window = mask->maskWindow();
    mask->showAnimation();
    window.makeKeyAndVisible();
}

void TamvoActionMaskWindow::endMaskWindow() {
    sharedView()->dismissMaskWindow();
}

void TamvoActionMaskWindow::maskTapped(kit::TapGestureRecognizer& recognizer) {
    if (recognizer.state() == kit::gestureRecognized) dismissMaskWindow();
}

void TamvoActionMaskWindow::showAnimation() {
    if (kit::View* panel = maskWindow().viewWithTag(kPanelTag)) popIn(*panel);
}

void TamvoActionMaskWindow::popIn(kit::View& panel) {
    auto fade = kit::BasicAnimation::make("opacity", 0.0, 1.0, kShowDuration);
    fade->setTimingFunction(kit::TimingFunction::easeOut());
    auto bounce = std::make_shared<kit::KeyframeAnimation>("transform");
    const gfx::AffineTransform own = panel.transform();
    // With kShowDuration 0.5 and these key times, the panel grows from nothing to 1.05 at 0.25 s,
    // eases to 0.98 at 0.425 s and settles on its own transform at 0.5 s.
    bounce->setValues({gfx::AffineTransform::scaling(0, 0), gfx::AffineTransform::scaling(1.05, 1.05),
                       gfx::AffineTransform::scaling(0.98, 0.98), own});
    bounce->setKeyTimes({0, 0.5, 0.85, 1});
    bounce->setTimingFunctions({kit::TimingFunction::easeOut(), kit::TimingFunction::easeInEaseOut(),
                                kit::TimingFunction::easeInEaseOut()});
    bounce->setDuration(kShowDuration);
    auto group = std::make_shared<kit::AnimationGroup>();
    group->setAnimations({fade, bounce});
    group->setDuration(kShowDuration);
    panel.addAnimation(group, "show");
}

void TamvoActionMaskWindow::dismissMaskWindow() {
    if (dismissHandler_) {
        // Copied so the closure running stays alive even if the handler replaces dismissHandler_.
        auto handler = dismissHandler_;  // the handler may set a new one
        handler();
    }
    dismissAnimation();
    cancelPendingClear();
    clearPending_ = true;
    // The delayed clear holds only a weak reference, so it does nothing once the instance is gone;
    // cancelPerforms on `this` also removes it.
    std::weak_ptr<TamvoActionMaskWindow> weakSelf = weak_from_this();
    base::performAfter(this, kClearDelay, [weakSelf] {
        if (auto self = weakSelf.lock()) {
            self->clearPending_ = false;
            self->clearMaskWindow();
        }
    });
}

void TamvoActionMaskWindow::dismissAnimation() {
    if (maskWindow_) fadeAway(*maskWindow_);  // nothing shows: nothing to fade
}

void TamvoActionMaskWindow::fadeAway(kit::Window& window) {
    auto fade = kit::BasicAnimation::make("opacity", 1.0, 0.0, kDismissDuration);
    fade->setTimingFunction(kit::TimingFunction::easeOut());
    auto shrink = kit::BasicAnimation::make("transform", window.transform(),
                                            gfx::AffineTransform::scaling(0, 0), kDismissDuration);
    shrink->setTimingFunction(kit::TimingFunction::easeOut());
    auto group = std::make_shared<kit::AnimationGroup>();
    group->setAnimations({fade, shrink});
    group->setDuration(kDismissDuration);
    // The window itself gets the end values; the group only animates toward them.
    window.setAlpha(0);
    window.setTransform(gfx::AffineTransform::scaling(0, 0));
    window.addAnimation(group, "dismiss");
}

void TamvoActionMaskWindow::clearMaskWindow() {
    // Moving out clears maskWindow_ at once, so currentMaskWindow reports nothing from here on.
    std::shared_ptr<kit::Window> closing = std::move(maskWindow_);
    if (closing) {
        while (!closing->subviews().empty()) closing->subviews().back()->removeFromSuperview();
    }
    dropWindow(closing);
}

void TamvoActionMaskWindow::dropWindow(const std::shared_ptr<kit::Window>& closing) {
    if (closing) closing->setHidden(true);
    auto windows = kit::Window::windows();
    // Searches from the end of the window list, skipping the closing window and any window not at
    // the normal level; if none qualifies, no window is made key.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (*it == closing || (*it)->windowLevel() != kit::windowLevelNormal) continue;
        (*it)->makeKeyAndVisible();
        break;
    }
}

void TamvoActionMaskWindow::cancelPendingClear() {
    base::cancelPerforms(this);
    clearPending_ = false;
}
