/*
 * Routes a touch in the visible status bar's strip to the bar, and turns a tap there into a scroll
 * to the top.
 */
#include "host/StatusBarTouch.h"

#include <memory>

#include "kit/EventDispatcher.h"
#include "kit/Screen.h"
#include "kit/ScrollView.h"
#include "kit/Window.h"

namespace host {

bool statusBarTakesTouch(gfx::Point screen) {
    auto& main = kit::Screen::main();
    if (main.isStatusBarHidden() || !main.statusBarFrame().contains(screen)) return false;
    std::shared_ptr<kit::Window> window;
    const kit::View* hit = kit::EventDispatcher::hitTest(screen, &window);
    // The bar keeps the touch when there is no hit view or no window; only a window at or above
    // the bar's level takes it.
    return !hit || !window || window->windowLevel() < kit::windowLevelStatusBar;
}

bool tapStatusBar() {
    if (kit::Screen::main().isStatusBarHidden()) return false;
    return kit::ScrollView::scrollToTopFromStatusBar();
}

}  // namespace host
