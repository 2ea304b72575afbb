#pragma once
// The tablet's top bar of the member's lists: "返回" at the left, the title in
// the middle, as wide as the screen's view.

#include <functional>
#include <memory>

namespace kit {
class View;
}

// The tablet's top bar of the member's lists: "返回" at the left, the title in the middle.
std::shared_ptr<kit::View> forumPadListBar(kit::View& root, const char* title,
                                           const std::function<void()>& back);
