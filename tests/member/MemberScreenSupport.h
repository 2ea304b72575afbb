#pragma once
// What the member screen tests share: a showing button tapped by its title
// as a person finds it, and the requests that reached the scripted server.

#include <string>

#include "host/HeadlessHost.h"
#include "kit/Button.h"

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

// Whether the view's centre lies inside every clipping ancestor: a row
// scrolled out of its table does not show.
inline bool insideItsClips(const kit::View& view) {
    const gfx::Point centre = view.convertPoint({view.bounds().midX(), view.bounds().midY()}, nullptr);
    for (const kit::View* clip = view.superview(); clip; clip = clip->superview())
        if (clip->clipsToBounds() && !clip->bounds().contains(clip->convertPointFrom(centre, nullptr)))
            return false;
    return true;
}

// A tap on the first view showing `text`; whatever lies on top takes it.
inline bool tapText(host::HeadlessHost& host, const std::string& text) {
    auto shown = host.findAll<kit::View>([&](kit::View& view) {
        return view.displayedText() == text && host::HeadlessHost::isVisible(view) && insideItsClips(view);
    });
    return !shown.empty() && host.tapAt(host::HeadlessHost::screenCenter(*shown.front()));
}

}  // namespace member_test
