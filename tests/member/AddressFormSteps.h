#pragma once
// Typing into a row of the address form as a person does on a road: the
// keyboard put away first to reach a row it covers (the pane rises only
// for the field being typed in), the row scrolled into sight above the
// keyboard, tapped, typed into.

#include <string>

#include "host/HeadlessHost.h"
#include "kit/ScrollView.h"
#include "kit/TextField.h"
#include "member/TamvoNewAddressViewController.h"

namespace member_test {

inline bool typeIntoAddressRow(host::HeadlessHost& host, TamvoNewAddressViewController& form, int row,
                               const std::string& text) {
    form.view()->endEditing(true);
    host.advance(0.5);
    auto* field = form.field(row);
    if (!field) return false;
    auto& scroll = form.mainScrollView();
    scroll.scrollRectToVisible(field->convertRect(field->bounds(), &scroll), false);
    host.settle();
    if (!host.tap(*field)) return false;
    host.settle();
    return host.typeText(text);
}

}  // namespace member_test
