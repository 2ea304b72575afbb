/*
 * Keeps a process-wide list of live watches: each constructor joins it and each destructor leaves
 * it. The dispatcher's static touchBegan walks that list and calls a watch's outside callback when
 * its panel shows and the hit view lies neither in the panel nor in a pass-through view. Whether a
 * view lies inside another is decided by walking the hit view's superview chain upward.
 */
#include "kit/TouchOutsideWatch.h"

#include <algorithm>

#include "kit/View.h"

namespace kit {

namespace {

std::vector<TouchOutsideWatch*>& liveWatches() {
    static std::vector<TouchOutsideWatch*> watches;
    return watches;
}

// A null hit is inside nothing, so a touch that lands on no view counts as outside every panel.
bool isInside(const View* hit, const View& area) {
    for (const View* v = hit; v; v = v->superview())
        if (v == &area) return true;
    return false;
}

}  // namespace

TouchOutsideWatch::TouchOutsideWatch(const std::shared_ptr<View>& panel, std::function<void()> outside)
    : panel_(panel), outside_(std::move(outside)) {
    liveWatches().push_back(this);
}

TouchOutsideWatch::~TouchOutsideWatch() {
    auto& watches = liveWatches();
    watches.erase(std::remove(watches.begin(), watches.end(), this), watches.end());
}

void TouchOutsideWatch::addPassThroughView(const std::shared_ptr<View>& view) {
    passThrough_.push_back(view);
}

bool TouchOutsideWatch::panelShows() const {
    auto panel = panel_.lock();
    if (!panel || !panel->window()) return false;
    for (const View* v = panel.get(); v; v = v->superview())
        if (v->isHidden()) return false;
    return true;
}

bool TouchOutsideWatch::takes(const View* hit) const {
    if (auto panel = panel_.lock(); panel && isInside(hit, *panel)) return false;
    for (const auto& weak : passThrough_)
        if (auto view = weak.lock(); view && isInside(hit, *view)) return false;
    return true;
}

void TouchOutsideWatch::touchBegan(View* hit) {
    // A closing panel may end its own watch or another one: each is asked
    // only while it still lives.
    const auto watches = liveWatches();
    for (auto* watch : watches) {
        const auto& live = liveWatches();
        if (std::find(live.begin(), live.end(), watch) == live.end()) continue;
        if (!watch->panelShows() || !watch->takes(hit)) continue;
        // The callback is copied before the call: running it may destroy this watch, and outside_
        // with it, while the call is still in progress.
        auto outside = watch->outside_;
        if (outside) outside();
    }
}

}  // namespace kit
