/*
 * Draws the track colour across the whole bounds and sizes a child bar view from the left edge to
 * progress_ times the width. setProgress and layoutSubviews compute the same bar frame, so the bar
 * follows both progress changes and resizes.
 */
#include "kit/ProgressView.h"

#include <algorithm>

#include "gfx/Context.h"

namespace kit {

ProgressView::ProgressView(const gfx::Rect& frame) : View(frame) {
    bar_ = std::make_shared<View>();
    bar_->setBackgroundColor(gfx::Color::rgb(0, 0.48, 1));
    addSubview(bar_);
    setUserInteractionEnabled(false);
    setClipsToBounds(true);
}

void ProgressView::setProgress(double progress, bool animated) {
    progress_ = std::clamp(progress, 0.0, 1.0);
    auto bar = bar_;
    const gfx::Rect b = bounds();
    // Example: bounds 200 wide with progress 0.3 give a bar 60 wide at the left edge; after the
    // clamp the bar never extends past the bounds.
    const gfx::Rect target{0, 0, b.size.width * progress_, b.size.height};
    if (animated)
        View::animate(0.25, [bar, target] { bar->setFrame(target); });
    else
        bar->setFrame(target);
}

void ProgressView::setProgressTintColor(const gfx::Color& color) {
    bar_->setBackgroundColor(color);
}

void ProgressView::setTrackTintColor(const gfx::Color& color) {
    track_ = color;
    setNeedsDisplay();
}

void ProgressView::layoutSubviews() {
    const gfx::Rect b = bounds();
    bar_->setFrame({0, 0, b.size.width * progress_, b.size.height});
}

void ProgressView::draw(gfx::Context& context) {
    context.fillRect(bounds(), track_);
}

}  // namespace kit
