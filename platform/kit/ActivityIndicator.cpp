/*
 * Draws twelve spokes around the view's middle with alpha falling from the first spoke on, and
 * while animating turns the whole drawing with a stepped keyframe rotation so the bright spoke
 * seems to travel. The style sets the default colour and the size; setColor overrides the colour
 * until setStyle runs again. Starting always shows the view; stopping hides it only when
 * hidesWhenStopped_ is set.
 */
#include "kit/ActivityIndicator.h"

#include <cmath>

#include "gfx/Context.h"

namespace kit {

namespace {

const char* spinKey = "spin";

}  // namespace

ActivityIndicator::ActivityIndicator(ActivityIndicatorStyle style)
    : View(gfx::Rect{0, 0, 20, 20}), style_(style), color_(gfx::Color::white()) {
    // Runs the style's sizing and colouring, so a WhiteLarge indicator ends up 37 × 37 despite the
    // 20 × 20 frame above.
    setStyle(style);
    setUserInteractionEnabled(false);
    setHidden(true);
}

void ActivityIndicator::setStyle(ActivityIndicatorStyle style) {
    style_ = style;
    color_ = style == ActivityIndicatorStyle::Gray ? gfx::Color::grey(0.5) : gfx::Color::white();
    // The size changes around the old center: bounds are reset at the origin, then the saved
    // center is put back.
    const gfx::Point c = center();
    const gfx::Size s = sizeThatFits({});
    setBounds({{0, 0}, s});
    setCenter(c);
    setNeedsDisplay();
}

void ActivityIndicator::setColor(const gfx::Color& color) {
    color_ = color;
    setNeedsDisplay();
}

void ActivityIndicator::setHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    // While animating the view stays shown; the flag only takes effect at the next stopAnimating.
    if (!animating_) setHidden(hides);
}

void ActivityIndicator::startAnimating() {
    if (animating_) return;
    animating_ = true;
    setHidden(false);
    // Twelve ticks a second, from spoke to spoke: each angle holds until
    // just before the next key time.
    auto spin = std::make_shared<KeyframeAnimation>("transform.rotation.z");
    std::vector<AnimValue> values;
    std::vector<double> times;
    for (int i = 0; i < 12; ++i) {
        const double angle = 2 * M_PI * i / 12;
        // Each angle appears twice, at i/12 and just before (i+1)/12, so it holds still and then
        // jumps a twelfth of a turn in the last microsecond of each step; the repeat back to angle
        // 0 follows 11π/6 as a whole turn.
        values.insert(values.end(), {angle, angle});
        times.insert(times.end(), {i / 12.0, (i + 1) / 12.0 - 1e-6});
    }
    spin->setValues(values);
    spin->setKeyTimes(times);
    spin->setDuration(1.0);
    spin->setRepeatCount(LayerAnimation::repeatForever);
    addAnimation(spin, spinKey);
}

void ActivityIndicator::stopAnimating() {
    if (!animating_) return;
    animating_ = false;
    removeAnimation(spinKey);
    if (hidesWhenStopped_) setHidden(true);
}

gfx::Size ActivityIndicator::sizeThatFits(gfx::Size) const {
    return style_ == ActivityIndicatorStyle::WhiteLarge ? gfx::Size{37, 37} : gfx::Size{20, 20};
}

void ActivityIndicator::draw(gfx::Context& context) {
    const gfx::Rect b = bounds();
    const double radius = std::min(b.size.width, b.size.height) / 2;
    const gfx::Point c = b.center();
    gfx::StrokeStyle spoke;
    spoke.width = radius * 0.22;
    spoke.cap = gfx::LineCap::round;
    for (int i = 0; i < 12; ++i) {
        // The spoke at twelve o'clock is brightest, the ones before it fade.
        const double angle = -M_PI / 2 - 2 * M_PI * i / 12;
        // Spoke 0 gets 1.0 and spoke 11 gets 0.23, multiplied into the colour's own alpha.
        const double alpha = 1.0 - 0.07 * i;
        const gfx::Point inner{c.x + std::cos(angle) * radius * 0.45, c.y + std::sin(angle) * radius * 0.45};
        const gfx::Point outer{c.x + std::cos(angle) * radius * 0.9, c.y + std::sin(angle) * radius * 0.9};
        context.strokeLine(inner, outer, color_.withAlpha(color_.a * alpha), spoke);
    }
}

}  // namespace kit
