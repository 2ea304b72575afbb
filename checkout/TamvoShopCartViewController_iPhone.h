/*
 * Binds the shared cart controller to the phone. It acts as its own table data source, table
 * delegate and touch delegate, and fills the idiom hooks with phone picture names and a fixed
 * empty-picture frame.
 */
#pragma once
// The phone cart: one line a section on a touch-aware table that ends any
// editing when touched; + and − redraw their row with its panel open.

#include "checkout/TamvoShopCartViewController.h"
#include "kit/TableView.h"
#include "ui/TamvoTouchTableView.h"

// The touch delegate base receives touchesBegan from the TamvoTouchTableView built in makeTable.
class TamvoShopCartViewController_iPhone : public TamvoShopCartViewController,
                                           public kit::TableViewDataSource,
                                           public kit::TableViewDelegate,
                                           public UITableviewTouchDelegate {
  public:
    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    // Every section has exactly one row, and the line is chosen by section index.
    int numberOfRowsInSection(kit::TableView& tableView, int section) override { return 1; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void touchesBegan(kit::TableView& table, const kit::TouchSet& touches, const kit::Event& event) override;

  protected:
    std::shared_ptr<kit::TableView> makeTable(const gfx::Rect& frame) override;
    // The frame is fixed and does not follow the root's size.
    gfx::Rect emptyPictureFrame() const override { return {60, 120, 200, 200}; }
    std::string picturePrefix() const override { return "VYRK_iPhone_"; }
    std::string textureName() const override { return "VYRK_iPhone4_4S_Greytexture_bg.png"; }
    // This picture is drawn on the settle button while it is disabled.
    std::string settleOffPicture() const override { return "VYRK_iPhone_shopcar_paybtn_n.png"; }
    void lineChanged(const std::string& goodsId) override;
};
