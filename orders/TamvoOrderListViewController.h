#pragma once
// The signed-in member's orders of one kind, four a page, one order card a
// row (phone TamvoHistoryOrderViewController_iPhone, tablet
// TamvoorderViewController_iPad). From a card the member pays an unpaid
// order or a pre-order again (from the balance or through the payment
// client), deletes an unpaid order, follows a finished order's shipment,
// or picks a goods line of a finished order to comment on or to show in a
// show-order post.
//
// Each time the list comes on screen it asks its next page (page 1 while it
// lists nothing); a pull on the footer asks the next page a second later.
// It reloads page 1 after a balance payment, a deletion (accepted or refused)
// and on "alipaysuccess" and "userLogin" (a renewed login), which it hears
// for its whole life. After each page
// of the two counted kinds it posts "orderNumChange".
//
// A page that could not reach the server empties the list and shows the
// no-network picture with "重新加载", which asks page 1 again; the footer
// hides until a page comes, so nothing is drawn where no row is.
//
// Paying and deleting wait over the list, one at a time, with the window
// live; one that got no answer is said to be not known yet and is looked up
// once the server answers (and before it is sent again).

#include <memory>
#include <string>
#include <vector>

#include "base/Json.h"
#include "base/NotificationCenter.h"
#include "kit/ActionSheet.h"
#include "kit/AlertView.h"
#include "kit/TableView.h"
#include "kit/ViewController.h"
#include "orders/OrderCards.h"
#include "orders/OrderListModel.h"
#include "orders/TamvoOrderLineComposers.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoLoadMoreFooter.h"
#include "ui/TamvoLoadWait.h"
#include "ui/TamvoReloadAsking.h"
#include "ui/TamvoTapWait.h"

namespace kit {
class ImageView;
}
namespace net {
struct Error;
struct Request;
}  // namespace net

class TamvoOrderListViewController : public kit::ViewController,
                                     public kit::TableViewDataSource,
                                     public kit::TableViewDelegate,
                                     public TamvoLoadMoreFooterDelegate,
                                     public OrderCardTarget,
                                     public commentDelegate,
                                     public BaskOrderDelegate,
                                     public kit::AlertViewDelegate,
                                     public kit::ActionSheetDelegate {
  public:
    static constexpr double kLoadMoreDelay = 1.0;
    static constexpr const char* kNoOrdersPicture = "VYRK_iPhone_emptybg_nodata.png";
    static constexpr int kPaidAlertTag = 126;
    static constexpr int kDeleteAlertTag = 124;
    static constexpr int kCommentSheetTag = 1024;
    static constexpr int kShowSheetTag = 1025;
    static constexpr const char* kDeleteQuestion = "确认要删除此订单吗？";
    static constexpr const char* kReloadTitle = "重新加载";
    static constexpr const char* kNoNetworkText = "网络不给力，请稍后重新加载";
    static constexpr const char* kPayDeed = "支付订单";
    static constexpr const char* kDeleteDeed = "删除订单";

    ~TamvoOrderListViewController() override;

    const OrderListModel& model() const { return model_; }
    int orderViewType() const { return model_.orderViewType(); }
    kit::TableView& orderTable() const { return *orderTable_; }
    TamvoLoadMoreFooter& loadMoreFooter() const { return *footer_; }
    kit::ImageView& emptyImage() const { return *emptyImage_; }
    // The no-network picture, its text and the reload button, over the table.
    kit::View& noNetworkView() const { return *noNetworkView_; }
    // A payment or a deletion under way (its spinner over the list).
    bool isPayUnderWay() const { return sending_.isWaiting(); }
    // Whether the spinner showing is the one this list started.
    bool isSpinning() const { return loading_.isShowing(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void loadOrderData();
    void loadPrepayCartList();

    // Card actions.
    void payButton(kit::Control& sender) override;
    void deleteOrder(kit::Control& sender) override;
    // The route of a finished order's shipment, pushed over the list in its
    // own stack (on the tablet the 更多 page's pane, where the shipments
    // list opens a route too).
    void trackOrder(kit::Control& sender) override;
    void evaluateButton(kit::Control& sender) override;
    void showButton(kit::Control& sender) override;
    // The goods detail of a card's goods line, pushed over the list.
    void openGoods(const base::json::Json& line) override;
    // The composers' reports.
    void updata(const std::string& orderId, const std::string& goodsId) override;
    void updataBaskInfo(const std::string& orderId, const std::string& goodsId) override;

    void clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) override;
    void clickedButtonAtIndex(kit::ActionSheet& actionSheet, int buttonIndex) override;
    void loadMoreFooterBeginRefreshing(TamvoLoadMoreFooter& footer) override;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(kit::ScrollView& scrollView, bool willDecelerate) override;

  protected:
    OrderListModel& mutableModel() { return model_; }
    std::shared_ptr<TamvoOrderListViewController> listSelf();
    // Asks `request`'s page.
    void loadPage(const OrderListModel::Request& request);

    // Idiom hooks.
    virtual bool isTablet() const = 0;
    // Adds the top bar and answers the table's frame.
    virtual gfx::Rect buildTopBar() = 0;
    virtual void countAfterPage(int count) = 0;
    virtual void showComposer(const std::shared_ptr<kit::ViewController>& composer, bool comment) = 0;
    virtual void footerPulledAtLastPage() {}
    void goBack();
    // Reloads the cards and keeps the footer under the last one.
    void reloadRows();
    // Leaving the screen ends the list's spinners, never another screen's;
    // a payment or deletion under way goes on and tells its outcome.
    void stopSpinner() { loading_.disappearing(); }

  private:
    void alipaySucceeded(const base::Notification& notification);
    void ordersChanged(const base::Notification& notification);
    void pageLoaded(OrderListModel::Request request, const OrderListModel::Orders& orders);
    void pageFailed(OrderListModel::Request request, const net::Error* error);
    void buildNoNetworkView(const gfx::Rect& tableFrame);
    void reloadTapped(kit::Control& sender);
    void loginRenewed(const base::Notification& notification);
    void memberLeft();
    void paid(const nlohmann::json& reply);
    void confirmDelete();
    void deleteEnded();
    // The lines not yet marked with `key` of the order the button names.
    std::vector<base::json::Json> linesToOffer(kit::Control& sender, const char* key) const;
    // The lines in a sheet by `sender`, or `noneMessage` when there are none.
    void offerLines(const kit::Control& sender, const std::vector<base::json::Json>& lines, const char* title,
                    int tag, const char* noneMessage);
    void openComposer(std::size_t index, bool comment);

    OrderListModel model_;
    std::shared_ptr<kit::TableView> orderTable_;
    std::shared_ptr<TamvoLoadMoreFooter> footer_;
    std::shared_ptr<kit::ImageView> emptyImage_;
    std::shared_ptr<kit::View> noNetworkView_;
    TamvoReloadAsking reloading_;
    std::string orderId_;
    std::string orderTimeString_;
    std::vector<base::json::Json> evaluateArray_;
    std::vector<base::json::Json> baskArray_;
    TamvoLoadWait loading_;
    // One payment or deletion at a time.
    TamvoTapWait sending_;
};
