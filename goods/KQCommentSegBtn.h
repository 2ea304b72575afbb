#pragma once
// A filter button of the comment list with a second, small line under its
// title (the count of that filter's comments). Both lines take the same
// colour in every state.

#include <memory>

#include "kit/Button.h"
#include "kit/Label.h"

class KQCommentSegBtn : public kit::Button {
  public:
    static constexpr double kDetailTop = 11;
    static constexpr double kDetailFontSize = 7;
    static constexpr const char* kNormalImage = "VYRK_iPhone_commentseg_btn_n.png";
    static constexpr const char* kSelectedImage = "VYRK_iPhone_commentseg_btn_p.png";

    explicit KQCommentSegBtn(const gfx::Rect& frame);

    kit::Label& detailTitleLabel() const { return *detailTitleLabel_; }
    gfx::EdgeInsets detailTitleLabelEdgeInsets() const { return {kDetailTop, 0, 0, 0}; }

    void layoutSubviews() override;

  protected:
    void stateDidChange() override;

  private:
    std::shared_ptr<kit::Label> detailTitleLabel_;
};
