#pragma once
// The phone's order menu "商品订单": the three order kinds, each row opening
// the phone order list of its kind, with the server's counts of unpaid
// orders and of pre-orders in red badges. The counts are asked when the menu
// is built and again on every "orderNumChange" (the notification's number
// is not read), the spinner over the menu meanwhile and the badges known
// before still shown; a refused count keeps the badges. Counts the server could
// not be reached for are said under the rows (the no-network view, the rows
// still open their lists), never left to read as no orders; 重新加载 or a
// renewed login asks again.

#include <array>
#include <memory>

#include "base/NotificationCenter.h"
#include "kit/TableView.h"
#include "kit/ViewController.h"
#include "ui/TamvoLoadWait.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoNoNetworkView.h"
#include "ui/TamvoOrdersOpener.h"

namespace net {
struct Error;
}

class TamvoOrderViewController_iPhone : public kit::ViewController,
                                        public kit::TableViewDataSource,
                                        public kit::TableViewDelegate,
                                        public NavgationDelegate,
                                        public TamvoOrderKindsScreen {
  public:
    static constexpr const char* kTitle = "商品订单";
    static constexpr std::array<const char*, 3> kRowTitles{"未付款订单", "预售订单", "历史订单"};
    static constexpr std::array<const char*, 3> kRowIcons{"VYRK_iPhone_morepage_icons_wfkd.png",
                                                          "VYRK_morepage_icons_order.png",
                                                          "VYRK_iPhone_morepage_icons_spdd.png"};

    ~TamvoOrderViewController_iPhone() override;

    int readNum1() const { return readNum1_; }
    int readNum2() const { return readNum2_; }
    kit::TableView& moreTableView() const { return *moreTableView_; }
    // Under the rows while the counts could not be reached; null otherwise.
    TamvoNoNetworkView* noNetworkView() const { return unreached_.view(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void loadOrderData();
    bool isLoading() const { return loading_.isWaiting(); }
    void updateLoginView(const base::Notification& notification);
    void memberLeft();

    void navBackClick(kit::Button& sender) override;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override { return 3; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // TamvoOrderKindsScreen: the list of `kind` pushed, as its row's tap pushes it.
    void showOrderKind(int kind) override { pushList(kind, false); }

  private:
    void pushList(int kind, bool animated);
    void countsLoaded(const nlohmann::json& reply);
    void countsFailed(const net::Error* error);
    void showUnreached(bool unreached);

    std::shared_ptr<kit::TableView> moreTableView_;
    TamvoTableNoNetwork unreached_{TamvoTableNoNetwork::Place::footer};
    int readNum1_ = 0;
    int readNum2_ = 0;
    TamvoLoadWait loading_;
};
