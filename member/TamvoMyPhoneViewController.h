#pragma once
// The member hub 我的话机: six rows to the member's profile, orders,
// delivery addresses, nearby stores, coupons and favourite goods; the
// orders row carries the count of orders waiting for the member. The phone
// pushes it from the more page (logged in only); on the tablet it is the
// first pane of the more page, shown in any login state; its rows open
// logged out too, but for the profile, which asks for a login first.
//
// A count that could not reach the server is said where its badge stands
// (the small no-network mark with its 重新加载), never read as no orders;
// the rows stay where they are and open their screens. 重新加载, the hub
// showing again, the server answering any request or a renewed login asks
// again.
//
// Observes "orderNumChange", "addOrderNum", "userLogin" and "userLogout":
// a member's count goes with the member, on both devices.

#include <array>
#include <memory>
#include <string>

#include "base/NotificationCenter.h"
#include "kit/TableView.h"
#include "kit/ViewController.h"
#include "member/TamvoOrderCount.h"

class TamvoNoNetworkMark;

class TamvoMyPhoneViewController : public kit::ViewController,
                                   public kit::TableViewDataSource,
                                   public kit::TableViewDelegate {
  public:
    static constexpr const char* kTitle = "我的话机";
    static constexpr int kRowCount = 6;
    static constexpr int kProfileRow = 0;
    static constexpr int kOrdersRow = 1;
    static constexpr const char* kLoginFirst = "请登录";
    static constexpr double kRowHeight = 57;

    static const std::array<const char*, kRowCount>& titles();
    static const std::array<const char*, kRowCount>& icons();

    ~TamvoMyPhoneViewController() override;

    kit::TableView& moreTableView() const { return *moreTableView_; }
    int readNum() const { return readNum_; }
    // On the orders row while the count could not be reached; null otherwise.
    TamvoNoNetworkMark* countMark() const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void updateLoginView(const base::Notification& notification);
    void loadOrderData();

    int numberOfRowsInSection(kit::TableView&, int) override { return kRowCount; }
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    // The screen of row `row`, pushed as a tap on the row pushes it.
    std::shared_ptr<kit::ViewController> openRow(int row, bool animated);
    // 商品订单 pushed without animation, on its list of `kind` (TamvoOrderKindsScreen).
    void openOrders(int kind);

  protected:
    void makeTable(const gfx::Rect& frame);
    // The count on the orders row, or the cell's "no badge" for the others.
    int badgeCount(int row) const;
    // The screen a row opens on this idiom.
    virtual const char* rowScreen(int row) const = 0;
    // After a row was filled: on the orders row whose count could not be
    // reached, the mark where the badge (at `badgeFrame`) stands; on any
    // other row, no mark.
    void markUnreachedCount(kit::TableViewCell& cell, int row, const gfx::Rect& badgeFrame);

    std::shared_ptr<kit::TableView> moreTableView_;

  private:
    void countShown(int count);
    void countUnreached();

    int readNum_ = 0;
    bool countUnreached_ = false;
    std::shared_ptr<TamvoNoNetworkMark> countMark_;
    TamvoOrderCount orderCount_;
};
