#include "host/ControlReach.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include <fmt/format.h>

#include "host/HeadlessHost.h"
#include "host/StatusBarTouch.h"
#include "kit/Control.h"
#include "kit/EventDispatcher.h"
#include "kit/Keyboard.h"
#include "kit/Screen.h"
#include "kit/TableViewCell.h"
#include "kit/TextField.h"
#include "kit/ViewController.h"
#include "kit/Window.h"

namespace host {

namespace {

std::string className(const kit::View& view) {
    const char* mangled = typeid(view).name();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? name.get() : mangled;
}

std::string describeView(const kit::View& view) {
    std::string text = view.displayedText();
    if (auto* field = dynamic_cast<const kit::TextField*>(&view); field && text.empty())
        text = field->placeholder();
    const gfx::Point origin = HeadlessHost::screenPoint(view, view.bounds().origin);
    const gfx::Size size = view.bounds().size;
    return fmt::format("{}{} at ({:.0f}, {:.0f}) {:.0f}×{:.0f}", className(view),
                       text.empty() ? std::string() : " \"" + text + "\"", origin.x, origin.y, size.width,
                       size.height);
}

// A view's bounds on the screen (the views here are moved and scaled, never turned).
gfx::Rect screenRect(const kit::View& view) {
    const gfx::Rect b = view.bounds();
    const gfx::Point a = HeadlessHost::screenPoint(view, b.origin);
    const gfx::Point z = HeadlessHost::screenPoint(view, {b.maxX(), b.maxY()});
    return {std::min(a.x, z.x), std::min(a.y, z.y), std::abs(z.x - a.x), std::abs(z.y - a.y)};
}

gfx::Rect intersect(const gfx::Rect& a, const gfx::Rect& b) {
    return a.intersection(b).value_or(gfx::Rect{});
}

const kit::Window* windowOf(const kit::View& view) {
    const kit::View* root = &view;
    while (root->superview()) root = root->superview();
    return dynamic_cast<const kit::Window*>(root);
}

bool inKeyboard(const kit::View& view) {
    auto* window = windowOf(view);
    return window && window->windowLevel() == kit::windowLevelKeyboard;
}

// What the risen keyboard may hide: the screens behind it, never an alert's
// or an action sheet's buttons, which must lie in front of it.
bool keyboardMayCover(const kit::View& view) {
    auto* window = windowOf(view);
    const double level = window ? window->windowLevel() : kit::windowLevelNormal;
    return level < std::min(kit::windowLevelKeyboard, kit::windowLevelActionSheet);
}

class ReachWalk {
  public:
    std::vector<UnreachableControl> found;

    // `clip` is what the clipping views above `view` let show, on the screen.
    void walk(const kit::View& view, const gfx::Rect& clip) {
        // A tree that takes no touches (content behind an open side menu) offers nothing to tap.
        if (view.isHidden() || view.alpha() < 0.01 || !view.isUserInteractionEnabled()) return;
        gfx::Rect inner = clip;
        if (view.clipsToBounds()) inner = intersect(clip, screenRect(view));
        check(view, inner);
        for (const auto& child : view.subviews()) walk(*child, inner);
    }

  private:
    void check(const kit::View& view, const gfx::Rect& clip) {
        if (auto* control = dynamic_cast<const kit::Control*>(&view)) {
            if (!control->isEnabled()) return;
            const gfx::Rect b = view.bounds();
            if (b.size.width <= 0 || b.size.height <= 0) return;
            checkPoint(view, view, {b.midX(), b.midY()}, clip, "");
        } else if (auto* cell = dynamic_cast<const kit::TableViewCell*>(&view)) {
            if (cell->accessoryType() != kit::TableViewCellAccessoryType::DetailDisclosureButton ||
                cell->accessoryView() || cell->showingDeleteConfirmation())
                return;
            const gfx::Rect b = view.bounds();
            checkPoint(view, view, {b.maxX() - cell->accessoryWidth() / 2, b.midY()}, clip,
                       "its detail button ");
        }
    }

    void checkPoint(const kit::View& view, const kit::View& target, gfx::Point local, const gfx::Rect& clip,
                    const std::string& what) {
        const gfx::Point p = HeadlessHost::screenPoint(view, local);
        // Scrolled out of a table or a clipping view: it does not show, so nobody is asked to tap it.
        if (!clip.contains(p)) return;
        // Under the risen keyboard a person does not see it either, nor what a
        // pane lifted above the keyboard carried off the top (it comes back
        // when the keyboard goes).
        auto& keyboard = kit::Keyboard::shared();
        const bool onScreen = kit::Screen::main().bounds().contains(p);
        if (keyboard.isVisible() && keyboardMayCover(view) && (keyboard.frame().contains(p) || !onScreen))
            return;
        // The keys of a keyboard on its way down are not offered.
        if (!keyboard.isVisible() && inKeyboard(view)) return;
        std::string why;
        if (!onScreen) {
            why = "lies outside the screen";
        } else if (statusBarTakesTouch(p)) {
            why = "lies under the status bar";
        } else {
            const kit::View* hit = kit::EventDispatcher::hitTest(p);
            if (!hit)
                why = "no window takes a tap there";
            else if (!hit->isDescendantOf(&target))
                why = "a tap there reaches " + describeView(*hit);
        }
        if (!why.empty()) found.push_back({&view, describeView(view) + ": " + what + why});
    }
};

const gfx::Rect everywhere{-1e9, -1e9, 2e9, 2e9};

}  // namespace

namespace {

void walkFrom(ReachWalk& walk, const kit::View& root) {
    if (!HeadlessHost::isVisible(root)) return;
    gfx::Rect clip = everywhere;
    for (const kit::View* v = root.superview(); v; v = v->superview())
        if (v->clipsToBounds()) clip = intersect(clip, screenRect(*v));
    walk.walk(root, clip);
}

// What a person can use of a window: the screen presented over the others
// when there is one (what lies under its dimming is not offered), else all of it.
const kit::View& usableTree(const kit::Window& window) {
    auto top = kit::ViewController::rootViewController(window);
    if (!top || !top->presentedViewController()) return window;
    while (auto presented = top->presentedViewController()) top = presented;
    return top->isViewLoaded() && top->view() ? *top->view() : static_cast<const kit::View&>(window);
}

}  // namespace

std::vector<UnreachableControl> unreachableControls(const kit::View* root) {
    ReachWalk walk;
    if (root) {
        walkFrom(walk, *root);
        return walk.found;
    }
    for (const auto& window : kit::Window::visibleWindowsFrontToBack()) walkFrom(walk, usableTree(*window));
    return walk.found;
}

std::string describe(const std::vector<UnreachableControl>& controls) {
    std::string text;
    for (const auto& control : controls) text += control.description + "\n";
    return text;
}

}  // namespace host
