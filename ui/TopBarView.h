#pragma once
// What the phone and tablet top bars share: a background picture filling the
// bar, a button at either side over pictures of its normal and pressed
// states, and a centred title. Each bar adds them in its own order and
// styles them; taps on the buttons go to the bar's own handlers. However
// wide a screen frames the bar, each layout puts the title at its middle;
// then, in the tablet root's container, its buttons keep clear of the root's
// search strip. A title that would then lie under a button or the search
// bar is centred in the room left between them instead.

#include <memory>

#include "kit/Button.h"
#include "kit/View.h"
#include "ui/TamvoRootStrip.h"

namespace kit {
class ImageView;
class Label;
}  // namespace kit

class TopBarView : public TamvoStripClearBar {
  public:
    kit::Button& leftButton() const { return *leftButton_; }
    kit::Button& rightButton() const { return *rightButton_; }
    kit::Label& titleLable() const { return *titleLable_; }

  protected:
    using TamvoStripClearBar::TamvoStripClearBar;

    void layoutSubviews() override;

    void addBackground(const char* imageName);
    kit::Button& addLeftButton(const gfx::Rect& frame, const char* imageName, const char* pressedImageName);
    kit::Button& addRightButton(const gfx::Rect& frame, const char* imageName, const char* pressedImageName);
    kit::Label& addTitle(const gfx::Rect& frame);

    // Called once the bar is owned by a shared_ptr: the buttons hold it weakly.
    template <class Bar>
    void connectButtons(void (Bar::*leftTapped)(kit::Control&), void (Bar::*rightTapped)(kit::Control&)) {
        auto self = std::static_pointer_cast<Bar>(sharedSelf());
        leftButton_->addTarget(self, leftTapped, kit::ControlEventTouchUpInside);
        rightButton_->addTarget(self, rightTapped, kit::ControlEventTouchUpInside);
    }

  private:
    std::shared_ptr<kit::Button> addButton(const gfx::Rect& frame, const char* imageName,
                                           const char* pressedImageName);
    // Centres the title in the room its neighbours leave when its text would
    // lie under one of them.
    void keepTitleClear();

    std::shared_ptr<kit::ImageView> background_;
    std::shared_ptr<kit::Button> leftButton_;
    std::shared_ptr<kit::Button> rightButton_;
    std::shared_ptr<kit::Label> titleLable_;
    // The title's width as made; each layout starts from it.
    double titleWidth_ = 0;
};
