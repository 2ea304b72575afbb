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
#include "kit/MapView.h"
#include "kit/PickerView.h"
#include "kit/Screen.h"
#include "kit/ScrollView.h"
#include "kit/TableViewCell.h"
#include "kit/TextField.h"
#include "kit/TextView.h"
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

// What the clipping views above a view let show, on the screen: `shown`
// by all of them, `scrolled` by those that scroll or pan their content
// (what lies beyond their edges is out of sight until a person scrolls it
// in), `container` by the others (a card, a pane, a screen's view that
// clips: what lies beyond their edges is cut off for good).
struct Clip {
    gfx::Rect shown;
    gfx::Rect scrolled;
    gfx::Rect container;
    const kit::View* containerView = nullptr;
    // Inside a control: its own clipping parts (a switch's sliding buttons)
    // show what the control means to show.
    bool inControl = false;
};

bool movesItsContent(const kit::View& view) {
    if (auto* scroll = dynamic_cast<const kit::ScrollView*>(&view)) return scroll->isScrollEnabled();
    return dynamic_cast<const kit::MapView*>(&view) || dynamic_cast<const kit::PickerView*>(&view) ||
           dynamic_cast<const kit::TextView*>(&view);
}

Clip inside(const Clip& outer, const kit::View& view) {
    Clip clip = outer;
    clip.inControl = outer.inControl || dynamic_cast<const kit::Control*>(&view);
    if (!view.clipsToBounds()) return clip;
    const gfx::Rect own = screenRect(view);
    clip.shown = intersect(clip.shown, own);
    if (outer.inControl || movesItsContent(view)) {
        clip.scrolled = intersect(clip.scrolled, own);
    } else {
        clip.container = intersect(clip.container, own);
        clip.containerView = &view;
    }
    return clip;
}

// Room for rounding where a control meets its container's edge.
constexpr double kEdgeSlack = 1;

bool containsWithSlack(const gfx::Rect& outer, const gfx::Rect& inner) {
    return inner.minX() >= outer.minX() - kEdgeSlack && inner.maxX() <= outer.maxX() + kEdgeSlack &&
           inner.minY() >= outer.minY() - kEdgeSlack && inner.maxY() <= outer.maxY() + kEdgeSlack;
}

// Whether the container a control shows in cuts some of it off: the part
// of it its scroll views show must lie whole inside the container.
bool cutOffByContainer(const kit::View& view, const Clip& clip) {
    if (!clip.containerView) return false;
    const auto seen = screenRect(view).intersection(clip.scrolled);
    return seen && !containsWithSlack(clip.container, *seen);
}

class ReachWalk {
  public:
    std::vector<UnreachableControl> found;

    void walk(const kit::View& view, const Clip& clip) {
        // A tree that takes no touches (content behind an open side menu) offers nothing to tap.
        if (view.isHidden() || view.alpha() < 0.01 || !view.isUserInteractionEnabled()) return;
        const Clip inner = inside(clip, view);
        check(view, inner);
        for (const auto& child : view.subviews()) walk(*child, inner);
    }

  private:
    void check(const kit::View& view, const Clip& clip) {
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

    void checkPoint(const kit::View& view, const kit::View& target, gfx::Point local, const Clip& clip,
                    const std::string& what) {
        const gfx::Point p = HeadlessHost::screenPoint(view, local);
        // Under the risen keyboard a person does not see it, nor what a pane
        // lifted above the keyboard carried off the top (it comes back when
        // the keyboard goes).
        auto& keyboard = kit::Keyboard::shared();
        const bool onScreen = kit::Screen::main().bounds().contains(p);
        if (keyboard.isVisible() && keyboardMayCover(view) && (keyboard.frame().contains(p) || !onScreen))
            return;
        // Cut off by the container it shows in, a card or pane narrower than
        // what was laid out in it: no scroll brings it into sight.
        const bool cutOff = what.empty() ? cutOffByContainer(view, clip)
                                         : clip.scrolled.contains(p) && !clip.container.contains(p);
        if (cutOff) {
            found.push_back({&view, describeView(view) + ": " + what + "lies outside its container " +
                                        describeView(*clip.containerView)});
            return;
        }
        // Scrolled out of a table or a scroll view: it does not show, so nobody is asked to tap it.
        if (!clip.shown.contains(p)) return;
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
    std::vector<const kit::View*> above;
    for (const kit::View* v = root.superview(); v; v = v->superview()) above.push_back(v);
    Clip clip{everywhere, everywhere, everywhere};
    for (auto it = above.rbegin(); it != above.rend(); ++it) clip = inside(clip, **it);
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
    for (const auto& window : kit::Window::visibleWindowsFrontToBack()) {
        walkFrom(walk, usableTree(*window));
        // What lies behind an alert, a sheet, a popover or a mask is out of reach until it goes.
        if (window->isModal()) break;
    }
    return walk.found;
}

std::string describe(const std::vector<UnreachableControl>& controls) {
    std::string text;
    for (const auto& control : controls) text += control.description + "\n";
    return text;
}

}  // namespace host
