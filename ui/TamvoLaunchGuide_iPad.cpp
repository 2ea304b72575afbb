/*
 * Provides the tablet guide: one shared instance made on demand, a single picture name per page
 * whatever the screen, and pages laid out once in viewDidLoad instead of on each appearance.
 */
#include "ui/TamvoLaunchGuide_iPad.h"

namespace {
std::shared_ptr<TamvoLaunchGuide_iPad>& padGuideInstance() {
    static std::shared_ptr<TamvoLaunchGuide_iPad> guide;
    return guide;
}
}  // namespace

std::shared_ptr<TamvoLaunchGuide_iPad> TamvoLaunchGuide_iPad::sharedView() {
    if (!padGuideInstance()) padGuideInstance() = std::make_shared<TamvoLaunchGuide_iPad>();
    return padGuideInstance();
}

void TamvoLaunchGuide_iPad::resetSharedView() {
    padGuideInstance().reset();
}

void TamvoLaunchGuide_iPad::viewDidLoad() {
    TamvoLaunchGuide::viewDidLoad();
    // This runs after the base setup has set the delegate and paging, which initView's drawing
    // relies on.
    initView();
}

std::string TamvoLaunchGuide_iPad::pictureName(int page) const {
    return "VYRK_iPadHD_" + std::to_string(page) + ".png";
}
