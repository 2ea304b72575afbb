/*
 * Runs the shared launch, then creates the shop cart manager, then shows the phone root and keeps
 * it.
 */
#include "app/TamvoAppDelegate_iPhone.h"

#include "app/TamvoAppScreens.h"
#include "services/TamvoShopCartManager.h"

bool TamvoAppDelegate_iPhone::didFinishLaunching(sys::Application& application,
                                                 const sys::LaunchOptions& options) {
    TamvoAppDelegate::didFinishLaunching(application, options);
    initManager();
    viewController_ = showRootInWindow(app_screens::kPhoneRoot);
    return true;
}

void TamvoAppDelegate_iPhone::initManager() {
    // Called only to bring the shared instance into being; the result is discarded.
    TamvoShopCartManager::shopCartManager();
}
