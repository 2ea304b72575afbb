#pragma once
// The tablet guide: laid out once when its view loads; turns with the device.

#include "ui/TamvoLaunchGuide.h"

class TamvoLaunchGuide_iPad : public TamvoLaunchGuide {
  public:
    static std::shared_ptr<TamvoLaunchGuide_iPad> sharedView();
    static void showGuideView() { sharedView()->show(); }
    static void resetSharedView();

    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(kit::InterfaceOrientation) const override { return true; }

  protected:
    std::string pictureName(int page) const override;
};
