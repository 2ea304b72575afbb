#include "kit/KeyboardLift.h"

#include <algorithm>
#include <cmath>

#include <memory>
#include <vector>

#include "base/NotificationCenter.h"
#include "kit/Keyboard.h"
#include "kit/ScrollView.h"
#include "kit/View.h"

namespace kit {

namespace {

// The focused text input while the keyboard rests on screen.
View* focusedInput() {
    if (!Keyboard::shared().isVisible()) return nullptr;
    auto* input = dynamic_cast<View*>(Responder::firstResponder());
    return input && input->window() ? input : nullptr;
}

bool isInside(const View& view, const View& area) {
    for (const View* v = &view; v; v = v->superview())
        if (v == &area) return true;
    return false;
}

// The scroll view the keyboard scrolled, and by how much, since it rose.
struct Revealed {
    std::weak_ptr<View> scroll;
    double by = 0;
    // Where the scroll was left; a scroll moved since is left alone.
    double leftAt = 0;
};

Revealed& revealed() {
    static Revealed scrolled;
    return scrolled;
}

// Identifies the will-hide observer below.
const char kGiveBackObserver = 0;

void giveBackScroll(const base::Notification&) {
    base::NotificationCenter::defaultCenter().removeObserver(&kGiveBackObserver);
    auto& scrolled = revealed();
    const auto view = scrolled.scroll.lock();
    const double by = scrolled.by;
    const double leftAt = scrolled.leftAt;
    scrolled = {};
    auto* scroll = dynamic_cast<ScrollView*>(view.get());
    if (!scroll || by <= 0) return;
    gfx::Point offset = scroll->contentOffset();
    if (std::abs(offset.y - leftAt) > 0.5) return;
    offset.y = std::max(0.0, offset.y - by);
    scroll->setContentOffset(offset, true);
}

// Remembers a scroll the keyboard made, to give it back as the keyboard goes
// unless something else moved that scroll view since.
void noteRevealed(ScrollView& scroll, double by, double leftAt) {
    auto& scrolled = revealed();
    auto view = scroll.shared_from_this();
    if (scrolled.scroll.lock() != view) scrolled = {view, 0, 0};
    scrolled.by += by;
    scrolled.leftAt = leftAt;
    auto& center = base::NotificationCenter::defaultCenter();
    center.removeObserver(&kGiveBackObserver);
    center.addObserver(&kGiveBackObserver, keyboardWillHideNotification, giveBackScroll);
}

}  // namespace

void KeyboardLift::follow(View& pane, bool keyboardShows) {
    gfx::Rect frame = pane.frame();
    const double restingY = frame.origin.y + lifted_;
    double lift = 0;
    auto* input = keyboardShows ? focusedInput() : nullptr;
    if (input && isInside(*input, pane)) {
        // Where the input would be with the pane at rest.
        const gfx::Rect atRest = input->convertRect(input->bounds(), nullptr).offset(0, lifted_);
        const double covered = atRest.maxY() + margin - Keyboard::shared().frame().minY();
        lift = std::clamp(covered, 0.0, most_);
        // An input already in sight above the keyboard where the pane stands
        // now keeps its place: the pane stays where the person aimed at it.
        if (covered <= lifted_) lift = lifted_;
    }
    lifted_ = lift;
    frame.origin.y = restingY - lift;
    pane.setFrame(frame);
}

void KeyboardLift::revealFocusedInput() {
    auto* input = focusedInput();
    if (!input) return;
    const gfx::Rect keyboard = Keyboard::shared().frame();
    for (View* v = input->superview(); v; v = v->superview()) {
        auto* scroll = dynamic_cast<ScrollView*>(v);
        if (!scroll || !scroll->isScrollEnabled()) continue;
        const gfx::Rect field = input->convertRect(input->bounds(), scroll);
        const double keyboardTop = scroll->convertRectFrom(keyboard, nullptr).minY();
        const double visibleFoot = std::min(scroll->bounds().maxY(), keyboardTop);
        const double covered = field.maxY() + margin - visibleFoot;
        if (covered <= 0) return;
        gfx::Point offset = scroll->contentOffset();
        // Never so far that the input's top leaves the scroll view's top.
        const double most = std::min(scroll->maximumContentOffset().y, field.minY());
        const double wanted = std::min(offset.y + covered, std::max(offset.y, most));
        if (wanted <= offset.y) return;
        noteRevealed(*scroll, wanted - offset.y, wanted);
        offset.y = wanted;
        scroll->setContentOffset(offset, true);
        return;
    }
}

}  // namespace kit
