#include "kit/KeyboardLift.h"

#include <algorithm>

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

}  // namespace

void KeyboardLift::follow(View& pane, bool keyboardShows) {
    gfx::Rect frame = pane.frame();
    const double restingY = frame.origin.y + lifted_;
    double lift = 0;
    auto* input = keyboardShows ? focusedInput() : nullptr;
    if (input && isInside(*input, pane)) {
        // Where the input's foot would be with the pane at rest.
        const double foot = input->convertRect(input->bounds(), nullptr).maxY() + lifted_;
        const double covered = foot + margin - Keyboard::shared().frame().minY();
        lift = std::clamp(covered, 0.0, most_);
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
        offset.y = wanted;
        scroll->setContentOffset(offset, true);
        return;
    }
}

}  // namespace kit
