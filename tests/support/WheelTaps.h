#pragma once
// A person's taps on a picker wheel: one row at a time above or below its
// middle, until the row wanted rests there.

#include <string>

#include <gtest/gtest.h>

#include "host/HeadlessHost.h"
#include "kit/PickerView.h"

namespace testing_support {

// Taps on column `component` of `picker` until `row` rests in the middle. A
// row already there is nudged and comes back to rest on it (its choice told again).
inline void pickRow(host::HeadlessHost& host, kit::PickerView& picker, int component, int row) {
    auto* delegate = dynamic_cast<kit::PickerViewDelegate*>(picker.delegate().get());
    ASSERT_TRUE(delegate);
    if (picker.selectedRowInComponent(component) == row) {
        delegate->didSelectRow(picker, row, component);
        return;
    }
    for (int guard = 0; picker.selectedRowInComponent(component) != row && guard < 30; ++guard) {
        auto centre = host::HeadlessHost::screenCenter(picker);
        if (picker.numberOfComponents() == 3)
            centre.x += (component - 1) * picker.rowSizeForComponent(component).width;
        centre.y += picker.selectedRowInComponent(component) < row ? kit::PickerView::defaultRowHeight
                                                                   : -kit::PickerView::defaultRowHeight;
        ASSERT_TRUE(host.tapAt(centre));
        host.advance(1);
    }
    ASSERT_EQ(picker.selectedRowInComponent(component), row);
}

// The same, for the row titled `title`.
inline void pickTitle(host::HeadlessHost& host, kit::PickerView& picker, int component,
                      const std::string& title) {
    auto* delegate = dynamic_cast<kit::PickerViewDelegate*>(picker.delegate().get());
    ASSERT_TRUE(delegate);
    int row = -1;
    for (int r = 0; r < picker.numberOfRowsInComponent(component); ++r)
        if (delegate->titleForRow(picker, r, component) == title) row = r;
    ASSERT_GE(row, 0) << title;
    pickRow(host, picker, component, row);
}

}  // namespace testing_support
