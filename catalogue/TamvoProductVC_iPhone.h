#pragma once
// The phone products tab: a keyword search bar over the shop's categories, one a row, each with its
// own colour when tapped. A row pushes that category's goods list; the
// third row always pushes the credit recharge screen instead. The list is
// asked when the screen appears without one, and again after an empty one
// (the first request failed with nothing stored).

#include <memory>

#include "base/Json.h"
#include "kit/SearchBar.h"
#include "kit/SearchDisplayController.h"
#include "kit/TableView.h"
#include "kit/ViewController.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoNoNetworkView.h"

class TamvoSearchDisplayDelegate_iPhone;

class TamvoProductVC_iPhone : public kit::ViewController,
                              public kit::TableViewDataSource,
                              public kit::TableViewDelegate {
  public:
    static constexpr double kTop = 20;
    static constexpr double kBarHeight = 44;
    static constexpr int kRechargeRow = 2;
    static constexpr const char* kTitle = "产品";
    static constexpr const char* kPageName = "iPhone商品分类";
    static constexpr const char* kRechargeTitle = "话费充值";

    TamvoProductVC_iPhone() { setTitle(kTitle); }

    const std::shared_ptr<kit::TableView>& productTableView() const { return productTableView_; }
    const base::json::Json& categories() const { return categories_; }
    const std::shared_ptr<kit::SearchBar>& productSearchBar() const { return productSearchBar_; }
    const std::shared_ptr<kit::SearchDisplayController>& productSearchDisplayController() const {
        return productSearchDisplayController_;
    }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void getProductCategoryData();

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  private:
    void categoriesArrived(const nlohmann::json& list);

    std::shared_ptr<kit::TableView> productTableView_;
    // Over the rows while no category could be fetched and none is stored.
    std::shared_ptr<TamvoNoNetworkView> noNetworkView_;
    std::shared_ptr<kit::SearchBar> productSearchBar_;
    std::shared_ptr<kit::SearchDisplayController> productSearchDisplayController_;
    std::shared_ptr<TamvoSearchDisplayDelegate_iPhone> searchDisplayDelegate_;
    base::json::Json categories_ = base::json::Json::array();
    bool loading_ = false;
    ProgressHUD::Hold hud_;
};
