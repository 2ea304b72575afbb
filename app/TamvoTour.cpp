#include "app/TamvoTour.h"

#include "base/Log.h"
#include "host/HeadlessHost.h"
#include "kit/TabBar.h"
#include "kit/Window.h"
#include "ui/TamvoLaunchGuideVC.h"
#include "ui/TamvoLaunchGuide_iPad.h"

namespace {

// Manual-clock time after each step: animations end, short timers fire.
constexpr double kClockStep = 1.0;

TamvoLaunchGuide& guideOf(kit::Idiom idiom) {
    if (idiom == kit::Idiom::Tablet) return *TamvoLaunchGuide_iPad::sharedView();
    return *TamvoLaunchGuideVC::sharedView();
}

}  // namespace

TamvoTour::TamvoTour(host::HeadlessHost& host, std::filesystem::path outDir, double networkPause)
    : host_(host), outDir_(std::move(outDir)), networkPause_(networkPause) {}

std::string TamvoTour::fileName(kit::Idiom idiom, int step, const std::string& what) {
    return std::string("tour-") + (idiom == kit::Idiom::Tablet ? "tablet" : "phone") + "-" +
           std::to_string(step) + "-" + what + ".png";
}

void TamvoTour::letSettle() {
    if (networkPause_ > 0) host_.runUntil([] { return false; }, networkPause_);
    host_.advance(kClockStep);
}

bool TamvoTour::snap(const std::string& what) {
    const auto path = outDir_ / fileName(host_.idiom(), int(written_.size()) + 1, what);
    if (!host_.renderScreen(path)) {
        base::log("tour: cannot write {}", path.string());
        return false;
    }
    written_.push_back(path);
    return true;
}

bool TamvoTour::swipeGuideAway(TamvoLaunchGuide& guide) {
    for (int i = 0; i < kMaxGuideSwipes && guide.guideWindow(); ++i) {
        if (!host_.swipe(*guide.guideScrollView(), kit::SwipeLeft, 200)) break;
        host_.advance(kClockStep);
    }
    return !guide.guideWindow();
}

std::vector<std::filesystem::path> TamvoTour::run() {
    written_.clear();
    completed_ = false;
    std::error_code error;
    std::filesystem::create_directories(outDir_, error);
    letSettle();

    auto& guide = guideOf(host_.idiom());
    if (guide.guideWindow()) {
        if (!snap("guide")) return written_;
        if (!swipeGuideAway(guide)) {
            base::log("tour: the launch guide did not close");
            return written_;
        }
        letSettle();
    }

    auto* bar = host_.find<kit::TabBar>([](kit::TabBar& bar) { return host::HeadlessHost::isVisible(bar); });
    if (!bar) {
        base::log("tour: the root shows no tab bar");
        return written_;
    }
    for (std::size_t i = 0; i < bar->items().size(); ++i) {
        auto* button = bar->buttonForItem(bar->items()[i].get());
        if (!button || !host_.tap(*button)) {
            base::log("tour: tab {} cannot be tapped", i + 1);
            return written_;
        }
        letSettle();
        if (!snap("tab" + std::to_string(i + 1))) return written_;
    }
    completed_ = !bar->items().empty();
    return written_;
}
