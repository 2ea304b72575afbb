#pragma once
// A walk through the launched program without a display, as a person would
// take it on first start: the launch guide, swiped away, each tab of the root
// in turn, then every registered tour stop (TamvoTourStops), each step saved
// as a PNG file once the program has gone quiet.

#include <filesystem>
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

    TamvoTour(host::HeadlessHost& host, std::filesystem::path outDir, double idleLimit = kIdleLimit);

    // Runs on the launched program; the PNG files written, in order. A step
    // that cannot be taken ends the tour early with what was written (logged).
    std::vector<std::filesystem::path> run();
    // Whether the last run went through every step.
    bool completed() const { return completed_; }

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
    bool waitUntilIdle() { return waitUntilIdle(host_, idleLimit_); }
    bool snap(const std::string& what);
    bool swipeGuideAway(TamvoLaunchGuide& guide);
    bool snapTabs();
    bool snapStop(const TamvoTourStop& stop);
    bool logIn();

    host::HeadlessHost& host_;
    std::filesystem::path outDir_;
    double idleLimit_;
    std::vector<std::filesystem::path> written_;
    bool completed_ = false;
};
