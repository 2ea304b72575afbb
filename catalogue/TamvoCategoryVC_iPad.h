#pragma once
// The tablet products tab's left pane: the shop's categories. A row points
// the goods list beside it at that category and posts "categorySelect"; the
// third row lays the credit recharge screen over the goods list instead
// (made once and kept, so a typed number survives; "rechargeCoversGoods"
// tells it) until its 返回, another
// row or a keyword search takes it away. The row whose goods, or whose
// recharge, the pane beside shows stays marked. Rows do nothing but alert
// while a goods detail covers the list.

#include <functional>
#include <memory>
#include <optional>

#include "base/Json.h"
#include "kit/TableView.h"
#include "kit/ViewController.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoNoNetworkView.h"

class TamvoProductFliterVC_iPad;

class TamvoCategoryVC_iPad : public kit::ViewController,
                             public kit::TableViewDataSource,
                             public kit::TableViewDelegate {
  public:
    static constexpr const char* kPageName = "iPad分类";
    static constexpr int kRechargeRow = 2;
    static constexpr const char* kRechargeTitle = "话费充值";
    static constexpr const char* kCategorySelectNotification = "categorySelect";
    // Posted as the recharge screen comes over the goods list.
    static constexpr const char* kGoodsCoveredNotification = "rechargeCoversGoods";
    static constexpr const char* kBlockedTitle = "提示";
    static constexpr const char* kBlockedMessage = "请从商品详情中返回才能点击";
    static constexpr const char* kBlockedButton = "确定";
    static constexpr double kShadowOffset = 5;
    static constexpr double kShadowOpacity = 0.6;

    const std::shared_ptr<kit::TableView>& productTableView() const { return productTableView_; }
    const base::json::Json& categories() const { return categories_; }

    int lastSelectedRow() const { return lastSelectedRow_; }
    // Tells the observer (the goods list) of every change.
    void setLastSelectedRow(int row);
    void setLastSelectedRowObserver(std::function<void()> observer) {
        lastSelectedRowObserver_ = std::move(observer);
    }
    bool isCanClick() const { return isCanClick_; }
    void setIsCanClick(bool canClick) { isCanClick_ = canClick; }
    void setRightVC(const std::shared_ptr<TamvoProductFliterVC_iPad>& list) { rightVC_ = list; }
    const std::shared_ptr<kit::ViewController>& chargeVC() const { return chargeVC_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void getProductCategoryData();
    // Points the goods list at the category of `row`, when there is one.
    void refreshRightViewContentWithSelectedIndex(int row);
    // The root's keyword search fills the goods list: the recharge goes and
    // no category is marked.
    void searchShown();

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  private:
    void categoriesArrived(const nlohmann::json& list);
    void showRecharge();
    void hideRecharge();
    bool rechargeShows() const;
    // The recharge's 返回: the goods list shows again under its category's mark.
    void rechargeBackTapped();
    // Marks `row` alone (none: no row); selection made by code, so no row
    // tap follows.
    void markRow(std::optional<int> row);

    std::shared_ptr<kit::TableView> productTableView_;
    // Over the rows while no category could be fetched and none is stored.
    std::shared_ptr<TamvoNoNetworkView> noNetworkView_;
    base::json::Json categories_ = base::json::Json::array();
    bool loading_ = false;
    ProgressHUD::Hold hud_;
    int lastSelectedRow_ = 0;
    bool isCanClick_ = true;
    // The row whose goods the list shows; none after a keyword search.
    std::optional<int> goodsRow_;
    std::function<void()> lastSelectedRowObserver_;
    std::weak_ptr<TamvoProductFliterVC_iPad> rightVC_;
    std::shared_ptr<kit::ViewController> chargeVC_;
};
