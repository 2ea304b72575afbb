#pragma once
// The bubble a map view shows above a selected annotation view: a title,
// an optional subtitle under it, an optional accessory view on the right,
// and an arrow at the bottom that points at the annotation view.

#include <memory>
#include <string>

#include "kit/View.h"

namespace kit {

class Label;

class MapCalloutView : public View {
  public:
    static constexpr double arrowHeight = 10;

    MapCalloutView();

    // Sets the content and sizes the bubble to it, no wider than `maximumWidth`.
    void configure(const std::string& title, const std::string& subtitle, std::shared_ptr<View> accessory,
                   double maximumWidth);
    Label& titleLabel() { return *title_; }
    Label& subtitleLabel() { return *subtitle_; }
    const std::shared_ptr<View>& accessoryView() const { return accessory_; }

    // Where the arrow's point is, across the bubble (the map keeps the
    // bubble inside its bounds while the arrow stays on the pin).
    double arrowX() const { return arrowX_; }
    void setArrowX(double x);

    void layoutSubviews() override;
    void draw(gfx::Context& context) override;

  private:
    gfx::Rect bubbleRect() const;

    std::shared_ptr<Label> title_;
    std::shared_ptr<Label> subtitle_;
    std::shared_ptr<View> accessory_;
    double arrowX_ = 0;
};

}  // namespace kit
