#pragma once
// The phone's new-thread composer, presented full screen by the forum home:
// its own top bar (新主题, 取消, 发表), the form in a scrolling area, the
// picture strip above a bottom bar (camera, photo library, keyboard down)
// that rides on the keyboard's end frame, and the board picker at the foot.
// Any keyboard hides the picker.

#include <memory>

#include "forum/TamvoNewPostComposer.h"

namespace kit {
class ScrollView;
}

class TamvoNewPostViewController : public TamvoNewPostComposer {
  public:
    static constexpr double kWidth = 320;
    static constexpr double kFormHeight = 350;

    void pickViewAppear() override;
    // The bar's keyboard button: the texts end editing, the picker keeps its state.
    void hideKeybord();

    kit::ScrollView& mainScrollView() const { return *mainScrollView_; }
    kit::View& butomView() const { return *butomView_; }

  protected:
    void layoutForm(kit::View& root) override;
    void keyboardWillShow(const gfx::Rect& keyboard) override;
    void keyboardWillHide() override;

  private:
    gfx::Rect scrollFrame();
    gfx::Rect bottomBarFrame();

    std::shared_ptr<TamvoNavgationView> topBar_;
    std::shared_ptr<kit::ScrollView> mainScrollView_;
    std::shared_ptr<kit::View> mainView_;
    std::shared_ptr<kit::View> butomView_;
};
