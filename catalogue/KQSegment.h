#pragma once
// The goods lists' sort bar: one button per title over a background
// picture, the selected one on its own picture, and on the second button
// (the price) an arrow holder whose arrow the list shows, hides and turns.
// Every tap, also on the selected button, sends a value-changed event.
//
// Buttons carry tags 10 + index; the arrow is tag 30 inside the holder tag
// 40 on the button tag 11. The bar builds them once, at its first layout,
// and only places them afterwards.

#include <memory>
#include <string>
#include <vector>

#include "kit/Control.h"

namespace kit {
class Button;
class ImageView;
class SegmentedControl;
}  // namespace kit

class KQSegment : public kit::Control {
  public:
    static constexpr int kButtonTagBase = 10;
    static constexpr int kArrowTag = 30;
    static constexpr int kArrowHolderTag = 40;
    static constexpr double kTitleSize = 13;

    explicit KQSegment(const gfx::Rect& frame = {});

    const std::vector<std::string>& titleArr() const { return titleArr_; }
    void setTitleArr(std::vector<std::string> titles) { titleArr_ = std::move(titles); }
    const std::string& normalImage() const { return normalImage_; }
    void setNormalImage(std::string name) { normalImage_ = std::move(name); }
    const std::string& selectedImage() const { return selectedImage_; }
    void setSelectedImage(std::string name) { selectedImage_ = std::move(name); }

    int selectedIndex() const { return selectedIndex_; }
    // Selects the button as a tap would, value-changed event included.
    void setSelectedIndex(int index);

    // The button at `index`, once the bar was laid out; null before or past the end.
    kit::Button* buttonAt(int index) const;
    // The price arrow, once the bar was laid out.
    kit::ImageView* arrow() const { return arrow_.get(); }

    void layoutSubviews() override;
    void btnSelected(kit::Button& button);

    // Kept for a platform segmented look that no screen uses: the control is
    // never shown, the thumb views stay empty, and the two thumb operations
    // change and answer nothing.
    const std::shared_ptr<kit::SegmentedControl>& segment() const { return segment_; }
    void setSegment(std::shared_ptr<kit::SegmentedControl> segment) { segment_ = std::move(segment); }
    const std::vector<std::shared_ptr<kit::View>>& thumbViews() const { return thumbViews_; }
    void replaceThumbViewsAtIndex(int) {}
    kit::View* thumbViewAtIndex(int) const { return nullptr; }

  private:
    void build();

    std::vector<std::string> titleArr_;
    std::string normalImage_;
    std::string selectedImage_;
    int selectedIndex_ = 0;
    std::shared_ptr<kit::ImageView> background_;
    std::vector<std::shared_ptr<kit::Button>> buttons_;
    std::shared_ptr<kit::ImageView> arrow_;
    std::shared_ptr<kit::SegmentedControl> segment_;
    std::vector<std::shared_ptr<kit::View>> thumbViews_;
};
