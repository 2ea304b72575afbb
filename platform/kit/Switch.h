#pragma once
// An on/off switch: a tap flips it (sliding the knob) and sends value-changed.

#include "kit/Control.h"

namespace kit {

class Switch : public Control {
  public:
    static constexpr gfx::Size size{51, 31};
    explicit Switch(gfx::Point origin = {});

    bool isOn() const { return on_; }
    // Changes the value without sending value-changed, as code does.
    void setOn(bool on, bool animated = false);
    void setOnTintColor(const gfx::Color& color);

    gfx::Size sizeThatFits(gfx::Size) const override { return size; }
    void layoutSubviews() override;
    void draw(gfx::Context& context) override;

  protected:
    void endTracking(const Touch& touch) override;

  private:
    gfx::Point knobCenter() const;
    bool on_ = false;
    gfx::Color onTint_ = gfx::Color::rgb(0.3, 0.85, 0.39);
    std::shared_ptr<View> knob_;
};

}  // namespace kit
