#pragma once
// What the member screen tests share: a showing button tapped by its title
// as a person finds it, and the requests that reached the scripted server.

#include <string>

#include "host/HeadlessHost.h"
#include "kit/Button.h"
#include "support/TextTaps.h"

namespace member_test {

// Taps the showing button titled `title` (inside `within` when given); false when none shows.
inline bool tapTitled(host::HeadlessHost& host, const std::string& title, const kit::View* within = nullptr) {
    auto* button = host.find<kit::Button>([&](kit::Button& b) {
        return b.currentTitle() == title && host::HeadlessHost::isVisible(b) &&
               (!within || b.isDescendantOf(within));
    });
    if (!button || !host.tap(*button)) return false;
    host.settle();
    return true;
}

using testing_support::insideItsClips;
using testing_support::tapText;

}  // namespace member_test
