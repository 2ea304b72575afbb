#pragma once
// A two-picture slide switch, 60 × 25 points: two image buttons slide
// sideways inside a rounded, clipping container. A tap on the switch
// toggles it; a drag past a third of the travel (leftwards) or half of it
// (rightwards) flips it, a shorter one springs back.
//
// The buttons rest at one of two translations, 0 or 35. The button that
// shows in full is on top: `onButton` while the status is 0, `offButton`
// while it is 1 (the off button turns the switch off when tapped).

#include <memory>

#include "kit/Control.h"

namespace gfx {
class Image;
}
namespace kit {
class Button;
class PanGestureRecognizer;
}  // namespace kit

class CustomSwitch;

class CustomSwitchDelegate {
  public:
    virtual ~CustomSwitchDelegate() = default;
    // Every status set, also one that equals the old status.
    virtual void customSwitchSetStatus(unsigned status) {}
};

class CustomSwitch : public kit::Control {
  public:
    static constexpr double kWidth = 60;
    static constexpr double kHeight = 25;
    static constexpr double kTravel = 35;
    static constexpr double kMoveDuration = 0.5;
    static constexpr int kOnButtonTag = 1;
    static constexpr int kOffButtonTag = 2;

    // Made in code: status 0, moves animated from the start.
    explicit CustomSwitch(const gfx::Rect& frame = {});
    static std::shared_ptr<CustomSwitch> withImages(std::shared_ptr<const gfx::Image> onImage,
                                                    std::shared_ptr<const gfx::Image> offImage,
                                                    unsigned arrange);
    // As a screen's layout places it: status 0, its first positioning not
    // animated, the container holding the buttons tagged 1 (on) and 2 (off).
    static std::shared_ptr<CustomSwitch> fromLayout(const gfx::Rect& frame);

    const std::shared_ptr<const gfx::Image>& onImage() const { return onImage_; }
    void setOnImage(std::shared_ptr<const gfx::Image> image) { onImage_ = std::move(image); }
    const std::shared_ptr<const gfx::Image>& offImage() const { return offImage_; }
    void setOffImage(std::shared_ptr<const gfx::Image> image) { offImage_ = std::move(image); }
    std::shared_ptr<CustomSwitchDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<CustomSwitchDelegate> delegate) { delegate_ = std::move(delegate); }
    // 1: status 0 rests at translation 0; otherwise status 1 does.
    unsigned arrange() const { return arrange_; }
    void setArrange(unsigned arrange) { arrange_ = arrange; }
    bool isShowFirst() const { return isShowFirst_; }
    void setIsShowFirst(bool first) { isShowFirst_ = first; }

    unsigned status() const { return status_; }
    // Moves the buttons when the value changes, stores it and tells the delegate.
    void setStatus(unsigned status);

    kit::View* customSwitch() const { return container_.get(); }
    kit::Button* onButton() const { return onButton_.get(); }
    kit::Button* offButton() const { return offButton_.get(); }
    // The translation the buttons hold now (their target while moving).
    double buttonTranslation() const;
    // Where the current status rests: 0 or kTravel.
    double restingTranslation() const;
    bool isBuilt() const { return built_; }

    void switchBtnClicked();
    void switchBtnDragged(kit::PanGestureRecognizer& recognizer);
    // Both buttons to a sideways translation, over kMoveDuration (at once
    // while `isShowFirst` is set, which it then clears).
    void moveButtonTranslation(double translation);

    void layoutSubviews() override;
    void draw(gfx::Context& context) override;

  private:
    void makeContainer();
    // Images, rectangles, mask, position and drag recognizers, once.
    void buildIfNeeded();
    void stackForStatus();

    std::shared_ptr<const gfx::Image> onImage_;
    std::shared_ptr<const gfx::Image> offImage_;
    std::weak_ptr<CustomSwitchDelegate> delegate_;
    unsigned arrange_ = 0;
    unsigned status_ = 0;
    bool isShowFirst_ = false;
    bool built_ = false;
    std::shared_ptr<kit::View> container_;
    std::shared_ptr<kit::Button> onButton_;
    std::shared_ptr<kit::Button> offButton_;
};
