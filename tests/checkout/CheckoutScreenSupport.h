#pragma once
// Taps the checkout tests share: a button of the payment-method sheet, and a
// showing button by its title, as a person finds them.

#include <string>

#include "host/HeadlessHost.h"
#include "kit/ActionSheet.h"
#include "kit/Button.h"

namespace checkout_test {

// Taps the sheet's button titled `title` once the sheet has slid in.
inline bool tapSheetButton(host::HeadlessHost& host, const std::string& title) {
    host.advance(0.5);
    auto sheets = kit::ActionSheet::visibleSheets();
    if (sheets.empty()) return false;
    for (auto* button : sheets.back()->buttons()) {
        if (button->currentTitle() != title) continue;
        host.tap(*button);
        host.settle();
        return true;
    }
    return false;
}

// Taps the showing button titled `title`.
inline bool tapButton(host::HeadlessHost& host, const std::string& title) {
    auto* button = host.find<kit::Button>(
        [&](kit::Button& b) { return b.currentTitle() == title && host::HeadlessHost::isVisible(b); });
    if (!button || !host.tap(*button)) return false;
    host.advance(0.5);
    return true;
}

}  // namespace checkout_test
