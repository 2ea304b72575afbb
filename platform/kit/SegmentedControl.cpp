/*
 * Lays out a row of equal-width segments, each a title or an image, and tracks a touch to choose
 * one. It sends value-changed when the choice changes, or on each accepted tap when momentary.
 * Without a thumb style, draw paints the whole control and fills the selected segment with the
 * tint. Once setThumbStyle has run, a thumb subview slides under the selection, and each segment
 * gets a pair of title labels whose alphas cross-fade by how much of the segment the thumb covers;
 * the thumb can also be dragged, and on release it snaps to the nearest enabled segment. Every
 * change to the segment list passes through segmentsDidChange, which rebuilds those labels.
 */
#include "kit/SegmentedControl.h"

#include <algorithm>
#include <cmath>

#include "gfx/Context.h"
#include "gfx/Image.h"
#include "gfx/TextLayout.h"
#include "kit/Label.h"
#include "kit/Touch.h"

namespace kit {

namespace {

const gfx::Font segmentFont = gfx::Font::system(13);

}  // namespace

// Starts 29 points tall and zero wide, then takes the width sizeThatFits gives for the titles;
// every initial segment is enabled.
SegmentedControl::SegmentedControl(std::vector<std::string> titles) : Control(gfx::Rect{0, 0, 0, 29}) {
    for (auto& t : titles) segments_.push_back({t, nullptr, true});
    setBounds({{0, 0}, sizeThatFits({})});
}

void SegmentedControl::insertSegment(const std::string& title, int index) {
    // An index outside 0..count is clamped, so a too-large one appends. The selection moves with
    // its segment: with segment 2 selected, inserting at 1 or at 2 makes the selection 3.
    index = std::clamp(index, 0, numberOfSegments());
    segments_.insert(segments_.begin() + index, {title, nullptr, true});
    if (selected_ >= index) ++selected_;
    segmentsDidChange();
}

void SegmentedControl::insertSegment(std::shared_ptr<const gfx::Image> image, int index) {
    index = std::clamp(index, 0, numberOfSegments());
    segments_.insert(segments_.begin() + index, {{}, std::move(image), true});
    if (selected_ >= index) ++selected_;
    segmentsDidChange();
}

void SegmentedControl::removeSegment(int index) {
    if (index < 0 || index >= numberOfSegments()) return;
    segments_.erase(segments_.begin() + index);
    // Removing the selected segment clears the selection; a selection after it shifts down by one.
    if (selected_ == index)
        selected_ = noSegment;
    else if (selected_ > index)
        --selected_;
    segmentsDidChange();
}

void SegmentedControl::removeAllSegments() {
    segments_.clear();
    selected_ = noSegment;
    segmentsDidChange();
}

std::string SegmentedControl::titleForSegment(int index) const {
    return index >= 0 && index < numberOfSegments() ? segments_[size_t(index)].title : std::string();
}

void SegmentedControl::setTitle(const std::string& title, int index) {
    if (index < 0 || index >= numberOfSegments()) return;
    segments_[size_t(index)].title = title;
    // A segment holds either a title or an image, so setting one clears the other.
    segments_[size_t(index)].image.reset();
    segmentsDidChange();
}

void SegmentedControl::setImage(std::shared_ptr<const gfx::Image> image, int index) {
    if (index < 0 || index >= numberOfSegments()) return;
    segments_[size_t(index)].image = std::move(image);
    segments_[size_t(index)].title.clear();
    segmentsDidChange();
}

bool SegmentedControl::isEnabledForSegment(int index) const {
    return index >= 0 && index < numberOfSegments() && segments_[size_t(index)].enabled;
}

void SegmentedControl::setEnabled(bool enabled, int index) {
    if (index < 0 || index >= numberOfSegments()) return;
    segments_[size_t(index)].enabled = enabled;
    setNeedsDisplay();
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
    // An out-of-range index, negative ones included, clears the selection. The thumb jumps without
    // animation, and no value-changed is sent.
    selected_ = index >= 0 && index < numberOfSegments() ? index : noSegment;
    if (thumb_) slideThumbToSelection(false);
    setNeedsDisplay();
}

void SegmentedControl::segmentsDidChange() {
    if (thumb_) rebuildThumbTitles();
    setNeedsDisplay();
}

void SegmentedControl::setThumbStyle(const SegmentedThumbStyle& style) {
    thumbStyle_ = style;
    // The thumb view is made once, and later calls only restyle it; it takes no touches itself.
    if (!thumb_) {
        thumb_ = std::make_shared<View>();
        thumb_->setUserInteractionEnabled(false);
        addSubview(thumb_);
    }
    thumb_->setBackgroundColor(style.thumb);
    thumb_->setCornerRadius(style.cornerRadius);
    rebuildThumbTitles();
}

void SegmentedControl::rebuildThumbTitles() {
    // Every old label is discarded before two per segment are built, so plainTitles_ and
    // thumbTitles_ match segments_ index for index, which layoutSubviews and placeThumb index by.
    for (auto& l : plainTitles_) l->removeFromSuperview();
    for (auto& l : thumbTitles_) l->removeFromSuperview();
    plainTitles_.clear();
    thumbTitles_.clear();
    // Titles over the thumb, so the thumb never hides them; each segment has
    // one label per colour and the two fade against each other.
    for (const auto& segment : segments_) {
        for (bool onThumb : {false, true}) {
            auto label = std::make_shared<Label>();
            label->setText(segment.title);
            label->setFont(segmentFont);
            label->setTextAlignment(gfx::TextAlignment::center);
            label->setTextColor(onThumb ? thumbStyle_->titleOnThumb : thumbStyle_->title);
            label->setUserInteractionEnabled(false);
            addSubview(label);
            (onThumb ? thumbTitles_ : plainTitles_).push_back(label);
        }
    }
    setNeedsLayout();
    // Sets the label alphas right away, before the pending layout frames them.
    slideThumbToSelection(false);
}

void SegmentedControl::layoutSubviews() {
    if (!thumb_) return;
    for (int i = 0; i < numberOfSegments(); ++i) {
        // Each label gets 4 points of margin on each side of its segment.
        plainTitles_[size_t(i)]->setFrame(segmentRect(i).inset(4, 0));
        thumbTitles_[size_t(i)]->setFrame(segmentRect(i).inset(4, 0));
    }
    // While the finger drags the thumb, a relayout leaves it under the finger instead of pulling
    // it back to the selection.
    if (!draggingThumb_) slideThumbToSelection(false);
}

gfx::Rect SegmentedControl::thumbFrame() const {
    return thumb_ ? thumb_->frame() : gfx::Rect{};
}

// Gives the share of the segment's width that the thumb overlaps, clamped to 0..1. With three
// 100-point segments and a thumb from 150 to 250, segments 1 and 2 each overlap 50 for 0.5, and
// segment 0 gets a negative overlap clamped to 0. A hidden thumb or a bad index gives 0.
double SegmentedControl::thumbCover(int index) const {
    if (!thumb_ || index < 0 || index >= numberOfSegments() || thumb_->isHidden()) return 0;
    const gfx::Rect segment = segmentRect(index);
    const gfx::Rect t = thumb_->frame();
    const double overlap = std::min(t.maxX(), segment.maxX()) - std::max(t.minX(), segment.minX());
    return segment.size.width > 0 ? std::clamp(overlap / segment.size.width, 0.0, 1.0) : 0;
}

Label* SegmentedControl::titleLabel(int index, bool onThumb) const {
    const auto& labels = onThumb ? thumbTitles_ : plainTitles_;
    return index >= 0 && size_t(index) < labels.size() ? labels[size_t(index)].get() : nullptr;
}

// The thumb is one segment wide and is clamped inside the bounds; the inner max keeps the clamp's
// low end at or below its high end. With 300 points and 3 segments, maxX is 200, so x 250 becomes
// 200. Each thumb label takes alpha cover and the plain label 1 - cover.
void SegmentedControl::placeThumb(double x) {
    const gfx::Rect first = segmentRect(0);
    const double maxX = bounds().maxX() - first.size.width;
    thumb_->setFrame({std::clamp(x, bounds().minX(), std::max(bounds().minX(), maxX)), first.origin.y,
                      first.size.width, first.size.height});
    for (int i = 0; i < numberOfSegments(); ++i) {
        const double cover = thumbCover(i);
        thumbTitles_[size_t(i)]->setAlpha(cover);
        plainTitles_[size_t(i)]->setAlpha(1 - cover);
    }
}

void SegmentedControl::slideThumbToSelection(bool animated) {
    // The thumb shows only with a selection and only when not momentary; otherwise every plain
    // label is fully shown and every thumb label hidden.
    const bool shows = selected_ != noSegment && !momentary_;
    thumb_->setHidden(!shows);
    const auto place = [this, shows] {
        if (shows) {
            placeThumb(segmentRect(selected_).origin.x);
            return;
        }
        for (int i = 0; i < numberOfSegments(); ++i) {
            thumbTitles_[size_t(i)]->setAlpha(0);
            plainTitles_[size_t(i)]->setAlpha(1);
        }
    };
    // Only a visible thumb slides; a hidden one's label reset happens at once.
    if (animated && shows)
        View::animate(thumbStyle_->slideDuration, place);
    else
        place();
}

// Picks the enabled segment whose centre lies closest to the thumb's centre; only a strictly
// smaller distance replaces the best, so a tie keeps the lower index. With centres 50, 150 and
// 250, a thumb centre of 150 and segment 1 disabled, the result is 0. Returns noSegment when no
// segment is enabled.
int SegmentedControl::segmentNearestThumb() const {
    const double middle = thumb_->frame().midX();
    int nearest = noSegment;
    double best = 0;
    for (int i = 0; i < numberOfSegments(); ++i) {
        const double d = std::abs(segmentRect(i).midX() - middle);
        if (isEnabledForSegment(i) && (nearest == noSegment || d < best)) {
            nearest = i;
            best = d;
        }
    }
    return nearest;
}

// A touch on the visible thumb starts a thumb drag, and dragGrip_ keeps the finger's offset into
// the thumb so the thumb does not jump: a touch at x 130 on a thumb at 100 keeps 30. Tracking is
// accepted in every case.
bool SegmentedControl::beginTracking(const Touch& touch) {
    const gfx::Point at = touch.locationInView(this);
    draggingThumb_ = thumb_ && !thumb_->isHidden() && thumb_->frame().contains(at);
    if (draggingThumb_) dragGrip_ = at.x - thumb_->frame().origin.x;
    return true;
}

bool SegmentedControl::continueTracking(const Touch& touch) {
    if (draggingThumb_) placeThumb(touch.locationInView(this).x - dragGrip_);
    return true;
}

// A cancelled thumb drag slides back to the current selection; a cancelled tap changes nothing.
void SegmentedControl::cancelTracking() {
    if (!draggingThumb_) return;
    draggingThumb_ = false;
    slideThumbToSelection(true);
}

void SegmentedControl::setTintColor(const gfx::Color& color) {
    tint_ = color;
    setNeedsDisplay();
}

// The width is split equally: 300 points and 3 segments give 100 each, with segment 2 at x 200.
// With no segments the width is 0.
gfx::Rect SegmentedControl::segmentRect(int index) const {
    const gfx::Rect b = bounds();
    const double w = numberOfSegments() > 0 ? b.size.width / numberOfSegments() : 0;
    return {b.origin.x + w * index, b.origin.y, w, b.size.height};
}

// Returns the first segment whose rect contains the point, or noSegment for a point outside the
// bounds.
int SegmentedControl::segmentAt(gfx::Point point) const {
    if (!bounds().contains(point)) return noSegment;
    for (int i = 0; i < numberOfSegments(); ++i) {
        if (segmentRect(i).contains(point)) return i;
    }
    return noSegment;
}

// Every segment is sized to the widest title or image plus 24 points of padding. A widest entry of
// 40 with 3 segments gives ceil(64 × 3) = 192; with no segments it counts one, giving 24. The
// height is 29 whatever size is proposed.
gfx::Size SegmentedControl::sizeThatFits(gfx::Size) const {
    double widest = 0;
    for (auto& s : segments_) {
        widest = std::max(widest, s.image ? s.image->size().width : gfx::textWidth(s.title, segmentFont));
    }
    return {std::ceil((widest + 24) * std::max(1, numberOfSegments())), 29};
}

void SegmentedControl::endTracking(const Touch& touch) {
    // After a thumb drag the nearest enabled segment wins; otherwise the segment under the lift
    // point does. No segment or a disabled one keeps the selection and sends nothing, and a
    // dragged thumb slides back.
    const bool dragged = draggingThumb_;
    draggingThumb_ = false;
    const int index = dragged ? segmentNearestThumb() : segmentAt(touch.locationInView(this));
    if (index == noSegment || !isEnabledForSegment(index)) {
        if (dragged) slideThumbToSelection(true);
        return;
    }
    // Compared before the selection changes. Momentary controls keep no selection but send
    // value-changed on each accepted tap; other controls send it only when the index differs.
    const bool changed = index != selected_;
    if (!momentary_) {
        selected_ = index;
        setNeedsDisplay();
        if (thumb_) slideThumbToSelection(true);
    }
    if (changed || momentary_) sendActionsForControlEvents(ControlEventValueChanged);
}

void SegmentedControl::draw(gfx::Context& context) {
    const gfx::Rect b = bounds().inset(0.5, 0.5);
    // The thumb style draws only the rounded ground, an outline in the thumb colour and any
    // segment images, since the labels carry titles only.
    if (thumbStyle_) {
        // The thumb and the titles are subviews; the bar is the plain ground under them.
        context.fillRoundedRect(b, thumbStyle_->cornerRadius, thumbStyle_->background);
        context.strokeRoundedRect(b, thumbStyle_->cornerRadius, thumbStyle_->thumb, gfx::StrokeStyle{});
        for (int i = 0; i < numberOfSegments(); ++i) {
            const auto& image = segments_[size_t(i)].image;
            if (!image) continue;
            const gfx::Rect r = segmentRect(i);
            const gfx::Size is = image->size();
            context.drawPicture(*image,
                                {r.midX() - is.width / 2, r.midY() - is.height / 2, is.width, is.height});
        }
        return;
    }
    gfx::StrokeStyle line;
    context.fillRoundedRect(b, 4, gfx::Color::white());
    for (int i = 0; i < numberOfSegments(); ++i) {
        const gfx::Rect r = segmentRect(i);
        const bool on = i == selected_ && !momentary_;
        if (on) {
            context.save();
            // Clipping to the rounded outline keeps the rounded corners on the end segments' fill.
            context.clipToRoundedRect(b, 4);
            context.fillRect(r, tint_);
            context.restore();
        }
        // Each segment after the first draws a divider at its left edge.
        if (i > 0) context.strokeLine({r.minX(), r.minY()}, {r.minX(), r.maxY()}, tint_, line);
        const auto& s = segments_[size_t(i)];
        // A disabled segment draws grey whether selected or not; the selected one draws white on
        // the tint, and the others draw in the tint.
        const gfx::Color ink = !s.enabled ? gfx::Color::grey(0.7) : (on ? gfx::Color::white() : tint_);
        if (s.image) {
            const gfx::Size is = s.image->size();
            context.drawPicture(*s.image,
                                {r.midX() - is.width / 2, r.midY() - is.height / 2, is.width, is.height});
        } else {
            gfx::TextLayout text(s.title, segmentFont);
            // Titles keep 4 points of margin on each side, take one line cut off at the tail, and
            // are centred vertically by their laid-out height.
            text.setWidth(r.size.width - 8);
            text.setNumberOfLines(1);
            text.setLineBreakMode(gfx::LineBreakMode::tailTruncation);
            text.setAlignment(gfx::TextAlignment::center);
            context.drawText(text, {r.origin.x + 4, r.midY() - text.size().height / 2}, ink);
        }
    }
    context.strokeRoundedRect(b, 4, tint_, line);
}

}  // namespace kit
