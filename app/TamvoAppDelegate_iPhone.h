#pragma once
// The phone's delegate: the shop clients and the network watch from the
// start, then the window with the phone root.

#include "app/TamvoAppDelegate.h"

class TamvoAppDelegate_iPhone : public TamvoAppDelegate {
  public:
    bool didFinishLaunching(sys::Application& application, const sys::LaunchOptions& options) override;
    // Makes the shop member client, which makes the shop HTTP client, the
    // object store and the network-status watch.
    void initManager();

    std::shared_ptr<kit::ViewController> viewController() const override { return viewController_; }

  private:
    std::shared_ptr<kit::ViewController> viewController_;
};
