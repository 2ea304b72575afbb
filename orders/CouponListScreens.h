#pragma once
// The member's coupons of every state, asked once when the view loads
// behind a spinner that lets touches through: the phone list "我的消费卷"
// one coupon a row (TamvoMyCouponViewController), the tablet list
// "我的消费券" two a row (TamvoCouponViewController). Rows only show; a tap
// does nothing. The empty picture lies under the clear table and shows
// while there is no row; a list that could not reach the server shows the
// no-network picture with 重新加载 instead, and "userLogin" asks again.

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "base/NotificationCenter.h"
#include "kit/TableView.h"
#include "kit/TableViewCell.h"
#include "kit/ViewController.h"
#include "ui/TamvoLoadWait.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoiPadNavView.h"

namespace kit {
class ImageView;
class Label;
}  // namespace kit
namespace net {
struct Error;
}
class TamvoCouponItem;
class TamvoNoNetworkView;

namespace coupon_rows {
// Tablet rows: two coupons a row, the last one alone when the count is odd.
inline int rowCount(std::size_t coupons) {
    return int((coupons + 1) / 2);
}
struct Halves {
    std::size_t left;
    std::optional<std::size_t> right;
};
inline Halves halves(int row, std::size_t coupons) {
    const auto left = std::size_t(row) * 2;
    return {left, left + 1 < coupons ? std::optional<std::size_t>(left + 1) : std::nullopt};
}
}  // namespace coupon_rows

// A tablet row: two coupon halves (firstView, secondView), each filled as the phone's coupon row.
class CouponCell_ipad : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "couponCell";
    static constexpr double kRowHeight = 100;

    struct Half {
        std::shared_ptr<kit::View> view;
        std::shared_ptr<kit::ImageView> backImage;
        std::shared_ptr<kit::Label> couponNumLable, couponCategory, statueLable, timeLable, priceLable;
    };

    CouponCell_ipad();
    const Half& firstView() const { return first_; }
    const Half& secondView() const { return second_; }
    // The right half hides without a second coupon.
    void fill(const TamvoCouponItem& left, const TamvoCouponItem* right);

  private:
    Half first_, second_;
};

class CouponListScreen : public kit::ViewController,
                         public kit::TableViewDataSource,
                         public kit::TableViewDelegate {
  public:
    using Coupons = std::vector<std::shared_ptr<TamvoCouponItem>>;

    const Coupons& coupons() const { return dataArray_; }
    kit::TableView& couponTable() const { return *table_; }
    kit::ImageView& emptyImage() const { return *backImageView_; }
    TamvoNoNetworkView& noNetworkView() const { return *noNetworkView_; }
    ~CouponListScreen() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Left before the coupons came (a pushed screen, another pane): the spinner goes with it.
    void viewDidDisappear(bool animated) override;
    void loadFunctionView();
    void loadCoupons();
    bool isLoading() const { return loading_.isWaiting(); }

  protected:
    virtual bool isTablet() const = 0;
    // Adds the top bar and answers the table's frame.
    virtual gfx::Rect buildTopBar() = 0;
    void goBack();

  private:
    void couponsLoaded(const Coupons& coupons);
    void couponsFailed(const net::Error* error);
    void loginRenewed(const base::Notification& notification);
    void memberLeft();

    std::shared_ptr<kit::TableView> table_;
    std::shared_ptr<kit::ImageView> backImageView_;
    std::shared_ptr<TamvoNoNetworkView> noNetworkView_;
    Coupons dataArray_;
    TamvoLoadWait loading_;
};

class TamvoMyCouponViewController : public CouponListScreen, public NavgationDelegate {
  public:
    static constexpr const char* kTitle = "我的消费卷";

    void navBackClick(kit::Button& sender) override { goBack(); }

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  protected:
    bool isTablet() const override { return false; }
    gfx::Rect buildTopBar() override;
};

class TamvoCouponViewController : public CouponListScreen, public iPadNavDelegate {
  public:
    static constexpr const char* kTitle = "我的消费券";

    void backClick(kit::Button& sender) override { goBack(); }

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  protected:
    bool isTablet() const override { return true; }
    gfx::Rect buildTopBar() override;
};
