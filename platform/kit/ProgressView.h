/*
 * A view that shows a fraction as a coloured bar filled from the left over a track colour.
 */
#pragma once
// A thin bar filled to a fraction.

#include "kit/View.h"

namespace kit {

class ProgressView : public View {
  public:
    explicit ProgressView(const gfx::Rect& frame = {});

    double progress() const { return progress_; }
    // Kept within 0 ... 1.
    void setProgress(double progress, bool animated = false);
    void setProgressTintColor(const gfx::Color& color);
    void setTrackTintColor(const gfx::Color& color);

    // Keeps the offered width and always asks for a height of 2.
    gfx::Size sizeThatFits(gfx::Size size) const override { return {size.width, 2}; }
    void layoutSubviews() override;
    void draw(gfx::Context& context) override;

  private:
    double progress_ = 0;
    gfx::Color track_ = gfx::Color::grey(0.72);
    std::shared_ptr<View> bar_;
};

}  // namespace kit
