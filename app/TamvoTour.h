#pragma once
// A walk through the launched program without a display, as a person would
// take it on first start: the launch guide, swiped away, each tab of the root
// in turn, then every registered tour stop (TamvoTourStops), each step saved
// as a PNG file once what it shows has settled. Each tab and stop is shown
// where a person sees it (a stop in its pane, under the root's bars) and
// must let every control it shows take a tap (host/ControlReach.h): the
// tour goes on to the end, logging each covered control, and then counts
// as not completed.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kit/Screen.h"
#include "ui/TamvoTourStops.h"

namespace host {
class HeadlessHost;
}
namespace kit {
class ViewController;
}
class TamvoLaunchGuide;

class TamvoTour {
  public:
    // Swipes tried before the tour gives the guide up as stuck.
    static constexpr int kMaxGuideSwipes = 12;
    // Real time a step may wait for its requests and pictures before it is snapped anyway.
    static constexpr double kIdleLimit = 5.0;
    // The member the stops that need a login see. Credentials live in settings
    // (scripts/run.sh writes the sample server's demo member); without them
    // those stops are skipped.
    static constexpr const char* kMemberSetting = "TourMember";
    static constexpr const char* kPasswordSetting = "TourPassword";
    // What the status bar's clock shows in the tour's pictures, so that two
    // runs give the same pictures.
    static constexpr const char* kStatusBarTime = "09:41";

    TamvoTour(host::HeadlessHost& host, std::filesystem::path outDir, double idleLimit = kIdleLimit);

    // Runs on the launched program; the PNG files written, in order. A step
    // that cannot be taken ends the tour early with what was written (logged).
    std::vector<std::filesystem::path> run();
    // Whether the last run went through every step and every control it
    // showed took a tap.
    bool completed() const { return completed_; }
    // The tabs and stops of the last run that showed a control no tap reaches.
    const std::vector<std::string>& coveredScreens() const { return covered_; }

    // Asks a running tour to end before its next step; safe in a signal handler.
    static void requestStop();
    static bool stopRequested();

    // "tour-phone-2-tab1.png" and the like.
    static std::string fileName(kit::Idiom idiom, int step, const std::string& what);

    // Turns the run loop until no request (pictures included) is under way
    // and a second of the clock (animations, short timers) starts none; false
    // when `realTimeLimit` passed first.
    static bool waitUntilIdle(host::HeadlessHost& host, double realTimeLimit);

  private:
    // Before a picture: as waitUntilIdle, and until no view on screen waits
    // for its picture and the HUD is gone, its fade included (a HUD that
    // half a minute of the clock does not take away is a spinner that never
    // ends: the picture is taken with it, logged).
    bool waitUntilSettled();
    bool snap(const std::string& what);
    bool swipeGuideAway(TamvoLaunchGuide& guide);
    bool snapTabs();
    bool tapTab(int index);
    bool snapStop(const TamvoTourStop& stop);
    // Taps the stop's tab and pushes its screen on the pane the stop names.
    std::shared_ptr<kit::ViewController> openInPane(const TamvoTourStop& stop);
    // Whether every control that shows takes a tap; logs those that do not
    // and keeps `what` among the covered screens.
    bool everyControlTappable(const std::string& what);
    bool logIn();

    host::HeadlessHost& host_;
    std::filesystem::path outDir_;
    double idleLimit_;
    std::vector<std::filesystem::path> written_;
    std::vector<std::string> covered_;
    bool completed_ = false;
};
