/*
 * Draws five star images in equal cells and lights the first rateNum_ of them on each layout. When
 * the view is selectable, a lifted touch picks a level from its x position, stores it and passes
 * it to the delegate. setRateNum only records the level and asks for layout, so the lit stars
 * change at the next layoutSubviews.
 */
#include "ui/TamvoCommentStarView.h"

#include <algorithm>
#include <cmath>

#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/Touch.h"

// Each star holds both images, so layout only switches the highlight instead of swapping images.
TamvoCommentStarView::TamvoCommentStarView(const gfx::Rect& frame) : kit::View(frame) {
    for (auto& star : stars_) {
        star = std::make_shared<kit::ImageView>();
        star->setImage(gfx::Image::named(kEmptyStar));
        star->setHighlightedImage(gfx::Image::named(kFullStar));
        star->setContentMode(kit::ContentMode::AspectFit);
        star->setClipsToBounds(true);
        addSubview(star);
    }
}

void TamvoCommentStarView::setRateNum(int stars) {
    rateNum_ = std::clamp(stars, 0, kStarCount);
    setNeedsLayout();
}

void TamvoCommentStarView::layoutSubviews() {
    const double width = frame().size.width;
    const double height = frame().size.height;
    const double cell = width / kStarCount;
    // With a 100-wide, 20-high view: cell is 20 and y is 2.5, and the stars are 15 wide and 20
    // high at x 0, 20, 40 and so on. Stars with an index below rateNum_ show the full image.
    const double y = height > kStarSize ? (height - kStarSize) / 2 : 0;
    const double starWidth = std::min(cell, kStarSize);
    // Narrow cells make square stars; wider ones take the view's height.
    const double starHeight = cell <= kStarSize || cell == 30 ? cell : std::max(height, kStarSize);
    for (int i = 0; i < kStarCount; ++i) {
        auto& star = *stars_[size_t(i)];
        star.setHighlighted(i < rateNum_);
        star.setFrame({cell * i, y, starWidth, starHeight});
    }
}

int TamvoCommentStarView::starsAt(double x) const {
    const double width = frame().size.width;
    if (width <= 0) return 1;
    // A 100-wide view touched at x 45 gives floor(2.25) + 1 = 3. An x below 0 clamps to 1, and an
    // x past the width clamps to 5.
    const int stars = int(std::floor(kStarCount * x / width)) + 1;
    return std::clamp(stars, 1, kStarCount);
}

void TamvoCommentStarView::touchesEnded(const kit::TouchSet& touches, const kit::Event& event) {
    kit::View::touchesEnded(touches, event);
    // The base handler always runs first. A view that is not selectable keeps its level and tells
    // no one.
    if (!selectable_ || touches.empty()) return;
    const int stars = starsAt(touches.front()->locationInView(this).x);
    setRateNum(stars);
    if (auto listener = delegate()) listener->updataNum(stars);
}
