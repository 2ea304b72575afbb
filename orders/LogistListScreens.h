#pragma once
// The member's shipments "物流查询": one row per order handed to a carrier,
// asked once when the view loads (the tablet only for a member logged in at
// that moment) with the spinner over the list meanwhile; a tap opens the
// route of that order. The empty picture
// stands while there is no row; a list that could not reach the server
// shows the no-network picture with 重新加载, and "userLogin" asks again. Phone TamvoLogistListViewController
// under its own top bar; tablet TamvoExpressViewController_iPad, a pane of the member hub without a bar.

#include <memory>
#include <vector>

#include "base/NotificationCenter.h"
#include "kit/TableView.h"
#include "kit/ViewController.h"
#include "orders/LogistRows.h"
#include "ui/TamvoLoadWait.h"
#include "ui/TamvoNavgationView.h"

namespace kit {
class ImageView;
}
namespace net {
struct Error;
}
class TamvoNoNetworkView;

class LogistListScreen : public kit::ViewController,
                         public kit::TableViewDataSource,
                         public kit::TableViewDelegate {
  public:
    static constexpr const char* kTitle = "物流查询";

    const std::vector<logist_rows::ShipmentRow>& rows() const { return dataArray_; }
    kit::TableView& mainTable() const { return *mainTable_; }
    kit::ImageView& emptyImage() const { return *emptyImage_; }
    TamvoNoNetworkView& noNetworkView() const { return *noNetworkView_; }
    ~LogistListScreen() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Left before the list came: its spinner goes with it.
    void viewDidDisappear(bool animated) override;
    void loadOrderData();
    void askAgain();
    bool isLoading() const { return loading_.isWaiting(); }

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  protected:
    virtual bool isTablet() const = 0;
    // Adds the top bar, if any, and answers the table's frame.
    virtual gfx::Rect buildTopBar() = 0;

  private:
    void listLoaded(const nlohmann::json& reply);
    void listFailed(const net::Error* error);
    void loginRenewed(const base::Notification& notification);
    void memberLeft();

    std::shared_ptr<kit::TableView> mainTable_;
    std::shared_ptr<kit::ImageView> emptyImage_;
    std::shared_ptr<TamvoNoNetworkView> noNetworkView_;
    std::vector<logist_rows::ShipmentRow> dataArray_;
    TamvoLoadWait loading_;
};

class TamvoLogistListViewController : public LogistListScreen, public NavgationDelegate {
  public:
    void navBackClick(kit::Button& sender) override;

  protected:
    bool isTablet() const override { return false; }
    gfx::Rect buildTopBar() override;
};

class TamvoExpressViewController_iPad : public LogistListScreen {
  protected:
    bool isTablet() const override { return true; }
    gfx::Rect buildTopBar() override { return {0, 0, 724, 628}; }
};
