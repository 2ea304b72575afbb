/*
 * Draws the track itself and moves a white, shadowed knob subview between the two ends. setOn
 * moves the knob, animated or not, and redraws. A touch released within trackingMargin of the
 * bounds flips the value and sends value-changed.
 */
#include "kit/Switch.h"

#include "gfx/Context.h"
#include "kit/Touch.h"

namespace kit {

Switch::Switch(gfx::Point origin) : Control(gfx::Rect{origin, size}) {
    // The knob is 2 points shorter than the track, so with the 51x31 size it is a 29-point circle
    // with a 1-point gap around it.
    knob_ = std::make_shared<View>(gfx::Rect{0, 0, size.height - 2, size.height - 2});
    knob_->setBackgroundColor(gfx::Color::white());
    knob_->setCornerRadius((size.height - 2) / 2);
    knob_->setShadowOpacity(0.3);
    knob_->setShadowOffset({0, 2});
    knob_->setShadowRadius(2);
    // Lets touches fall through to the switch, which does the tracking.
    knob_->setUserInteractionEnabled(false);
    addSubview(knob_);
    knob_->setCenter(knobCenter());
}

gfx::Point Switch::knobCenter() const {
    const double r = size.height / 2;
    // With the 51x31 size the centre is (15.5, 15.5) when off and (35.5, 15.5) when on.
    return {on_ ? size.width - r : r, r};
}

void Switch::setOn(bool on, bool animated) {
    if (on == on_) return;
    on_ = on;
    // The animation block captures its own copy of the knob pointer and the target point.
    auto knob = knob_;
    const gfx::Point target = knobCenter();
    if (animated)
        View::animate(0.2, [knob, target] { knob->setCenter(target); });
    else
        knob->setCenter(target);
    setNeedsDisplay();
}

void Switch::setOnTintColor(const gfx::Color& color) {
    onTint_ = color;
    setNeedsDisplay();
}

void Switch::layoutSubviews() {
    knob_->setCenter(knobCenter());
}

void Switch::endTracking(const Touch& touch) {
    if (!bounds().inset(-trackingMargin, -trackingMargin).contains(touch.locationInView(this))) return;
    setOn(!on_, true);
    sendActionsForControlEvents(ControlEventValueChanged);
}

void Switch::draw(gfx::Context& context) {
    const gfx::Rect b{{0, 0}, size};
    const double r = size.height / 2;
    if (on_) {
        context.fillRoundedRect(b, r, onTint_);
    } else {
        context.fillRoundedRect(b, r, gfx::Color::grey(0.9));
        gfx::StrokeStyle edge;
        edge.width = 1.5;
        // Insetting by half the stroke width keeps the whole line inside the track.
        context.strokeRoundedRect(b.inset(0.75, 0.75), r - 0.75, gfx::Color::grey(0.8), edge);
    }
}

}  // namespace kit
