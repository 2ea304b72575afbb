#pragma once
// The tablet's delegate: the window with the tablet root. The shop clients
// come into being at their first use.

#include "app/TamvoAppDelegate.h"

class TamvoAppDelegate_iPad : public TamvoAppDelegate {
  public:
    bool didFinishLaunching(sys::Application& application, const sys::LaunchOptions& options) override;

    std::shared_ptr<kit::ViewController> viewController() const override { return viewController_; }

  private:
    std::shared_ptr<kit::ViewController> viewController_;
};
