#pragma once
// The route of one shipment "物流查询", opened from the shipments list with
// the row's id and from a finished order's card with the order id (the
// server takes either), pushed where its opener shows: the carrier, the
// waybill number and the goods of the parcel as the table's header, then
// the route rows, the latest step on top. Asked once when the view loads,
// behind a spinner that lets touches through; the empty picture stands
// alone while there is no route row (also after a refusal, whose message
// the manager showed). A server that could not be reached is said in the
// route's place (the no-network view), never as a shipment without
// tracking; 重新加载 or a renewed login asks again. Phone
// TamvoLogistViewController_iPhone, tablet TamvoLogistViewController_iPad.

#include <memory>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "kit/TableView.h"
#include "kit/ViewController.h"
#include "orders/LogistRows.h"
#include "ui/TamvoLoadWait.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoiPadNavView.h"

namespace kit {
class ImageView;
}
namespace net {
struct Error;
}
class TamvoLogistTopView;
class TamvoNoNetworkView;

class TamvoLogistViewController : public kit::ViewController,
                                  public kit::TableViewDataSource,
                                  public kit::TableViewDelegate {
  public:
    static constexpr const char* kTitle = "物流查询";

    // The route screen of the idiom for the shipment `logistId`, to be pushed.
    static std::shared_ptr<kit::ViewController> forShipment(bool tablet, std::string logistId);

    const std::string& logistId() const { return logistId_; }
    void setLogistId(std::string logistId) { logistId_ = std::move(logistId); }

    const std::vector<logist_rows::RouteRow>& rows() const { return dataArray_; }
    kit::TableView& logistTable() const { return *logistTable_; }
    kit::ImageView& emptyImage() const { return *backImageView_; }
    TamvoNoNetworkView& noNetworkView() const { return *noNetworkView_; }
    ~TamvoLogistViewController() override;
    TamvoLogistTopView* headView() const { return headView_.get(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Left before the route came: its spinner goes with it.
    void viewDidDisappear(bool animated) override;
    void loadData();
    bool isLoading() const { return loading_.isWaiting(); }

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  protected:
    virtual bool isTablet() const = 0;
    void goBack();

  private:
    void routeLoaded(const nlohmann::json& reply);
    void routeFailed(const net::Error* error);
    void loginRenewed(const base::Notification& notification);
    void memberLeft();

    std::string logistId_;
    std::shared_ptr<kit::TableView> logistTable_;
    std::shared_ptr<TamvoLogistTopView> headView_;
    std::shared_ptr<kit::ImageView> backImageView_;
    std::shared_ptr<TamvoNoNetworkView> noNetworkView_;
    std::vector<logist_rows::RouteRow> dataArray_;
    TamvoLoadWait loading_;
};

class TamvoLogistViewController_iPhone : public TamvoLogistViewController, public NavgationDelegate {
  public:
    void navBackClick(kit::Button& sender) override { goBack(); }

  protected:
    bool isTablet() const override { return false; }
};

class TamvoLogistViewController_iPad : public TamvoLogistViewController, public iPadNavDelegate {
  public:
    void backClick(kit::Button& sender) override { goBack(); }

  protected:
    bool isTablet() const override { return true; }
};
