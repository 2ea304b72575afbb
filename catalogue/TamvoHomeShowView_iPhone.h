#pragma once
// A paging strip for the phone home's pictures: 1280 × 180 points of content,
// no indicators, no scroll-to-top, clear. Nothing on the home creates it yet;
// its auto-scroll settings are kept for the screen that will drive it.

#include "kit/ScrollView.h"

class TamvoHomeShowView_iPhone : public kit::ScrollView {
  public:
    static constexpr double kContentWidth = 1280;
    static constexpr double kContentHeight = 180;

    explicit TamvoHomeShowView_iPhone(const gfx::Rect& frame = {});

    // Seconds between automatic pages, and whether they turn: stored only.
    double scrollTime() const { return scrollTime_; }
    void setScrollTime(double seconds) { scrollTime_ = seconds; }
    bool autoScrollEnable() const { return autoScrollEnable_; }
    void setAutoScrollEnable(bool enable) { autoScrollEnable_ = enable; }

  private:
    double scrollTime_ = 0;
    bool autoScrollEnable_ = false;
};
