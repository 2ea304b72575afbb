#pragma once
// The tablet cart: two lines a row; + and − redraw only the card they belong
// to, so every card keeps its panel; settling hands over copies of the
// chosen lines. Under the root, whose search bar lies over the tab's top
// right, the rows start below the bar, so no card lies under it.

#include "checkout/TamvoShopCartItem_iPad.h"
#include "checkout/TamvoShopCartViewController.h"
#include "kit/TableView.h"

class TamvoShopCartViewController_iPad : public TamvoShopCartViewController,
                                         public kit::TableViewDataSource,
                                         public kit::TableViewDelegate {
  public:
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void viewDidLayoutSubviews() override;

  protected:
    std::shared_ptr<kit::TableView> makeTable(const gfx::Rect& frame) override;
    gfx::Rect emptyPictureFrame() const override { return {412, 150, 200, 200}; }
    std::string picturePrefix() const override { return "VYRK_iPadHD_"; }
    std::string textureName() const override { return "VYRK_iPadHD_Greytexture_bg.png"; }
    std::string settleOffPicture() const override { return "VYRK_iPadHD_shoplist_regulation_bg.png"; }
    void lineChanged(const std::string& goodsId) override;
    std::vector<std::shared_ptr<TamvoShopCartItem>> settlementLines() const override;

  private:
    void keepCardsClearOfStrip();
};
