#pragma once
// Where a tablet picker's popover points: the picker on show, found from its
// library's title through the responder chain, and whether its arrow lies
// on the control that opened it, with the card beside the control; and
// whether a tablet sheet's box stands by the control that opened it.

#include <gtest/gtest.h>

#include <string>

#include "host/HeadlessHost.h"
#include "kit/ActionSheet.h"
#include "kit/PopoverController.h"
#include "kit/View.h"
#include "ui/TamvoPickerController.h"

namespace testing_support {

// The picker that shows `title` (the photo library's "相册"), or null.
inline TamvoPickerController* shownPicker(host::HeadlessHost& host, const std::string& title = "相册") {
    for (kit::Responder* next = host.findByText(title); next; next = next->nextResponder())
        if (auto* picker = dynamic_cast<TamvoPickerController*>(next)) return picker;
    return nullptr;
}

inline ::testing::AssertionResult popoverPointsAt(const kit::PopoverController& popover,
                                                  const kit::View& control) {
    const gfx::Rect target = control.convertRect(control.bounds(), nullptr);
    const gfx::Point tip = popover.arrowTip();
    // The tip lies on the control's edge (a rounding either side of it).
    if (!target.inset(-0.5, -0.5).contains(tip))
        return ::testing::AssertionFailure()
               << "the arrow's tip (" << tip.x << ", " << tip.y << ") lies off the control at ("
               << target.minX() << ", " << target.minY() << ") " << target.size.width << " x "
               << target.size.height;
    if (popover.popoverFrame().intersects(target))
        return ::testing::AssertionFailure() << "the card covers the control it points at";
    return ::testing::AssertionSuccess();
}

// The box just below or above the control (a small gap), across its
// columns, never over it: where the finger that opened it is.
inline ::testing::AssertionResult sheetStandsBy(const kit::ActionSheet& sheet, const kit::View& control) {
    const gfx::Rect target{host::HeadlessHost::screenPoint(control, {0, 0}), control.bounds().size};
    const gfx::Rect box{host::HeadlessHost::screenPoint(sheet, {0, 0}), sheet.bounds().size};
    constexpr double most = 12;
    const double below = box.minY() - target.maxY();
    const double above = target.minY() - box.maxY();
    const bool near = (below >= -0.5 && below <= most) || (above >= -0.5 && above <= most);
    const bool across = box.minX() < target.maxX() && target.minX() < box.maxX();
    if (near && across) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the box at (" << box.minX() << ", " << box.minY() << ") " << box.size.width << " x "
           << box.size.height << " stands away from its control at (" << target.minX() << ", "
           << target.minY() << ") " << target.size.width << " x " << target.size.height;
}

}  // namespace testing_support
