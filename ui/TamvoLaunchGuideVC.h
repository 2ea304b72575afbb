#pragma once
// The phone guide: pictures for short (under 500 points) or tall screens,
// laid out again each time it is about to appear.

#include "ui/TamvoLaunchGuide.h"

class TamvoLaunchGuideVC : public TamvoLaunchGuide {
  public:
    static std::shared_ptr<TamvoLaunchGuideVC> sharedView();
    static void showGuideView() { sharedView()->show(); }
    // Forgets the shared guide (the platform state starts over, as in tests).
    static void resetSharedView();

    static std::string pictureName(double screenHeight, int page);

    void viewWillAppear(bool animated) override;

  protected:
    std::string pictureName(int page) const override;
};
