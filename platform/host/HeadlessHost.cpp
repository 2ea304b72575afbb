/*
 * Drives the view kit without a display, as a person would but on a manual clock. The constructor
 * reuses the run loop's manual clock or installs its own, and it adds an observer that lays out
 * all windows after every run-loop turn. Each gesture first checks that the view shows and that
 * hit testing lands inside it. It then sends begin, move and end touches through the shared event
 * dispatcher, calling advance() or settle() between them so timers, queued tasks and layout run
 * between the phases. Keys go through the keyboard, and settle() comes after each one.
 */
#include "host/HeadlessHost.h"

#include <cmath>

#include "base/Log.h"
#include "host/HostState.h"
#include "host/StatusBarTouch.h"
#include "kit/AlertView.h"
#include "kit/Button.h"
#include "kit/EventDispatcher.h"
#include "kit/Keyboard.h"
#include "kit/Renderer.h"
#include "kit/TextField.h"
#include "kit/TextInput.h"
#include "kit/View.h"
#include "kit/Window.h"

namespace host {

// clock_ points either at the loop's own clock, when that is already a ManualClock, or at
// ownClock_. Only the installed one is owned here, so advance() always moves the clock the loop
// actually reads.
HeadlessHost::HeadlessHost(kit::Idiom idiom) {
    auto& loop = base::RunLoop::main();
    clock_ = dynamic_cast<base::ManualClock*>(&loop.clock());
    if (!clock_) {
        ownClock_ = std::make_shared<base::ManualClock>();
        loop.setClock(ownClock_);
        clock_ = ownClock_.get();
    }
    resetPlatformState(idiom);
    layoutObserver_ = loop.addTurnObserver([] { kit::Window::layoutAllIfNeeded(); });
}

// Removing the observer stops layout from running on turns after the host is gone, and resetting
// the dispatcher clears any touch state left behind.
HeadlessHost::~HeadlessHost() {
    base::RunLoop::main().removeTurnObserver(layoutObserver_);
    kit::EventDispatcher::shared().reset();
}

// Moving the clock comes first, so layout sees whatever the fired timers and animation ends
// changed.
void HeadlessHost::advance(double seconds) {
    clock_->advance(seconds);
    kit::Window::layoutAllIfNeeded();
}

bool HeadlessHost::runUntil(const std::function<bool()>& condition, double realTimeLimit) {
    return base::RunLoop::main().runUntil(condition, realTimeLimit);
}

// Settling first puts queued tasks and pending layout into the picture.
bool HeadlessHost::renderScreen(const std::filesystem::path& png) {
    settle();
    return kit::Renderer::writeScreenPng(png, kit::Screen::main().scale());
}

bool HeadlessHost::renderWindow(kit::Window& window, const std::filesystem::path& png) {
    settle();
    return kit::Renderer::writeWindowPng(window, png, kit::Screen::main().scale());
}

namespace {

// Pre-order: each view is added before its subviews.
void collect(kit::View& view, std::vector<kit::View*>& out) {
    out.push_back(&view);
    for (auto& sub : view.subviews()) collect(*sub, out);
}

}  // namespace

std::vector<kit::View*> HeadlessHost::allViews() const {
    std::vector<kit::View*> views;
    for (auto& window : kit::Window::windows()) collect(*window, views);
    return views;
}

// find() returns the first match in allViews() order, so when several views share a tag, the
// earliest one in that walk wins.
kit::View* HeadlessHost::findByTag(int tag) const {
    return find<kit::View>([tag](kit::View& v) { return v.tag() == tag; });
}

kit::View* HeadlessHost::findByText(std::string_view text) const {
    return find<kit::View>([text](kit::View& v) { return v.displayedText() == text; });
}

kit::TextField* HeadlessHost::findByPlaceholder(std::string_view placeholder) const {
    return find<kit::TextField>([placeholder](kit::TextField& f) { return f.placeholder() == placeholder; });
}

// The loop stops at the root of the tree, so a view in a detached tree, whose root is not a
// Window, counts as not shown. Any alpha below 0.01 (0.005, say) counts as transparent.
bool HeadlessHost::isVisible(const kit::View& view) {
    const kit::View* v = &view;
    for (; v; v = v->superview()) {
        if (v->isHidden() || v->alpha() < 0.01) return false;
        if (!v->superview()) break;
    }
    return dynamic_cast<const kit::Window*>(v) != nullptr;
}

gfx::Point HeadlessHost::screenPoint(const kit::View& view, gfx::Point local) {
    const kit::View* root = &view;
    while (root->superview()) root = root->superview();
    // A window's superview space is the screen.
    return root->pointToSuperview(view.convertPoint(local, nullptr));
}

// Bounds of (0, 0, 100, 40) give local (50, 20).
gfx::Point HeadlessHost::screenCenter(const kit::View& view) {
    const gfx::Rect b = view.bounds();
    return screenPoint(view, {b.midX(), b.midY()});
}

// The touch is sent only when hit testing lands on the view or one of its descendants. Otherwise
// the method logs, sends nothing and returns false.
bool HeadlessHost::tap(const kit::View& view) {
    if (!isVisible(view)) {
        base::log("headless: cannot tap a view that does not show");
        return false;
    }
    const gfx::Point p = screenCenter(view);
    kit::View* hit = kit::EventDispatcher::hitTest(p);
    if (!hit || !hit->isDescendantOf(&view)) {
        base::log("headless: another view takes the touch at ({}, {})", p.x, p.y);
        return false;
    }
    return tapAt(p);
}

// Hit testing runs before the touches, because the tap may change the tree. The return value tells
// only whether some view lay under the point; the touch is sent either way and held for 0.05 s.
bool HeadlessHost::tapAt(gfx::Point screen) {
    auto& events = kit::EventDispatcher::shared();
    const bool hit = kit::EventDispatcher::hitTest(screen) != nullptr;
    const int id = nextTouchId();
    events.touchesBegan({{id, screen}});
    settle();
    advance(0.05);
    events.touchesEnded({{id, screen}});
    settle();
    return hit;
}

// The call is qualified as host::tapStatusBar because an unqualified name would resolve to this
// member and recurse. The check at the bar's centre makes a hidden or covered bar return false
// without sending a touch.
bool HeadlessHost::tapStatusBar() {
    const gfx::Rect bar = kit::Screen::main().statusBarFrame();
    if (!statusBarTakesTouch({bar.midX(), bar.midY()})) return false;
    const bool scrolls = host::tapStatusBar();
    settle();
    return scrolls;
}

// No settle() runs between begin and advance(), so the touch stays down for the full `seconds` of
// clock time. The method returns true once the touches are sent, whatever the views made of them.
bool HeadlessHost::longPress(const kit::View& view, double seconds) {
    if (!isVisible(view)) return false;
    const gfx::Point p = screenCenter(view);
    kit::View* hit = kit::EventDispatcher::hitTest(p);
    if (!hit || !hit->isDescendantOf(&view)) return false;
    auto& events = kit::EventDispatcher::shared();
    const int id = nextTouchId();
    events.touchesBegan({{id, p}});
    advance(seconds);
    events.touchesEnded({{id, p}});
    settle();
    return true;
}

// Clamping steps to at least 1 avoids dividing by zero. With steps 10 over 0.3 s, each move comes
// 0.03 s later at fraction i/10, so the last move lands on `to`.
void HeadlessHost::drag(gfx::Point from, gfx::Point to, double seconds, int steps) {
    auto& events = kit::EventDispatcher::shared();
    steps = std::max(1, steps);
    const int id = nextTouchId();
    events.touchesBegan({{id, from}});
    settle();
    for (int i = 1; i <= steps; ++i) {
        advance(seconds / steps);
        const double t = double(i) / steps;
        events.touchesMoved({{id, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}}});
    }
    events.touchesEnded({{id, to}});
    settle();
}

// Screen y grows downward, so up subtracts. Unlike tap(), this does not hit-test and returns true
// whenever the view shows.
bool HeadlessHost::swipe(const kit::View& view, kit::SwipeDirection direction, double distance) {
    if (!isVisible(view)) return false;
    const gfx::Point from = screenCenter(view);
    gfx::Point to = from;
    switch (direction) {
        case kit::SwipeRight:
            to.x += distance;
            break;
        case kit::SwipeLeft:
            to.x -= distance;
            break;
        case kit::SwipeUp:
            to.y -= distance;
            break;
        case kit::SwipeDown:
            to.y += distance;
            break;
    }
    drag(from, to, 0.15, 6);
    return true;
}

// The two fingers sit level, d apart: a center of (100, 200) with d 50 puts them at (75, 200) and
// (125, 200).
void HeadlessHost::pinch(gfx::Point center, double fromDistance, double toDistance, double seconds,
                         int steps) {
    auto& events = kit::EventDispatcher::shared();
    steps = std::max(1, steps);
    const int a = nextTouchId(), b = nextTouchId();
    auto at = [&](double d) {
        return std::vector<kit::TouchInput>{{a, {center.x - d / 2, center.y}},
                                            {b, {center.x + d / 2, center.y}}};
    };
    events.touchesBegan(at(fromDistance));
    settle();
    for (int i = 1; i <= steps; ++i) {
        advance(seconds / steps);
        events.touchesMoved(at(fromDistance + (toDistance - fromDistance) * double(i) / steps));
    }
    events.touchesEnded(at(toDistance));
    settle();
}

namespace {

kit::TextInput* currentInput() {
    return dynamic_cast<kit::TextInput*>(kit::Responder::firstResponder());
}

// The lead byte's high bits give the sequence length: 110xxxxx means 2, 1110xxxx means 3, 11110xxx
// means 4. Continuation and invalid bytes count as 1, so typing always moves forward.
size_t utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

}  // namespace

// The min() keeps a sequence cut off at the end of `text` inside the string. A first responder is
// required only at the start; after that, a refused key stops typing with false.
bool HeadlessHost::typeText(std::string_view text) {
    if (!currentInput()) return false;
    for (size_t i = 0; i < text.size();) {
        const size_t n = std::min(utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
        // The first responder may change while typing (a return moves on);
        // the keys go the keyboard's way (none behind an alert).
        if (!kit::Keyboard::typeText(std::string(text.substr(i, n)))) return false;
        settle();
        i += n;
    }
    return true;
}

bool HeadlessHost::pressReturn() {
    if (!kit::Keyboard::pressReturn()) return false;
    settle();
    return true;
}

// Stops at the first refused delete. A count of zero or less sends nothing and returns true.
bool HeadlessHost::deleteBackward(int count) {
    for (int i = 0; i < count; ++i) {
        if (!kit::Keyboard::deleteBackward()) return false;
        settle();
    }
    return true;
}

// Only the alert's direct subviews are searched, and the first button with that title is tapped
// through tap(), so hit testing still applies.
bool HeadlessHost::tapAlertButton(std::string_view title) {
    auto alert = kit::AlertView::visibleAlert();
    if (!alert) return false;
    for (auto& sub : alert->subviews()) {
        auto* button = dynamic_cast<kit::Button*>(sub.get());
        if (button && button->currentTitle() == title) return tap(*button);
    }
    return false;
}

}  // namespace host
