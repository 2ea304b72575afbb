#pragma once
// Where a form's view shows, and a person's drag that brings it into sight,
// for the roads that fill forms field by field; the fields a screen offers
// for typing.

#include <algorithm>
#include <functional>
#include <vector>

#include "host/HeadlessHost.h"
#include "kit/Keyboard.h"
#include "kit/ScrollView.h"
#include "kit/SearchBar.h"
#include "kit/TextField.h"
#include "kit/TextView.h"
#include "kit/View.h"
#include "kit/ViewController.h"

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

// The fields inside `screen` a person types into: enabled text fields and
// editable text views, none inside a hidden view or a search bar (a goods
// search's words are a search's, not a member's). `withinReach`: only those
// that show, none inside a view that takes no touches.
inline std::vector<kit::View*> editableFields(kit::ViewController& screen, bool withinReach = false) {
    std::vector<kit::View*> fields;
    std::function<void(kit::View&)> visit = [&](kit::View& view) {
        if (view.isHidden() || (withinReach && !view.isUserInteractionEnabled()) ||
            dynamic_cast<kit::SearchBar*>(&view))
            return;
        if (auto* line = dynamic_cast<kit::TextField*>(&view); line && line->isEnabled())
            fields.push_back(line);
        if (auto* text = dynamic_cast<kit::TextView*>(&view); text && text->isEditable())
            fields.push_back(text);
        for (const auto& subview : view.subviews()) visit(*subview);
    };
    if (screen.isViewLoaded()) visit(*screen.view());
    if (withinReach)
        std::erase_if(fields, [](kit::View* field) { return !host::HeadlessHost::isVisible(*field); });
    return fields;
}

}  // namespace testing_support
