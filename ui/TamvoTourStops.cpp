/*
 * Keeps one process-wide list of tour stops and finds the pane a stop shows in. add() registers a
 * stop, or replaces the one with the same class name and idiom in place; of() returns one idiom's
 * stops with the logged-out ones first; clear() empties the list.
 */
#include "ui/TamvoTourStops.h"

#include <algorithm>

#include "kit/NavigationController.h"
#include "kit/Window.h"

namespace {

std::vector<TamvoTourStop>& registeredStops() {
    static std::vector<TamvoTourStop> stops;
    return stops;
}

// A view shows only when it is in a window and neither it nor any superview is hidden; alpha is
// not looked at.
bool shows(const kit::View& view) {
    if (!view.window()) return false;
    for (const kit::View* v = &view; v; v = v->superview())
        if (v->isHidden()) return false;
    return true;
}

// The navigations under `controller` whose views show, depth first.
void collectShownNavigations(kit::ViewController& controller,
                             std::vector<kit::NavigationController*>& found) {
    for (const auto& child : controller.childViewControllers()) {
        auto* navigation = dynamic_cast<kit::NavigationController*>(child.get());
        // A navigation is an end point: its children are not searched, and a hidden one is skipped
        // along with everything beneath it; other controllers are searched through.
        if (navigation && navigation->isViewLoaded() && shows(*navigation->view()))
            found.push_back(navigation);
        else if (!navigation)
            collectShownNavigations(*child, found);
    }
}

kit::NavigationController* paneAtSide(kit::ViewController& tabScreen, bool right) {
    std::vector<kit::NavigationController*> found;
    collectShownNavigations(tabScreen, found);
    if (found.empty()) return nullptr;
    const auto left = [](kit::NavigationController* navigation) {
        // Left edges are compared in window coordinates, since the panes may sit under different
        // parents.
        return navigation->view()->convertRect(navigation->view()->bounds(), nullptr).minX();
    };
    const auto chosen =
        std::minmax_element(found.begin(), found.end(), [&](auto* a, auto* b) { return left(a) < left(b); });
    // With equal left edges, minmax_element gives the first found as leftmost and the last found
    // as rightmost, so a single pane is both.
    return right ? *chosen.second : *chosen.first;
}

}  // namespace

kit::NavigationController* TamvoTourStop::leftPane(kit::ViewController& tabScreen) {
    return paneAtSide(tabScreen, false);
}

kit::NavigationController* TamvoTourStop::rightPane(kit::ViewController& tabScreen) {
    return paneAtSide(tabScreen, true);
}

TamvoTourStop TamvoTourStop::inPane(std::string className, kit::Idiom idiom, bool loggedIn, Tab tab,
                                    PaneFinder pane) {
    TamvoTourStop stop{std::move(className), idiom, loggedIn, Show::inPane};
    stop.tab = tab;
    stop.pane = std::move(pane);
    return stop;
}

void TamvoTourStops::add(TamvoTourStop stop) {
    auto& stops = registeredStops();
    const auto same = std::find_if(stops.begin(), stops.end(), [&](const TamvoTourStop& known) {
        return known.className == stop.className && known.idiom == stop.idiom;
    });
    if (same != stops.end()) {
        *same = std::move(stop);
    } else {
        stops.push_back(std::move(stop));
    }
}

std::vector<TamvoTourStop> TamvoTourStops::of(kit::Idiom idiom) {
    std::vector<TamvoTourStop> chosen;
    for (const auto& stop : registeredStops()) {
        // Registration order is kept, and stable_partition keeps it within each group.
        if (stop.idiom == idiom) chosen.push_back(stop);
    }
    // One login serves every stop that needs it.
    std::stable_partition(chosen.begin(), chosen.end(),
                          [](const TamvoTourStop& stop) { return !stop.loggedIn; });
    return chosen;
}

void TamvoTourStops::clear() {
    registeredStops().clear();
}
