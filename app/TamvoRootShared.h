#pragma once
// What both roots set up the same way: the program-wide tab title colour,
// the notifications they answer, and the launch guide check.

#include <functional>
#include <memory>

#include "base/NotificationCenter.h"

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

// Registers `handler` for `name` under `observer`, holding the root weakly.
template <class Root>
void observe(const std::shared_ptr<Root>& root, const char* name,
             void (Root::*handler)(const base::Notification&)) {
    std::weak_ptr<Root> weak = root;
    base::NotificationCenter::defaultCenter().addObserver(root.get(), name,
                                                          [weak, handler](const base::Notification& n) {
                                                              if (auto self = weak.lock())
                                                                  ((*self).*handler)(n);
                                                          });
}

}  // namespace root_shared
