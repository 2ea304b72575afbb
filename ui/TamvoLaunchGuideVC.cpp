/*
 * Provides the phone guide: sharedView makes one instance on demand and resetSharedView drops it.
 * Picture names depend on the main screen's height, and each appearance clears the removal flag
 * and lays the pages out again.
 */
#include "ui/TamvoLaunchGuideVC.h"

#include "kit/Screen.h"

namespace {
std::shared_ptr<TamvoLaunchGuideVC>& phoneGuideInstance() {
    static std::shared_ptr<TamvoLaunchGuideVC> guide;
    return guide;
}
}  // namespace

std::shared_ptr<TamvoLaunchGuideVC> TamvoLaunchGuideVC::sharedView() {
    if (!phoneGuideInstance()) phoneGuideInstance() = std::make_shared<TamvoLaunchGuideVC>();
    return phoneGuideInstance();
}

void TamvoLaunchGuideVC::resetSharedView() {
    phoneGuideInstance().reset();
}

std::string TamvoLaunchGuideVC::pictureName(double screenHeight, int page) {
    // A screen 480 points high gets mark "4" and one 568 high gets "5"; page 2 on the taller
    // screen is "VYRK_iPhone5_guide_2.png".
    const char* mark = screenHeight < 500 ? "4" : "5";
    return std::string("VYRK_iPhone") + mark + "_guide_" + std::to_string(page) + ".png";
}

std::string TamvoLaunchGuideVC::pictureName(int page) const {
    return pictureName(kit::Screen::main().bounds().size.height, page);
}

void TamvoLaunchGuideVC::viewWillAppear(bool animated) {
    TamvoLaunchGuide::viewWillAppear(animated);
    // A guide shown again after being closed would otherwise carry the old removal flag into its
    // next deceleration and close at once.
    setShouldRemove(false);
    initView();
}
