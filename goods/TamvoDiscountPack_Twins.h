#pragma once
// The phone package list (one goods per row, the button's tag names it) and
// the tablet's (two per row, the tapped goods found from its view's place;
// it may live in the home page's goods pane, whose back first tells the home
// page).

#include "goods/TamvoDiscountPack.h"
#include "ui/TamvoGoodsDetail.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoiPadNavView.h"

class TamvoDiscountPack_iPhone : public TamvoDiscountPack, public NavgationDelegate {
  public:
    void navBackClick(kit::Button& sender) override { backBtnTapped(sender); }
    void viewDisPackBtnTapped(kit::Control& sender);

    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;

  protected:
    std::shared_ptr<kit::View> makeTopBar() override;
    gfx::Color backgroundColor() const override;
    std::string detailClass() const override { return "TamvoGoodsVC_iPhone"; }
};

class TamvoDiscountPack_iPad : public TamvoDiscountPack, public TamvoHomePagePane, public iPadNavDelegate {
  public:
    void setIsHomePage(bool isHomePage) override { isHomePage_ = isHomePage; }
    bool isHomePage() const override { return isHomePage_; }
    void backClick(kit::Button& sender) override { backBtnTapped(sender); }
    void buyPackBtnTapped(kit::Control& sender);

    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;

  protected:
    std::shared_ptr<kit::View> makeTopBar() override;
    gfx::Color backgroundColor() const override;
    std::string detailClass() const override { return "TamvoGoodsVC_iPad"; }
    void willOpenGoods(kit::ViewController& detail) override;
    void willGoBack() override;

  private:
    bool isHomePage_ = false;
};
