#pragma once
// The phone's reply composer, pushed by the thread view: its own top bar
// (回复, 取消, 确定), the thread's title and the reply above the picture
// strip in a scrolling area, and a bottom bar (camera, photo library,
// keyboard down) that rides on the keyboard's end frame. It pops itself.

#include <memory>

#include "forum/TamvoReplayPostComposer.h"

namespace kit {
class ScrollView;
}

class TamvoReplayPostViewController : public TamvoReplayPostComposer {
  public:
    static constexpr double kWidth = 320;
    // The reply's box never shrinks below this for the keyboard.
    static constexpr double kShortestReplyBox = 40;

    // Over the whole tab, as the thread view it answers.
    TamvoReplayPostViewController() { setHidesBottomBarWhenPushed(true); }

    kit::View& butomView() const { return *butomView_; }

  protected:
    void layoutForm(kit::View& root) override;
    void keyboardWillShow(const gfx::Rect& keyboard) override;
    void keyboardWillHide() override;
    void closeComposer() override;

  private:
    gfx::Rect bottomBarFrame();
    // Fits the reply's box to what the scrolling area shows, at most its resting height.
    void fitReplyBox();

    std::shared_ptr<TamvoNavgationView> topBar_;
    std::shared_ptr<kit::ScrollView> mainScrollView_;
    std::shared_ptr<kit::View> butomView_;
    double restingBoxHeight_ = 0;
};
