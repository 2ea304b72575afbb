#pragma once
// Where a person sees a top bar's pieces, whatever width a screen framed the
// bar at and wherever it lies: the title at the bar's middle, the buttons at
// its ends as far in as a bar of its kind is made, except that a button the
// tablet root's search bar would cover (the bar lies along the container's
// top) stands left of the search bar instead, and a title whose text would
// lie there under a button or the search bar stands clear of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <utility>

#include "host/HeadlessHost.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoRootStrip.h"
#include "ui/TamvoiPadNavView.h"

namespace testing_support {

namespace bar_looks {

struct Insets {
    double left = 0;
    double right = 0;
};

// How far in a freshly made bar of `bar`'s kind keeps its buttons.
inline Insets madeInsets(const TopBarView& bar) {
    std::shared_ptr<TopBarView> made;
    if (dynamic_cast<const TamvoiPadNavView*>(&bar))
        made = TamvoiPadNavView::make();
    else
        made = TamvoNavgationView::make();
    return {made->leftButton().frame().minX(),
            made->bounds().size.width - made->rightButton().frame().maxX()};
}

inline gfx::Rect onScreen(const kit::View& view) {
    return view.convertRect(view.bounds(), nullptr);
}

// The span a one-line centred title's text takes with its middle at `middle`.
inline std::pair<double, double> textSpan(const kit::Label& title, double middle) {
    const double width = std::min(title.sizeThatFits({0, 0}).width, title.bounds().size.width);
    return {middle - width / 2, middle + width / 2};
}

// Whether the text span [from, to] on the title's rows lies under a shown
// button of `bar` or reaches the strip's columns (less its gap).
inline bool spanCovered(const TopBarView& bar, std::pair<double, double> span,
                        const std::optional<gfx::Rect>& strip) {
    const auto rows = onScreen(bar.titleLable());
    for (kit::Button* button : {&bar.leftButton(), &bar.rightButton()}) {
        if (!host::HeadlessHost::isVisible(*button)) continue;
        const auto place = onScreen(*button);
        if (place.minY() < rows.maxY() && rows.minY() < place.maxY() && place.minX() < span.second &&
            span.first < place.maxX())
            return true;
    }
    return strip && rows.minY() < strip->maxY() + TamvoRootStrip::kGap &&
           span.second > strip->minX() - TamvoRootStrip::kGap;
}

}  // namespace bar_looks

// Every top bar showing, checked as above; names each bar that stands wrong.
inline ::testing::AssertionResult barsStandRight(host::HeadlessHost& host) {
    std::ostringstream wrong;
    int shown = 0;
    for (auto* bar :
         host.findAll<TopBarView>([](TopBarView& b) { return host::HeadlessHost::isVisible(b); })) {
        ++shown;
        const auto insets = bar_looks::madeInsets(*bar);
        const auto area = bar_looks::onScreen(*bar);
        const auto name = "'" + bar->titleLable().text() + "' ";
        const auto inBar = TamvoRootStrip::searchBarFrameIn(*bar);
        const auto strip = inBar ? std::optional(bar->convertRect(*inBar, nullptr)) : std::nullopt;
        const double titleMiddle = bar_looks::onScreen(bar->titleLable()).midX();
        const auto& title = bar->titleLable();
        if (bar_looks::spanCovered(*bar, bar_looks::textSpan(title, area.midX()), strip)) {
            // At the bar's middle it would lie under something: it stands clear of it.
            if (bar_looks::spanCovered(*bar, bar_looks::textSpan(title, titleMiddle), strip))
                wrong << name << "title at " << titleMiddle << " lies under a button or the search bar; ";
        } else if (std::abs(titleMiddle - area.midX()) > 1) {
            wrong << name << "title's middle at " << titleMiddle << ", the bar's at " << area.midX() << "; ";
        }
        for (kit::Button* button : {&bar->leftButton(), &bar->rightButton()}) {
            if (!host::HeadlessHost::isVisible(*button)) continue;
            const auto place = bar_looks::onScreen(*button);
            const bool left = button == &bar->leftButton();
            const double wanted = left ? area.minX() + insets.left : area.maxX() - insets.right;
            const double edge = left ? place.minX() : place.maxX();
            if (strip && place.minY() < strip->maxY() + TamvoRootStrip::kGap) {
                // Under the search bar's rows: its place is left of the search bar.
                const double clear = strip->minX() - TamvoRootStrip::kGap;
                if (place.maxX() > clear + 0.5)
                    wrong << name << button->currentTitle() << " reaches " << place.maxX()
                          << " under the search bar from " << clear << "; ";
            } else if (std::abs(edge - wanted) > 0.5) {
                wrong << name << button->currentTitle() << " ends at " << edge
                      << ", the bar's end less its margin at " << wanted << "; ";
            }
        }
    }
    if (shown == 0) return ::testing::AssertionFailure() << "no top bar shows";
    const auto found = wrong.str();
    if (!found.empty()) return ::testing::AssertionFailure() << found;
    return ::testing::AssertionSuccess();
}

}  // namespace testing_support
