#pragma once
// The tablet order list: the three kinds as tabs on its top bar "商品订单管理"
// (未付款订单, 预购订单, 历史订单), with the server's counts of unpaid orders
// and of pre-orders in two badges, asked again on every "orderNumChange".
// Cards show everything at once. The comment composer is pushed, the
// show-order composer presented.

#include <array>

#include "orders/OrderKindTabs.h"
#include "orders/TamvoOrderListViewController.h"
#include "ui/TamvoOrdersOpener.h"
#include "ui/TamvoiPadNavView.h"

namespace kit {
class Button;
class ImageView;
}  // namespace kit

class TamvoorderViewController_iPad : public TamvoOrderListViewController,
                                      public iPadNavDelegate,
                                      public TamvoOrderKindsScreen {
  public:
    static constexpr const char* kTitle = "商品订单管理";
    static constexpr int kFirstTabTag = 101;
    static constexpr std::array<const char*, 3> kTabTitles{"未付款订单", "预购订单", "历史订单"};

    void viewDidDisappear(bool animated) override;
    void backClick(kit::Button& sender) override { goBack(); }

    void switchTab(kit::Control& sender);
    // TamvoOrderKindsScreen: the kind's tab, as her tap on it.
    void showOrderKind(int kind) override;
    void resertReadnum();
    void updateLoginView(const base::Notification& notification);

    kit::Button& tab(int kind) const { return tabs_->tab(kind); }
    // The unpaid (0) or pre-order (1) badge.
    kit::ImageView& badge(int kind) const { return tabs_->badge(kind); }
    std::string badgeText(int kind) const;

    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  protected:
    bool isTablet() const override { return true; }
    gfx::Rect buildTopBar() override;
    void countAfterPage(int count) override;
    void showComposer(const std::shared_ptr<kit::ViewController>& composer, bool comment) override;

  private:
    void setBadge(int kind, int count);
    void countsLoaded(const nlohmann::json& reply);
    void showSelectedTab();

    std::shared_ptr<OrderKindTabs> tabs_;
};
