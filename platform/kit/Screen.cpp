/*
 * Holds the single screen's idiom, orientation and status bar state, derives the screen rectangles
 * from them, and formats the status bar clock from the run loop's wall time. An orientation change
 * posts a will notification, refits the windows that exactly filled the old bounds, marks every
 * view for redisplay, then posts a did notification.
 */
#include "kit/Screen.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "kit/View.h"
#include "kit/Window.h"

namespace kit {

Screen& Screen::main() {
    static Screen screen;
    return screen;
}

void Screen::configure(Idiom idiom) {
    idiom_ = idiom;
    orientation_ =
        idiom == Idiom::Tablet ? InterfaceOrientation::LandscapeLeft : InterfaceOrientation::Portrait;
    statusBarHidden_ = false;
    fixedTime_.reset();
}

std::string Screen::statusBarTime() const {
    if (fixedTime_) return *fixedTime_;
    const auto time = static_cast<std::time_t>(std::floor(base::RunLoop::main().clock().wallTime()));
    std::tm local{};
    // If the local time conversion fails, the clock text is empty.
    if (!localtime_r(&time, &local)) return {};
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", local.tm_hour, local.tm_min);
    return text;
}

std::optional<double> Screen::secondsUntilStatusBarTimeChanges() const {
    if (fixedTime_) return std::nullopt;
    // Zones lie whole minutes apart, so the minute turns with the epoch's.
    const double wall = base::RunLoop::main().clock().wallTime();
    // Example: a wall time of 125.3 s gives 60 - 5.3 = 54.7 seconds; on an exact minute this
    // returns 60, never 0.
    return 60 - std::fmod(wall, 60.0);
}

gfx::Rect Screen::bounds() const {
    gfx::Size natural = idiom_ == Idiom::Tablet ? gfx::Size{768, 1024} : gfx::Size{320, 568};
    // Landscape swaps the natural sides, so a tablet becomes 1024 wide and 768 high.
    if (isLandscape(orientation_)) return {0, 0, natural.height, natural.width};
    return {0, 0, natural.width, natural.height};
}

gfx::Rect Screen::statusBarFrame() const {
    if (statusBarHidden_) return {};
    return {0, 0, bounds().size.width, statusBarHeight};
}

gfx::Rect Screen::applicationFrame() const {
    gfx::Rect b = bounds();
    // Example: a portrait phone with the bar showing gives 0, 20, 320, 548.
    const double bar = statusBarHidden_ ? 0 : statusBarHeight;
    return {0, bar, b.size.width, b.size.height - bar};
}

void Screen::setStatusBarHidden(bool hidden) {
    statusBarHidden_ = hidden;
    View::setNeedsDisplayEverywhere();
}

void Screen::setStatusBarOrientation(InterfaceOrientation orientation) {
    if (orientation == orientation_) return;
    auto& center = base::NotificationCenter::defaultCenter();
    center.post(statusBarOrientationWillChangeNotification, {},
                {{statusBarOrientationUserInfoKey, orientation}});
    const auto old = orientation_;
    // Read before orientation_ changes, because bounds() depends on it.
    const gfx::Rect oldBounds = bounds();
    orientation_ = orientation;
    // Windows that covered the screen cover it again, their contents
    // resizing by their masks.
    for (auto& window : Window::windows()) {
        // Only windows whose frame equals the old bounds exactly are resized; any other frame is
        // left as it is.
        if (window->frame() == oldBounds) window->setFrame(bounds());
    }
    View::setNeedsDisplayEverywhere();
    // The will notification carries the new orientation and the did notification carries the old
    // one.
    center.post(statusBarOrientationDidChangeNotification, {}, {{statusBarOrientationUserInfoKey, old}});
}

}  // namespace kit
