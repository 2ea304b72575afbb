#pragma once
// The phone and tablet comment lists: their top bars, cells (and so the
// width their texts wrap at), background and table footer.

#include "goods/TamvoGoodsComment.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoiPadNavView.h"

class TamvoGoodsComment_iPhone : public TamvoGoodsComment, public NavgationDelegate {
  public:
    void navBackClick(kit::Button& sender) override { backBtnTapped(sender); }

  protected:
    std::shared_ptr<kit::View> makeTopBar() override;
    std::shared_ptr<TamvoCommentCell> makeCell() const override;
    GoodsCommentTextBox textBox() const override;
    gfx::Color backgroundColor() const override;
    bool hasEmptyFooter() const override { return true; }
};

class TamvoGoodsComment_iPad : public TamvoGoodsComment, public iPadNavDelegate {
  public:
    void backClick(kit::Button& sender) override { backBtnTapped(sender); }

  protected:
    std::shared_ptr<kit::View> makeTopBar() override;
    std::shared_ptr<TamvoCommentCell> makeCell() const override;
    GoodsCommentTextBox textBox() const override;
    gfx::Color backgroundColor() const override { return gfx::Color::rgb(0.95, 0.95, 0.95); }
    bool hasEmptyFooter() const override { return false; }
};
