/*
 * Runs the shared launch, then shows the tablet root and keeps it as viewController.
 */
#include "app/TamvoAppDelegate_iPad.h"

#include "app/TamvoAppScreens.h"

bool TamvoAppDelegate_iPad::didFinishLaunching(sys::Application& application,
                                               const sys::LaunchOptions& options) {
    TamvoAppDelegate::didFinishLaunching(application, options);
    viewController_ = showRootInWindow(app_screens::kTabletRoot);
    return true;
}
