/*
 * Keeps the page count and current page in range, lays the dots out as one row centred in the
 * bounds, and turns a tap into a one-page step. Every setter marks the control for redraw. draw
 * asks dotRect where each dot goes, and dotRect takes the row's width from sizeForPages, so layout
 * and drawing use the same numbers. setNumberOfPages passes the old current page back through
 * setCurrentPage, so it stays within the new count.
 */
#include "kit/PageControl.h"

#include <algorithm>

#include "gfx/Context.h"
#include "gfx/Image.h"
#include "kit/Touch.h"

namespace kit {

namespace {

constexpr double pageBarHeight = 36;

// The width is n dots plus n-1 gaps, and the height is never under the bar height. For example, 3
// pages at the defaults give 3*7 + 2*9 = 39 wide and max(36, 7) = 36 high; zero or fewer pages
// give a zero-width row.
gfx::Size rowOfDots(int pages, gfx::Size dot, double gap) {
    if (pages <= 0) return {0, pageBarHeight};
    return {pages * dot.width + (pages - 1) * gap, std::max(pageBarHeight, dot.height)};
}

}  // namespace

PageControl::PageControl(const gfx::Rect& frame) : Control(frame) {}

void PageControl::setNumberOfPages(int pages) {
    pages_ = std::max(0, pages);
    setCurrentPage(current_);
    setNeedsDisplay();
}

void PageControl::setCurrentPage(int page) {
    // With no pages the current page is 0 rather than -1.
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

void PageControl::setPageIndicatorImage(std::shared_ptr<const gfx::Image> image) {
    dotImage_ = std::move(image);
    setNeedsDisplay();
}

void PageControl::setCurrentPageIndicatorImage(std::shared_ptr<const gfx::Image> image) {
    currentImage_ = std::move(image);
    setNeedsDisplay();
}

void PageControl::setDotSize(gfx::Size size) {
    dotSize_ = {std::max(0.0, size.width), std::max(0.0, size.height)};
    setNeedsDisplay();
}

void PageControl::setDotGap(double gap) {
    dotGap_ = std::max(0.0, gap);
    setNeedsDisplay();
}

gfx::Size PageControl::sizeForNumberOfPages(int pages) {
    return rowOfDots(pages, {defaultDotSize, defaultDotSize}, defaultDotGap);
}

gfx::Size PageControl::sizeForPages(int pages) const {
    return rowOfDots(pages, dotSize_, dotGap_);
}

gfx::Rect PageControl::dotRect(int page) const {
    const gfx::Rect b = bounds();
    // This is the left edge of the whole row, centred on the bounds' middle; each dot then steps
    // by its width plus the gap.
    const double left = b.midX() - sizeForPages(pages_).width / 2;
    return {left + page * (dotSize_.width + dotGap_), b.midY() - dotSize_.height / 2, dotSize_.width,
            dotSize_.height};
}

void PageControl::endTracking(const Touch& touch) {
    // With one page or none there is nowhere to step, and a touch lifted outside the bounds does
    // nothing.
    if (pages_ <= 1 || !bounds().contains(touch.locationInView(this))) return;
    const int before = current_;
    const bool right = touch.locationInView(this).x >= bounds().midX();
    // setCurrentPage clamps a step past the first or last page, so the page stays put and the
    // check below sends no event.
    setCurrentPage(current_ + (right ? 1 : -1));
    if (current_ != before) sendActionsForControlEvents(ControlEventValueChanged);
}

void PageControl::draw(gfx::Context& context) {
    // A single page is hidden only when hidesForSinglePage is set; two or more pages always draw.
    if (pages_ == 0 || (pages_ == 1 && hidesForSinglePage_)) return;
    for (int i = 0; i < pages_; ++i) {
        const gfx::Rect dot = dotRect(i);
        const bool current = i == current_;
        // A picture set for this kind of dot takes the place of the filled ellipse.
        if (const auto& picture = current ? currentImage_ : dotImage_) {
            context.drawPicture(*picture, dot);
        } else {
            context.fillEllipse(dot, current ? currentColor_ : dotColor_);
        }
    }
}

}  // namespace kit
