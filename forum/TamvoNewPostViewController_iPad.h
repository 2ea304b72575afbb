#pragma once
// The tablet's new-thread composer, presented full screen by the forum pane:
// a top bar (新主题, 取消, 发表) over the form, the board picker at
// (150, 200) over the text while it shows, the picture strip at (150, 450)
// and the picture buttons beside the title. The photo library opens in a popover
// once both texts ended editing; any keyboard hides the picker.

#include <memory>

#include "forum/TamvoNewPostComposer.h"
#include "ui/TamvoiPadNavView.h"

class TamvoNewPostViewController_iPad : public TamvoNewPostComposer, public iPadNavDelegate {
  public:
    static constexpr double kLeft = 152;
    static constexpr double kFormWidth = 720;
    static inline const gfx::Point kPickerOrigin{150, 200};
    static inline const gfx::Point kStripOrigin{150, 450};

    // iPadNavDelegate
    void backClick(kit::Button& sender) override { navBackClick(sender); }
    void commitClick(kit::Button& sender) override { navOkClick(sender); }

  protected:
    void layoutForm(kit::View& root) override;
    void willPickPicture() override;
    void keyboardWillShow(const gfx::Rect& keyboard) override;

  private:
    std::shared_ptr<TamvoiPadNavView> topBar_;
};
