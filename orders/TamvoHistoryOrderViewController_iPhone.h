#pragma once
// The phone order list: one kind a screen, set by the order menu before the
// push, under its own top bar "商品订单". Cards fold their order facts away
// until their last goods line is tapped. The comment and show-order
// composers come up modally. Leaving the screen stops the spinner.

#include "orders/TamvoCustomOrderView.h"
#include "orders/TamvoOrderListViewController.h"
#include "ui/TamvoNavgationView.h"

class TamvoHistoryOrderViewController_iPhone : public TamvoOrderListViewController,
                                               public NavgationDelegate,
                                               public CustomOrderDelegate {
  public:
    static constexpr const char* kTitle = "商品订单";

    // Before the view loads.
    void setOrderViewType(int kind);

    void viewWillDisappear(bool animated) override;
    void navBackClick(kit::Button& sender) override { goBack(); }
    void updataCellHeight(bool expand, const std::string& orderId) override;

    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  protected:
    bool isTablet() const override { return false; }
    gfx::Rect buildTopBar() override;
    void countAfterPage(int count) override;
    void showComposer(const std::shared_ptr<kit::ViewController>& composer, bool comment) override;
    void footerPulledAtLastPage() override;
};
