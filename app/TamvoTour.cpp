#include "app/TamvoTour.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <memory>
#include <optional>

#include "app/TamvoTabTable.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/Settings.h"
#include "host/ControlReach.h"
#include "host/HeadlessHost.h"
#include "kit/ImageDownloader.h"
#include "kit/NavigationController.h"
#include "kit/RemoteImageView.h"
#include "kit/TabBar.h"
#include "kit/TabBarController.h"
#include "kit/Window.h"
#include "net/HttpClient.h"
#include "services/TamvoCommon.h"
#include "services/TamvoLoginManager.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoLaunchGuideVC.h"
#include "ui/TamvoLaunchGuide_iPad.h"
#include "ui/TamvoScreens.h"

namespace {

// Manual-clock time after each step: animations end, short timers fire.
constexpr double kTourClockStep = 1.0;
// Drawings of one picture while drawing still asks for pictures.
constexpr int kMaxDraws = 3;
// Clock steps a wait takes at most: a HUD that stays longer is a spinner
// that never ends, not one about to go.
constexpr int kMaxClockSteps = 30;

TamvoLaunchGuide& guideOf(kit::Idiom idiom) {
    if (idiom == kit::Idiom::Tablet) return *TamvoLaunchGuide_iPad::sharedView();
    return *TamvoLaunchGuideVC::sharedView();
}

volatile std::sig_atomic_t tourStopRequested = 0;

// The HUD shows nothing, not even the end of its fade: a screen that stopped
// its spinner has settled only once the spinner is off the screen.
bool hudIsGone() {
    const auto* overlay = ProgressHUD::sharedView()->overlayWindow();
    return !overlay || overlay->isHidden();
}

// A picture view on screen still waiting for the picture it asked for.
bool picturesAwaited() {
    for (const auto& window : kit::Window::windows()) {
        if (window->isHidden()) continue;
        std::vector<kit::View*> views{window.get()};
        while (!views.empty()) {
            kit::View* view = views.back();
            views.pop_back();
            if (view->isHidden()) continue;
            if (auto* picture = dynamic_cast<kit::RemoteImageView*>(view); picture && picture->isLoading())
                return true;
            for (const auto& sub : view->subviews()) views.push_back(sub.get());
        }
    }
    return false;
}

// No request under way (pictures included), and no picture being read or
// decoded for a view.
bool networkIsQuiet() {
    return (net::HttpClient::requestsUnderWay() == 0 &&
            kit::ImageDownloader::shared().decodesUnderWay() == 0) ||
           TamvoTour::stopRequested();
}

// What real time brings a screen has come: the network is quiet and no view
// on screen still waits for its picture.
bool screenIsQuiet() {
    return (networkIsQuiet() && !picturesAwaited()) || TamvoTour::stopRequested();
}

// What a person sees has settled: the screen is quiet and the HUD, which
// goes on the clock (a message's time, the fade), is gone.
bool screenHasSettled() {
    return screenIsQuiet() && (hudIsGone() || TamvoTour::stopRequested());
}

// Turns the run loop until `quiet` holds, then moves the clock a step,
// until `done` holds after it; false when `realTimeLimit` passed first or,
// with `maxClockSteps`, after that many steps.
bool turnUntil(host::HeadlessHost& host, double realTimeLimit, bool (*quiet)(), bool (*done)(),
               int maxClockSteps = 0) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(realTimeLimit);
    for (int step = 1;; ++step) {
        const double left = std::max(0.0, std::chrono::duration<double>(deadline - Clock::now()).count());
        const bool wasQuiet = host.runUntil(quiet, left);
        host.advance(kTourClockStep);
        if (wasQuiet && done()) return true;
        if (Clock::now() >= deadline || step == maxClockSteps) {
            base::log(
                "{} requests and {} picture decodes still under way, pictures awaited: {}, HUD showing: {} "
                "after {} s",
                net::HttpClient::requestsUnderWay(), kit::ImageDownloader::shared().decodesUnderWay(),
                picturesAwaited(), !hudIsGone(), std::min(step * kTourClockStep, realTimeLimit));
            return false;
        }
    }
}

// The screen tab `index` shows: the tablet root's child, or the root of the
// phone's tab navigation.
kit::ViewController* tabScreen(int index) {
    auto window = kit::Window::keyWindow();
    auto root = window ? kit::ViewController::rootViewController(*window) : nullptr;
    if (!root) return nullptr;
    std::shared_ptr<kit::ViewController> tab;
    if (auto* tabs = dynamic_cast<kit::TabBarController*>(root.get()))
        tab = tabs->selectedViewController();
    else if (index >= 0 && size_t(index) < root->childViewControllers().size())
        tab = root->childViewControllers()[size_t(index)];
    if (auto* navigation = dynamic_cast<kit::NavigationController*>(tab.get()))
        return navigation->viewControllers().empty() ? nullptr : navigation->viewControllers().front().get();
    return tab.get();
}

bool hasTourMember() {
    return !base::Settings::shared().string(TamvoTour::kMemberSetting).empty() &&
           !base::Settings::shared().string(TamvoTour::kPasswordSetting).empty();
}

}  // namespace

TamvoTour::TamvoTour(host::HeadlessHost& host, std::filesystem::path outDir, double idleLimit)
    : host_(host), outDir_(std::move(outDir)), idleLimit_(idleLimit) {}

std::string TamvoTour::fileName(kit::Idiom idiom, int step, const std::string& what) {
    return std::string("tour-") + (idiom == kit::Idiom::Tablet ? "tablet" : "phone") + "-" +
           std::to_string(step) + "-" + what + ".png";
}

bool TamvoTour::waitUntilIdle(host::HeadlessHost& host, double realTimeLimit) {
    return turnUntil(host, realTimeLimit, networkIsQuiet, networkIsQuiet);
}

bool TamvoTour::waitUntilSettled() {
    return turnUntil(host_, idleLimit_, screenIsQuiet, screenHasSettled, kMaxClockSteps);
}

void TamvoTour::requestStop() {
    tourStopRequested = 1;
}

bool TamvoTour::stopRequested() {
    return tourStopRequested != 0;
}

bool TamvoTour::snap(const std::string& what) {
    if (stopRequested()) {
        base::log("tour: ended on request");
        return false;
    }
    const auto path = outDir_ / fileName(host_.idiom(), int(written_.size()) + 1, what);
    // Drawing can ask for pictures: a view whose picture the memory cache let
    // go, kept only at another size, draws its placeholder and reads the
    // picture again. A window shows it a moment later; the picture is drawn
    // again once they are in, so it shows what a person sees.
    for (int draw = 1;; ++draw) {
        if (!host_.renderScreen(path)) {
            base::log("tour: cannot write {}", path.string());
            return false;
        }
        if (screenHasSettled()) break;
        if (draw == kMaxDraws) {
            base::log("tour: {} still waits for pictures after {} drawings", what, kMaxDraws);
            break;
        }
        waitUntilSettled();
    }
    written_.push_back(path);
    return true;
}

bool TamvoTour::swipeGuideAway(TamvoLaunchGuide& guide) {
    for (int i = 0; i < kMaxGuideSwipes && guide.guideWindow(); ++i) {
        if (!host_.swipe(*guide.guideScrollView(), kit::SwipeLeft, 200)) break;
        host_.advance(kTourClockStep);
    }
    return !guide.guideWindow();
}

bool TamvoTour::everyControlTappable(const std::string& what) {
    const auto unreachable = host::unreachableControls();
    if (unreachable.empty()) return true;
    base::log("tour: {} shows controls a person cannot tap:\n{}", what, host::describe(unreachable));
    covered_.push_back(what);
    return false;
}

bool TamvoTour::tapTab(int index) {
    auto* bar = host_.find<kit::TabBar>([](kit::TabBar& bar) { return host::HeadlessHost::isVisible(bar); });
    if (!bar || index < 0 || size_t(index) >= bar->items().size()) {
        base::log("tour: the root shows no tab {}", index + 1);
        return false;
    }
    auto* button = bar->buttonForItem(bar->items()[size_t(index)].get());
    if (!button || !host_.tap(*button)) {
        base::log("tour: tab {} cannot be tapped", index + 1);
        return false;
    }
    waitUntilSettled();
    return true;
}

bool TamvoTour::snapTabs() {
    for (int i = 0; i < TamvoTabTable::kCount; ++i) {
        const std::string what = "tab" + std::to_string(i + 1);
        if (!tapTab(i) || !snap(what)) return false;
        everyControlTappable(what);
    }
    return true;
}

std::shared_ptr<kit::ViewController> TamvoTour::openInPane(const TamvoTourStop& stop) {
    if (!tapTab(stop.tab)) return nullptr;
    auto* tab = tabScreen(stop.tab);
    if (tab && !stop.pane) return tab->shared_from_this();
    auto* navigation = tab && stop.pane ? stop.pane(*tab) : nullptr;
    if (!navigation) {
        base::log("tour: tab {} shows no pane for {}", stop.tab + 1, stop.className);
        return nullptr;
    }
    auto screen = createScreen(stop.className, stop.className);
    navigation->pushViewController(screen, false);
    return screen;
}

bool TamvoTour::logIn() {
    auto login = TamvoLoginManager::shareManager();
    if (login->isLogin()) return true;
    const auto member = base::Settings::shared().string(kMemberSetting);
    auto accepted = std::make_shared<std::optional<bool>>();
    login->loginWithUserName(
        {{"member.username", member},
         {"member.password", TamvoCommon::MD5StringFrom(base::Settings::shared().string(kPasswordSetting))}},
        [accepted](const nlohmann::json&) { *accepted = true; },
        [accepted](const net::Request*, const net::Error*) { *accepted = false; });
    host_.runUntil([accepted] { return accepted->has_value(); }, idleLimit_);
    if (!accepted->value_or(false) || !login->isLogin()) {
        base::log("tour: the login of {} did not go through", member);
        return false;
    }
    // As the login screen does once the login has completed; then, as a
    // person would, the tour waits for the screens that ask again at a login
    // (their spinner holds the key window meanwhile).
    base::NotificationCenter::defaultCenter().post("userLogin");
    waitUntilSettled();
    return true;
}

bool TamvoTour::snapStop(const TamvoTourStop& stop) {
    if (stop.loggedIn && !hasTourMember()) {
        base::log("tour: {} needs a login and no TourMember/TourPassword setting names one; skipped",
                  stop.className);
        return true;
    }
    if (stop.loggedIn && !logIn()) return false;
    auto screen = stop.show == TamvoTourStop::Show::inPane
                      ? openInPane(stop)
                      : openScreen(stop.className, stop.show == TamvoTourStop::Show::push);
    if (!screen) return false;
    waitUntilSettled();
    // Checked as the screen opens: a step may open a chooser that covers the rest on purpose.
    everyControlTappable(stop.className);
    for (const auto& step : stop.steps) {
        step(*screen);
        waitUntilSettled();
    }
    const auto leave = [&] {
        for (const auto& step : stop.leave) {
            step(*screen);
            waitUntilSettled();
        }
        closeScreen(*screen);
    };
    if (stop.shows && !stop.shows(*screen)) {
        base::log("tour: {} shows nothing of what its stop is for (a list that never filled?)",
                  stop.className);
        snap(stop.className);  // kept to look at
        leave();
        return false;
    }
    const bool snapped = snap(stop.className);
    leave();
    host_.advance(kTourClockStep);
    return snapped;
}

std::vector<std::filesystem::path> TamvoTour::run() {
    struct FixedClock {
        FixedClock() { kit::Screen::main().setFixedStatusBarTime(kStatusBarTime); }
        ~FixedClock() { kit::Screen::main().setFixedStatusBarTime(std::nullopt); }
    } fixedClock;
    written_.clear();
    covered_.clear();
    completed_ = false;
    std::error_code error;
    std::filesystem::create_directories(outDir_, error);
    waitUntilSettled();

    auto& guide = guideOf(host_.idiom());
    if (guide.guideWindow()) {
        if (!snap("guide")) return written_;
        if (!swipeGuideAway(guide)) {
            base::log("tour: the launch guide did not close");
            return written_;
        }
        waitUntilSettled();
    }

    if (!snapTabs()) return written_;
    for (const auto& stop : TamvoTourStops::of(host_.idiom())) {
        if (!snapStop(stop)) return written_;
    }
    // Every stop is taken, so one run names every screen with a covered control.
    if (!covered_.empty()) {
        base::log("tour: {} screens show controls a person cannot tap", covered_.size());
        return written_;
    }
    completed_ = true;
    return written_;
}
