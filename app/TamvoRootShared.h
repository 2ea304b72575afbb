#pragma once
// What both roots set up the same way: the program-wide tab title colour,
// the tab bar's line and the launch guide check.

#include <functional>
#include <memory>

namespace kit {
class TabBar;
class ViewController;
}  // namespace kit

namespace root_shared {

// Selected tab titles are orange everywhere in the program.
void applyTabTitleColours();
// The tab bar's top hairline (its last subview) is not wanted.
void hideTabBarLine(kit::TabBar& bar);

// Shows the launch guide with `show` while it was never finished. Asked
// when the root is about to appear, it waits for the turn of the run loop
// in which the root's window has become key, so the guide's window ends up
// above it.
void showGuideIfNeeded(const std::shared_ptr<kit::ViewController>& root, std::function<void()> show);

}  // namespace root_shared
