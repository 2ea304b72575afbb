#pragma once
// Taps a screen test makes as a person would: on a text where it shows.

#include <string>

#include "host/HeadlessHost.h"
#include "kit/TableView.h"
#include "kit/View.h"

namespace testing_support {

// Whether the view's centre lies inside every clipping ancestor: a row
// scrolled out of its table does not show.
inline bool insideItsClips(const kit::View& view) {
    const gfx::Point centre = view.convertPoint({view.bounds().midX(), view.bounds().midY()}, nullptr);
    for (const kit::View* clip = view.superview(); clip; clip = clip->superview())
        if (clip->clipsToBounds() && !clip->bounds().contains(clip->convertPointFrom(centre, nullptr)))
            return false;
    return true;
}

// Scrolls the nearest table holding `view` until the view lies in its bounds.
inline void scrollIntoItsTable(host::HeadlessHost& host, kit::View& view) {
    for (kit::View* holder = view.superview(); holder; holder = holder->superview()) {
        if (auto* table = dynamic_cast<kit::TableView*>(holder)) {
            table->scrollRectToVisible(view.convertRect(view.bounds(), table), false);
            host.settle();
            return;
        }
    }
}

// A tap on the first view showing `text`; whatever lies on top takes it.
inline bool tapText(host::HeadlessHost& host, const std::string& text) {
    auto shown = host.findAll<kit::View>([&](kit::View& view) {
        return view.displayedText() == text && host::HeadlessHost::isVisible(view) && insideItsClips(view);
    });
    return !shown.empty() && host.tapAt(host::HeadlessHost::screenCenter(*shown.front()));
}

}  // namespace testing_support
