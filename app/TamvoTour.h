#pragma once
// A walk through the launched program without a display, as a person would
// take it on first start: the launch guide, swiped away, then each tab of the
// root in turn, each step saved as a PNG file.

#include <filesystem>
#include <string>
#include <vector>

#include "kit/Screen.h"

namespace host {
class HeadlessHost;
}
class TamvoLaunchGuide;

class TamvoTour {
  public:
    // Swipes tried before the tour gives the guide up as stuck.
    static constexpr int kMaxGuideSwipes = 12;

    // Real time given to answers of the server after each step.
    static constexpr double kNetworkPause = 0.3;

    TamvoTour(host::HeadlessHost& host, std::filesystem::path outDir, double networkPause = kNetworkPause);

    // Runs on the launched program; the PNG files written, in order. A step
    // that cannot be taken ends the tour early with what was written (logged).
    std::vector<std::filesystem::path> run();
    // Whether the last run went through every step.
    bool completed() const { return completed_; }

    // "tour-phone-2-tab1.png" and the like.
    static std::string fileName(kit::Idiom idiom, int step, const std::string& what);

  private:
    // Turns the run loop for network answers, then lets timers and animations run.
    void letSettle();
    bool snap(const std::string& what);
    bool swipeGuideAway(TamvoLaunchGuide& guide);

    host::HeadlessHost& host_;
    std::filesystem::path outDir_;
    double networkPause_;
    std::vector<std::filesystem::path> written_;
    bool completed_ = false;
};
