#include "ui/TamvoTourStops.h"

#include <algorithm>

namespace {

std::vector<TamvoTourStop>& registeredStops() {
    static std::vector<TamvoTourStop> stops;
    return stops;
}

}  // namespace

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
