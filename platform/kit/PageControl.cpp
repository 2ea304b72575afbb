#include "kit/PageControl.h"

#include <algorithm>

#include "gfx/Context.h"
#include "kit/Touch.h"

namespace kit {

namespace {

constexpr double dotSize = 7;
constexpr double dotSpacing = 9;

}  // namespace

PageControl::PageControl(const gfx::Rect& frame) : Control(frame) {}

void PageControl::setNumberOfPages(int pages) {
    pages_ = std::max(0, pages);
    setCurrentPage(current_);
    setNeedsDisplay();
}

void PageControl::setCurrentPage(int page) {
    current_ = pages_ > 0 ? std::clamp(page, 0, pages_ - 1) : 0;
    setNeedsDisplay();
}

void PageControl::setHidesForSinglePage(bool hides) {
    hidesForSinglePage_ = hides;
    setNeedsDisplay();
}

void PageControl::setPageIndicatorTintColor(const gfx::Color& color) {
    dotColor_ = color;
    setNeedsDisplay();
}

void PageControl::setCurrentPageIndicatorTintColor(const gfx::Color& color) {
    currentColor_ = color;
    setNeedsDisplay();
}

gfx::Size PageControl::sizeForNumberOfPages(int pages) {
    if (pages <= 0) return {0, 36};
    return {pages * dotSize + (pages - 1) * dotSpacing, 36};
}

void PageControl::endTracking(const Touch& touch) {
    if (pages_ <= 1 || !bounds().contains(touch.locationInView(this))) return;
    const int before = current_;
    const bool right = touch.locationInView(this).x >= bounds().midX();
    setCurrentPage(current_ + (right ? 1 : -1));
    if (current_ != before) sendActionsForControlEvents(ControlEventValueChanged);
}

void PageControl::draw(gfx::Context& context) {
    if (pages_ == 0 || (pages_ == 1 && hidesForSinglePage_)) return;
    const gfx::Size size = sizeForNumberOfPages(pages_);
    const gfx::Rect b = bounds();
    double x = b.midX() - size.width / 2;
    const double y = b.midY() - dotSize / 2;
    for (int i = 0; i < pages_; ++i, x += dotSize + dotSpacing) {
        context.fillEllipse({x, y, dotSize, dotSize}, i == current_ ? currentColor_ : dotColor_);
    }
}

}  // namespace kit
