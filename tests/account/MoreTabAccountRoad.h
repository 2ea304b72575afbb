#pragma once
// What the account roads that start at the 更多 tab share: the running
// program on the seeded sample server, reached as a person reaches it: a tap
// on the tab, then taps on what the screens show.

#include <string_view>

#include "host/HeadlessHost.h"
#include "kit/TabBar.h"
#include "support/ScreenRoadTest.h"

namespace account_test {

class MoreTabAccountRoad : public testing_support::ScreenRoadTest {
  protected:
    bool tapShown(std::string_view text) {
        auto* view = host().find<kit::View>(
            [&](kit::View& v) { return v.displayedText() == text && host::HeadlessHost::isVisible(v); });
        // A label taps through to the button or row that holds it.
        while (view && !host().tap(*view)) view = view->superview();
        return view && idle() && (host().advance(1), idle());
    }
    bool openMoreTab() {
        if (!idle()) return false;
        host().advance(1);
        auto* bar = host().find<kit::TabBar>([](kit::TabBar& b) { return host::HeadlessHost::isVisible(b); });
        if (!bar) return false;
        for (const auto& item : bar->items())
            if (item->title() == "更多") return host().tap(*bar->buttonForItem(item.get())) && idle();
        return false;
    }
};

}  // namespace account_test
