/*
 * Holds setup that both roots share: the orange selected-title colour, hiding the tab bar's last
 * subview, and a deferred launch guide check.
 */
#include "app/TamvoRootShared.h"

#include "base/RunLoop.h"
#include "kit/TabBar.h"
#include "kit/TabBarItem.h"
#include "kit/ViewController.h"
#include "ui/TamvoLaunchGuide.h"

namespace root_shared {

void applyTabTitleColours() {
    kit::TabBarItem::setDefaultTitleColor(gfx::Color::orange(), true);
}

void hideTabBarLine(kit::TabBar& bar) {
    // A tab bar with no subviews is left unchanged.
    if (!bar.subviews().empty()) bar.subviews().back()->setHidden(true);
}

void showGuideIfNeeded(const std::shared_ptr<kit::ViewController>& root, std::function<void()> show) {
    if (!TamvoLaunchGuide::isNeeded()) return;
    std::weak_ptr<kit::ViewController> weak = root;
    // The check is repeated on the main queue, because by then the root may be released or
    // disappeared, or the guide may be finished.
    base::mainQueue().async([weak, show = std::move(show)] {
        auto self = weak.lock();
        if (self && self->appearance() != kit::ViewController::Appearance::Disappeared &&
            TamvoLaunchGuide::isNeeded())
            show();
    });
}

}  // namespace root_shared
