#pragma once
// The spinner of a screen's own request (its list, its counts): over the
// screen while the screen is in sight, never over whatever else shows. A
// request made out of sight (a pane not shown, a screen another was pushed
// over) shows no spinner; one made before the screen came into sight (as it
// loads, before it is pushed or presented) shows it as the screen appears,
// if the answer is still awaited. The screen calls appearing() from
// viewWillAppear and disappearing() as it goes.

#include "kit/View.h"
#include "ui/ProgressHUD.h"

class TamvoLoadWait {
  public:
    // A request went out.
    void began(const kit::View& screen) {
        waiting_ = true;
        show(screen);
    }
    // Its answer came (or the screen gave it up).
    void ended() {
        waiting_ = false;
        hold_.stop();
    }
    void appearing(const kit::View& screen) {
        inSight_ = true;
        show(screen);
    }
    void disappearing() {
        inSight_ = false;
        hold_.stop();
    }
    bool isWaiting() const { return waiting_; }
    // Whether the HUD shows its spinner.
    bool isShowing() const { return hold_.isHolding(); }

  private:
    void show(const kit::View& screen) {
        if (waiting_ && inSight_) hold_.startOver(screen);
    }

    ProgressHUD::Hold hold_;
    bool waiting_ = false;
    bool inSight_ = false;
};
