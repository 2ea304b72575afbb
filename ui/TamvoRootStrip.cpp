/*
 * Keeps one weak reservation of the root's container and search bar in a function-local static.
 * Every query resolves it through stripOver, which yields the bar's frame in the window only while
 * the bar shows and the asking view sits in that container in the same window. The query functions
 * convert that frame into the asker's coordinates, and keepControlsClear uses two of them to shift
 * a bar's controls left.
 */
#include "ui/TamvoRootStrip.h"

#include <algorithm>
#include <vector>

#include "kit/Control.h"
#include "kit/Window.h"

namespace TamvoRootStrip {

namespace {

struct Reservation {
    std::weak_ptr<kit::View> container;
    std::weak_ptr<kit::View> searchBar;
};

Reservation& reservation() {
    static Reservation held;
    return held;
}

// The search bar's frame in the window, when `view` shows in the reserving container.
std::optional<gfx::Rect> stripOver(const kit::View& view) {
    auto container = reservation().container.lock();
    auto searchBar = reservation().searchBar.lock();
    // A released weak pointer, a hidden bar, a view with no window, a different window or a view
    // outside the container all give nullopt, so nothing moves outside the reserving root.
    if (!container || !searchBar || searchBar->isHidden() || !view.window() ||
        view.window() != searchBar->window() || !view.isDescendantOf(container.get()))
        return std::nullopt;
    // nullptr as the target converts the bar's bounds into window coordinates.
    return searchBar->convertRect(searchBar->bounds(), nullptr);
}

}  // namespace

void reserve(const std::shared_ptr<kit::View>& container, const std::shared_ptr<kit::View>& searchBar) {
    reservation() = {container, searchBar};
}

std::optional<double> clearEdgeIn(const kit::View& view) {
    const auto bar = stripOver(view);
    if (!bar) return std::nullopt;
    // For example, a bar whose left edge is at window x 700 gives an edge of 692, which is then
    // converted into the view's space.
    return view.convertPointFrom({bar->minX() - kGap, 0}, nullptr).x;
}

std::optional<gfx::Rect> searchBarFrameIn(const kit::View& view) {
    const auto bar = stripOver(view);
    if (!bar) return std::nullopt;
    return view.convertRectFrom(*bar, nullptr);
}

std::optional<double> clearTopIn(const kit::View& view) {
    const auto bar = stripOver(view);
    if (!bar) return std::nullopt;
    return view.convertPointFrom({0, bar->maxY() + kGap}, nullptr).y;
}

void keepControlsClear(kit::View& bar) {
    const auto edge = clearEdgeIn(bar);
    const auto below = clearTopIn(bar);
    if (!edge || !below) return;
    std::vector<kit::View*> controls;
    double overlap = 0;
    for (const auto& sub : bar.subviews()) {
        if (!dynamic_cast<kit::Control*>(sub.get())) continue;
        controls.push_back(sub.get());
        // A control lower down than the search bar (and its gap) takes its own taps.
        if (sub->frame().minY() < *below) overlap = std::max(overlap, sub->frame().maxX() - *edge);
    }
    if (overlap <= 0) return;
    // The controls at the bar's right end move as one, so none lands on another.
    for (auto* control : controls) {
        // Continuing the example, controls ending at or left of 674 stay put; every other control,
        // including one below the strip, moves 18 to the left.
        if (control->frame().maxX() <= *edge - overlap) continue;
        gfx::Rect frame = control->frame();
        frame.origin.x -= overlap;
        control->setFrame(frame);
    }
}

}  // namespace TamvoRootStrip

void TamvoStripClearBar::layoutSubviews() {
    kit::View::layoutSubviews();
    TamvoRootStrip::keepControlsClear(*this);
}

void TamvoStripClearBar::didMoveToWindow() {
    kit::View::didMoveToWindow();
    // Entering a window can bring the view into the reserving container, so a layout pass runs the
    // shift again.
    setNeedsLayout();
}
