#pragma once
// The HUD an account screen started for its own request: the answer stops
// it, and so does the screen's going when the answer has not come, so a
// spinner never turns over the screen that follows. A screen that started
// nothing stops nobody else's HUD as it goes.

#include "ui/ProgressHUD.h"

class TamvoScreenHud {
  public:
    // The spinner, letting touches through.
    void start() {
        ProgressHUD::startIsEnabled(true);
        running_ = true;
    }
    void stop() {
        ProgressHUD::stop();
        running_ = false;
    }
    void screenGoes() {
        if (running_) stop();
    }
    bool isRunning() const { return running_; }

  private:
    bool running_ = false;
};
