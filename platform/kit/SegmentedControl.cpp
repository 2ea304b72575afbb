#include "kit/SegmentedControl.h"

#include <algorithm>
#include <cmath>

#include "gfx/Context.h"
#include "gfx/Image.h"
#include "gfx/TextLayout.h"
#include "kit/Touch.h"

namespace kit {

namespace {

const gfx::Font segmentFont = gfx::Font::system(13);

}  // namespace

SegmentedControl::SegmentedControl(std::vector<std::string> titles) : Control(gfx::Rect{0, 0, 0, 29}) {
    for (auto& t : titles) segments_.push_back({t, nullptr, true});
    setBounds({{0, 0}, sizeThatFits({})});
}

void SegmentedControl::insertSegment(const std::string& title, int index) {
    index = std::clamp(index, 0, numberOfSegments());
    segments_.insert(segments_.begin() + index, {title, nullptr, true});
    if (selected_ >= index) ++selected_;
    setNeedsDisplay();
}

void SegmentedControl::insertSegment(std::shared_ptr<const gfx::Image> image, int index) {
    index = std::clamp(index, 0, numberOfSegments());
    segments_.insert(segments_.begin() + index, {{}, std::move(image), true});
    if (selected_ >= index) ++selected_;
    setNeedsDisplay();
}

void SegmentedControl::removeSegment(int index) {
    if (index < 0 || index >= numberOfSegments()) return;
    segments_.erase(segments_.begin() + index);
    if (selected_ == index)
        selected_ = noSegment;
    else if (selected_ > index)
        --selected_;
    setNeedsDisplay();
}

void SegmentedControl::removeAllSegments() {
    segments_.clear();
    selected_ = noSegment;
    setNeedsDisplay();
}

std::string SegmentedControl::titleForSegment(int index) const {
    return index >= 0 && index < numberOfSegments() ? segments_[size_t(index)].title : std::string();
}

void SegmentedControl::setTitle(const std::string& title, int index) {
    if (index < 0 || index >= numberOfSegments()) return;
    segments_[size_t(index)].title = title;
    segments_[size_t(index)].image.reset();
    setNeedsDisplay();
}

void SegmentedControl::setImage(std::shared_ptr<const gfx::Image> image, int index) {
    if (index < 0 || index >= numberOfSegments()) return;
    segments_[size_t(index)].image = std::move(image);
    segments_[size_t(index)].title.clear();
    setNeedsDisplay();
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
    selected_ = index >= 0 && index < numberOfSegments() ? index : noSegment;
    setNeedsDisplay();
}

void SegmentedControl::setTintColor(const gfx::Color& color) {
    tint_ = color;
    setNeedsDisplay();
}

gfx::Rect SegmentedControl::segmentRect(int index) const {
    const gfx::Rect b = bounds();
    const double w = numberOfSegments() > 0 ? b.size.width / numberOfSegments() : 0;
    return {b.origin.x + w * index, b.origin.y, w, b.size.height};
}

int SegmentedControl::segmentAt(gfx::Point point) const {
    if (!bounds().contains(point)) return noSegment;
    for (int i = 0; i < numberOfSegments(); ++i) {
        if (segmentRect(i).contains(point)) return i;
    }
    return noSegment;
}

gfx::Size SegmentedControl::sizeThatFits(gfx::Size) const {
    double widest = 0;
    for (auto& s : segments_) {
        widest = std::max(widest, s.image ? s.image->size().width : gfx::textWidth(s.title, segmentFont));
    }
    return {std::ceil((widest + 24) * std::max(1, numberOfSegments())), 29};
}

void SegmentedControl::endTracking(const Touch& touch) {
    const int index = segmentAt(touch.locationInView(this));
    if (index == noSegment || !isEnabledForSegment(index)) return;
    const bool changed = index != selected_;
    if (!momentary_) setSelectedSegmentIndex(index);
    if (changed || momentary_) sendActionsForControlEvents(ControlEventValueChanged);
}

void SegmentedControl::draw(gfx::Context& context) {
    const gfx::Rect b = bounds().inset(0.5, 0.5);
    gfx::StrokeStyle line;
    context.fillRoundedRect(b, 4, gfx::Color::white());
    for (int i = 0; i < numberOfSegments(); ++i) {
        const gfx::Rect r = segmentRect(i);
        const bool on = i == selected_ && !momentary_;
        if (on) {
            context.save();
            context.clipToRoundedRect(b, 4);
            context.fillRect(r, tint_);
            context.restore();
        }
        if (i > 0) context.strokeLine({r.minX(), r.minY()}, {r.minX(), r.maxY()}, tint_, line);
        const auto& s = segments_[size_t(i)];
        const gfx::Color ink = !s.enabled ? gfx::Color::grey(0.7) : (on ? gfx::Color::white() : tint_);
        if (s.image) {
            const gfx::Size is = s.image->size();
            context.drawImage(*s.image,
                              {r.midX() - is.width / 2, r.midY() - is.height / 2, is.width, is.height});
        } else {
            gfx::TextLayout text(s.title, segmentFont);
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
