/*
 * Sizes, lays out and draws the callout bubble. configure sets the labels' text, swaps the
 * accessory subview and computes the bounds from text widths and line heights, then lays the
 * subviews out at once. layoutSubviews puts the accessory at the right edge and centres the text
 * block vertically, and draw fills the rounded bubble and its arrow as one shadowed shape. The map
 * calls setArrowX after configure, since configure resets the arrow to the middle.
 */
#include "kit/MapCalloutView.h"

#include <algorithm>
#include <cmath>

#include "gfx/Context.h"
#include "gfx/Font.h"
#include "gfx/Path.h"
#include "gfx/TextLayout.h"
#include "kit/Label.h"

namespace kit {

namespace {

constexpr double horizontalPadding = 12;
constexpr double verticalPadding = 7;
constexpr double accessoryGap = 8;
constexpr double bubbleRadius = 8;
constexpr double minimumWidth = 60;
constexpr double arrowHalfWidth = 9;
const gfx::Font titleFont = gfx::Font::boldSystem(16);
const gfx::Font subtitleFont = gfx::Font::system(13);

}  // namespace

MapCalloutView::MapCalloutView() {
    title_ = std::make_shared<Label>();
    title_->setFont(titleFont);
    title_->setTextColor(gfx::Color::black());
    subtitle_ = std::make_shared<Label>();
    subtitle_->setFont(subtitleFont);
    subtitle_->setTextColor(gfx::Color::grey(0.4));
    addSubview(title_);
    addSubview(subtitle_);
}

void MapCalloutView::configure(const std::string& title, const std::string& subtitle,
                               std::shared_ptr<View> accessory, double maximumWidth) {
    title_->setText(title);
    subtitle_->setText(subtitle);
    // A hidden subtitle is what layoutSubviews checks to centre the title on its own.
    subtitle_->setHidden(subtitle.empty());
    if (accessory_ != accessory) {
        // The old accessory is detached only while it is still this callout's subview, so a view
        // already moved elsewhere stays there.
        if (accessory_ && accessory_->superview() == this) accessory_->removeFromSuperview();
        accessory_ = std::move(accessory);
        if (accessory_) addSubview(accessory_);
    }

    const gfx::Size accessorySize = accessory_ ? accessory_->frame().size : gfx::Size{};
    const double textWidth = std::max(gfx::textWidth(title, titleFont),
                                      subtitle.empty() ? 0.0 : gfx::textWidth(subtitle, subtitleFont));
    // Example: a 100-point title with no subtitle and a 30-point-wide accessory gives 24 + 100 + 8
    // + 30 = 162; the result is then kept at least 60 wide, and at most maximumWidth unless that
    // is below 60.
    double width =
        horizontalPadding * 2 + std::ceil(textWidth) + (accessory_ ? accessoryGap + accessorySize.width : 0);
    width = std::clamp(width, minimumWidth, std::max(minimumWidth, maximumWidth));
    double textHeight = std::ceil(titleFont.lineHeight());
    if (!subtitle.empty()) textHeight += std::ceil(subtitleFont.lineHeight());
    const double height = std::max(textHeight, accessorySize.height) + verticalPadding * 2;

    // The bounds reserve arrowHeight below the bubble for the arrow.
    setBounds({0, 0, width, height + arrowHeight});
    arrowX_ = width / 2;
    setNeedsLayout();
    // Laying out now places the labels and accessory for the new size before the map positions the
    // callout.
    layoutIfNeeded();
    setNeedsDisplay();
}

void MapCalloutView::setArrowX(double x) {
    const gfx::Rect bubble = bubbleRect();
    // Keeps the arrow's base clear of the rounded corners: in a 162-wide bubble x stays within
    // 17..145, and a bubble narrower than 34 holds it at 17.
    arrowX_ =
        std::clamp(x, bubbleRadius + arrowHalfWidth,
                   std::max(bubbleRadius + arrowHalfWidth, bubble.width() - bubbleRadius - arrowHalfWidth));
    setNeedsDisplay();
}

gfx::Rect MapCalloutView::bubbleRect() const {
    return {0, 0, bounds().size.width, std::max(0.0, bounds().size.height - arrowHeight)};
}

void MapCalloutView::layoutSubviews() {
    const gfx::Rect bubble = bubbleRect();
    double textRight = bubble.width() - horizontalPadding;
    if (accessory_) {
        const gfx::Size size = accessory_->frame().size;
        accessory_->setFrame({bubble.width() - horizontalPadding - size.width,
                              (bubble.height() - size.height) / 2, size.width, size.height});
        textRight -= size.width + accessoryGap;
    }
    const double textWidth = std::max(0.0, textRight - horizontalPadding);
    const double titleHeight = std::ceil(titleFont.lineHeight());
    if (subtitle_->isHidden()) {
        title_->setFrame({horizontalPadding, (bubble.height() - titleHeight) / 2, textWidth, titleHeight});
    } else {
        const double subtitleHeight = std::ceil(subtitleFont.lineHeight());
        // Title and subtitle are centred together as one block.
        const double top = (bubble.height() - titleHeight - subtitleHeight) / 2;
        title_->setFrame({horizontalPadding, top, textWidth, titleHeight});
        subtitle_->setFrame({horizontalPadding, top + titleHeight, textWidth, subtitleHeight});
    }
}

void MapCalloutView::draw(gfx::Context& context) {
    const gfx::Rect bubble = bubbleRect();
    gfx::Path outline;
    outline.addRoundedRect(bubble, bubbleRadius);
    gfx::Path arrow;
    // The arrow's base starts half a point inside the bubble so no seam shows where they meet.
    arrow.moveTo({arrowX_ - arrowHalfWidth, bubble.maxY() - 0.5});
    arrow.lineTo({arrowX_, bounds().size.height});
    arrow.lineTo({arrowX_ + arrowHalfWidth, bubble.maxY() - 0.5});
    arrow.close();
    // One layer, so the shadow falls under bubble and arrow as one shape.
    context.save();
    context.setShadow(gfx::Shadow{gfx::Color::black().withAlpha(0.3), {0, 1}, 3});
    // The layer reaches 6 points past the bounds on each side, more than the shadow's 3-point blur
    // plus its 1-point offset.
    context.beginLayer(1, bounds().inset(-6, -6));
    context.fillPath(outline, gfx::Color::white());
    context.fillPath(arrow, gfx::Color::white());
    context.endLayer();
    context.restore();
}

}  // namespace kit
