#pragma once
// The no-network view made small, for a piece of a screen that could not
// load while the rest shows and works (a count's badge, a member panel's
// name or points): the small no-network glyph and a small 重新加载 beside
// it, on one line where the piece would stand, so nothing around it moves.
// Only the button takes touches: a tap beside it reaches the row under it.
// A tap on 重新加载 asks as every 重新加载 does (ui/TamvoReloadAsking.h),
// its wait over `place` (the screen the piece is on).

#include <functional>
#include <memory>

#include "gfx/TextLayout.h"
#include "kit/View.h"
#include "ui/TamvoReloadAsking.h"

namespace kit {
class Button;
}

class TamvoNoNetworkMark : public kit::View {
  public:
    static constexpr const char* kPicture = "VYRK_nonetwork_mark.png";
    static constexpr double kPictureSide = 20;
    static constexpr double kGap = 6;
    static constexpr double kButtonWidth = 72;
    static constexpr double kHeight = 24;
    static constexpr double kWidth = kPictureSide + kGap + kButtonWidth;

    TamvoNoNetworkMark(std::function<void()> reload, std::weak_ptr<const kit::View> place);

    // Stands on `line` (a rectangle of its superview, at least kHeight tall),
    // vertically centred on it, at its start, middle or end as `alignment` says.
    void placeOn(const gfx::Rect& line, gfx::TextAlignment alignment);

    kit::View* hitTest(gfx::Point point) override;
    kit::Button& reloadButton() const { return *reload_; }
    bool isAsking() const { return asking_.isAsking(); }

  private:
    std::function<void()> reloadBlock_;
    std::weak_ptr<const kit::View> place_;
    std::shared_ptr<kit::Button> reload_;
    TamvoReloadAsking asking_;
};
