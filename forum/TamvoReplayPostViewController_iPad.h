#pragma once
// The tablet's reply composer, presented by the thread view: a top bar
// (回复, 取消, 确定), the thread's title and the reply, the picture strip at
// (700, 200) with the picture buttons below it. The photo library opens in
// a popover once the reply ended editing. It dismisses itself.

#include <memory>

#include "forum/TamvoReplayPostComposer.h"
#include "ui/TamvoiPadNavView.h"

class TamvoReplayPostViewController_iPad : public TamvoReplayPostComposer, public iPadNavDelegate {
  public:
    static constexpr double kLeft = 152;
    static inline const gfx::Point kStripOrigin{700, 200};

    // iPadNavDelegate
    void backClick(kit::Button& sender) override { navBackClick(sender); }
    void commitClick(kit::Button& sender) override { navOkClick(sender); }

  protected:
    void layoutForm(kit::View& root) override;
    void willPickPicture() override;
    void closeComposer() override;

  private:
    std::shared_ptr<TamvoiPadNavView> topBar_;
};
