#pragma once
// The device screen: its size for the idiom, the scale, the status bar and
// the interface orientation. Bounds are given in the current interface
// orientation (a tablet in landscape is 1024 × 768) and windows are never
// rotated, so screen, window and keyboard rectangles need no swapping.

#include <optional>
#include <string>

#include "gfx/Geometry.h"

namespace kit {

enum class Idiom { Phone, Tablet };

enum class InterfaceOrientation {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeRight = 3,
    LandscapeLeft = 4,
};

inline bool isLandscape(InterfaceOrientation o) {
    return o == InterfaceOrientation::LandscapeLeft || o == InterfaceOrientation::LandscapeRight;
}

// Posted around a change of the status bar's orientation; userInfo
// "StatusBarOrientationUserInfoKey" holds the new (will) or old (did)
// orientation as InterfaceOrientation.
inline constexpr const char* statusBarOrientationWillChangeNotification =
    "ApplicationWillChangeStatusBarOrientationNotification";
inline constexpr const char* statusBarOrientationDidChangeNotification =
    "ApplicationDidChangeStatusBarOrientationNotification";
inline constexpr const char* statusBarOrientationUserInfoKey = "StatusBarOrientationUserInfoKey";

class Screen {
  public:
    static Screen& main();

    // Sets the idiom and its natural orientation (phone portrait, tablet
    // landscape) with the status bar shown and its clock not fixed.
    void configure(Idiom idiom);
    Idiom idiom() const { return idiom_; }

    gfx::Rect bounds() const;
    double scale() const { return 2.0; }
    // The bounds less the status bar when it shows.
    gfx::Rect applicationFrame() const;

    static constexpr double statusBarHeight = 20;
    gfx::Rect statusBarFrame() const;
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden);

    // The time of day the status bar's clock shows ("09:05"): the wall time
    // of the run loop's clock in the local zone, or the fixed text a caller
    // keeps for pictures that stay the same run after run (the tour).
    std::string statusBarTime() const;
    void setFixedStatusBarTime(std::optional<std::string> time) { fixedTime_ = std::move(time); }
    // Seconds of the run loop's clock until statusBarTime() shows another
    // minute; none while the time is fixed.
    std::optional<double> secondsUntilStatusBarTimeChanges() const;

    InterfaceOrientation statusBarOrientation() const { return orientation_; }
    // Posts the will and did change notifications when it changes; windows
    // that covered the whole screen take its new bounds in between.
    void setStatusBarOrientation(InterfaceOrientation orientation);

  private:
    Idiom idiom_ = Idiom::Phone;
    InterfaceOrientation orientation_ = InterfaceOrientation::Portrait;
    bool statusBarHidden_ = false;
    std::optional<std::string> fixedTime_;
};

}  // namespace kit
