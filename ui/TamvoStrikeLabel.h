#pragma once
// A label that can strike its text through (a market price beside the
// shop's price): a 1-point line across the middle of its height, from the
// left edge to the width of its text.

#include <optional>
#include <utility>

#include "kit/Label.h"

class TamvoStrikeLabel : public kit::Label {
  public:
    using kit::Label::Label;

    bool isStrikeThrough() const { return isStrikeThrough_; }
    void setIsStrikeThrough(bool strike) { isStrikeThrough_ = strike; }
    const gfx::Color& strikeColor() const { return strikeColor_; }
    void setStrikeColor(const gfx::Color& color) { strikeColor_ = color; }

    // The line's two ends in bounds coordinates; none while the flag is off.
    std::optional<std::pair<gfx::Point, gfx::Point>> strikeLine() const;

    void draw(gfx::Context& context) override;

  private:
    bool isStrikeThrough_ = false;
    gfx::Color strikeColor_ = gfx::Color::black();
};
