/*
 * Keeps track of the application's windows through weak references in the shared platform state: a
 * window joins the list when it is shown or made key. windows() orders them by level, then by when
 * each was last brought front. One window at a time is key, held weakly in the platform state, and
 * each change of key window is posted as a notification. Entry points first check whether the
 * platform state has ended, so windows destroyed at shutdown touch nothing.
 */
#include "kit/Window.h"

#include <algorithm>

#include "base/NotificationCenter.h"
#include "kit/PlatformState.h"
#include "kit/Screen.h"

namespace kit {

namespace {

std::vector<std::weak_ptr<Window>>& registry() {
    return PlatformState::shared().windows();
}

std::weak_ptr<Window>& keyWindowRef() {
    return PlatformState::shared().keyWindow();
}

// Grows with every orderFront, so a later call sorts in front of earlier ones at the same level.
std::uint64_t nextOrder = 1;

}  // namespace

// An empty frame means the whole main screen; a new window starts hidden and is listed only once
// shown or made key.
Window::Window(const gfx::Rect& frame) : View(frame.isEmpty() ? Screen::main().bounds() : frame) {
    setHidden(true);
}

Window::~Window() {
    // A window that outlives the platform state (a static object's) has no list to leave.
    if (PlatformState::hasEnded()) return;
    auto& all = registry();
    // While the destructor runs, this window's own entry already reports expired, so it is pruned
    // with any others that are gone.
    all.erase(std::remove_if(all.begin(), all.end(), [](auto& w) { return w.expired(); }), all.end());
}

void Window::setWindowLevel(double level) {
    level_ = level;
    setNeedsDisplayEverywhere();
}

void Window::orderFront() {
    order_ = nextOrder++;
    if (PlatformState::hasEnded()) return;
    auto& all = registry();
    all.erase(std::remove_if(all.begin(), all.end(), [](auto& w) { return w.expired(); }), all.end());
    // A window not owned by a shared pointer gets an order number but is never listed.
    auto self = std::static_pointer_cast<Window>(sharedSelf());
    if (!self) return;
    if (std::none_of(all.begin(), all.end(), [&](auto& w) { return w.lock() == self; })) all.push_back(self);
}

void Window::hiddenDidChange() {
    if (PlatformState::hasEnded()) return;
    if (!isHidden()) {
        orderFront();
    } else if (isKeyWindow()) {
        // Hiding the key window leaves no key window; no other is chosen.
        resignKeyWindow();
        keyWindowRef().reset();
        base::NotificationCenter::defaultCenter().post(windowDidResignKeyNotification, {}, {}, this);
    }
}

void Window::makeKeyAndVisible() {
    makeKeyWindow();
    // setHidden(false) brings the window front through hiddenDidChange, so only an already visible
    // window needs the explicit orderFront and redraw.
    if (isHidden()) {
        setHidden(false);
    } else {
        orderFront();
        setNeedsDisplayEverywhere();
    }
}

void Window::makeKeyWindow() {
    if (PlatformState::hasEnded()) return;
    auto self = std::static_pointer_cast<Window>(sharedSelf());
    if (!self) return;
    if (std::none_of(registry().begin(), registry().end(), [&](auto& w) { return w.lock() == self; })) {
        registry().push_back(self);
    }
    auto old = keyWindowRef().lock();
    // Making the key window key again posts nothing.
    if (old == self) return;
    auto& center = base::NotificationCenter::defaultCenter();
    if (old) {
        old->resignKeyWindow();
        center.post(windowDidResignKeyNotification, {}, {}, old.get());
    }
    keyWindowRef() = self;
    becomeKeyWindow();
    center.post(windowDidBecomeKeyNotification, {}, {}, this);
}

bool Window::isKeyWindow() const {
    if (PlatformState::hasEnded()) return false;
    return keyWindowRef().lock().get() == this;
}

View* Window::hitTest(gfx::Point point) {
    View* hit = View::hitTest(point);
    // With passesThrough_ set, a touch on the window itself rather than a subview finds no view.
    if (hit == this && passesThrough_) return nullptr;
    return hit;
}

std::vector<std::shared_ptr<Window>> Window::windows() {
    std::vector<std::shared_ptr<Window>> list;
    if (PlatformState::hasEnded()) return list;
    for (auto& weak : registry()) {
        if (auto w = weak.lock()) list.push_back(w);
    }
    // Windows of equal level and order keep their registry order.
    std::stable_sort(list.begin(), list.end(), [](auto& a, auto& b) {
        if (a->level_ != b->level_) return a->level_ < b->level_;
        return a->order_ < b->order_;
    });
    return list;
}

std::shared_ptr<Window> Window::keyWindow() {
    if (PlatformState::hasEnded()) return nullptr;
    return keyWindowRef().lock();
}

std::vector<std::shared_ptr<Window>> Window::visibleWindowsFrontToBack() {
    auto list = windows();
    std::vector<std::shared_ptr<Window>> visible;
    // Reversed, since windows() sorts back to front.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (!(*it)->isHidden()) visible.push_back(*it);
    }
    return visible;
}

void Window::layoutAllIfNeeded() {
    for (auto& w : windows()) w->layoutIfNeeded();
}

}  // namespace kit
