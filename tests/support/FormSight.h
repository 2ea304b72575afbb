#pragma once
// Where a form's view shows, and a person's drag that brings it into sight,
// for the roads that fill forms field by field.

#include <algorithm>

#include "host/HeadlessHost.h"
#include "kit/Keyboard.h"
#include "kit/ScrollView.h"
#include "kit/View.h"

namespace testing_support {

// Where a view shows on the screen.
inline gfx::Rect onScreen(const kit::View& view) {
    return {host::HeadlessHost::screenPoint(view, {0, 0}), view.bounds().size};
}

// A person's slow drag of the form around `view` until the view lies in
// sight: inside its scroll view and above the keyboard. False when no drag
// brings it there.
inline bool dragIntoSight(host::HeadlessHost& host, const kit::View& view) {
    kit::ScrollView* scroll = nullptr;
    for (auto* v = view.superview(); v && !scroll; v = v->superview())
        if (auto* s = dynamic_cast<kit::ScrollView*>(v); s && s->isScrollEnabled()) scroll = s;
    for (int tries = 0; tries < 4; ++tries) {
        const gfx::Rect shown = onScreen(view);
        double top = 20;
        double bottom = kit::Keyboard::shared().isVisible() ? kit::Keyboard::shared().frame().minY() : 1e9;
        if (scroll) {
            const gfx::Rect area{
                host::HeadlessHost::screenPoint(*scroll->superview(), scroll->frame().origin),
                scroll->frame().size};
            top = std::max(top, area.minY());
            bottom = std::min(bottom, area.maxY());
        }
        double by = 0;
        // A finger's drag moves the form a little short of its length.
        if (shown.maxY() > bottom) by = shown.maxY() - bottom + 30;
        if (shown.minY() < top) by = shown.minY() - top - 30;
        if (by == 0) return true;
        if (!scroll) return false;
        const double middle = (top + bottom) / 2;
        const double x = host::HeadlessHost::screenPoint(*scroll->superview(), scroll->center()).x;
        const double step = std::clamp(by, -(bottom - top) / 3, (bottom - top) / 3);
        host.drag({x, middle + step / 2}, {x, middle - step / 2}, 1.0, 20);
        host.advance(2);
    }
    return false;
}

}  // namespace testing_support
