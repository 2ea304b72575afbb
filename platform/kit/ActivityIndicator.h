#pragma once
// The spinning wheel: twelve spokes fading round, turned by a repeating
// rotation while animating; hidden while stopped unless told otherwise.

#include "kit/View.h"

namespace kit {

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

class ActivityIndicator : public View {
  public:
    explicit ActivityIndicator(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);

    ActivityIndicatorStyle style() const { return style_; }
    void setStyle(ActivityIndicatorStyle style);
    const gfx::Color& color() const { return color_; }
    void setColor(const gfx::Color& color);
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

    // 37 × 37 for the large style, 20 × 20 otherwise.
    gfx::Size sizeThatFits(gfx::Size size) const override;
    void draw(gfx::Context& context) override;

  private:
    ActivityIndicatorStyle style_;
    gfx::Color color_;
    bool hidesWhenStopped_ = true;
    bool animating_ = false;
};

}  // namespace kit
