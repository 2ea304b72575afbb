#pragma once
// The coupon picker over the settlement screen: the buyer's usable coupons
// for one goods, one a row; a chosen coupon is posted as the object of
// "selectCoupon" and the picker goes. While the coupons are asked, the
// settlement shows the wait and stays live (nothing covers its bar); the
// picker lays itself over it once they came. An empty list shows nothing
// but "没有可用的消费卷"; a request that fails says why (the wait, or the
// manager for a refusal) and shows nothing either. A tap beside the list
// closes it. The idioms differ only in where the list sits: the phone's
// along the screen, the tablet's by the coupon control of the line it was
// opened from.

#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "kit/TableView.h"
#include "net/Params.h"
#include "ui/TamvoTapWait.h"

class TamvoCouponItem;
namespace net {
struct Request;
struct Error;
}  // namespace net

class TamvoCouponPicker : public kit::View, public kit::TableViewDataSource, public kit::TableViewDelegate {
  public:
    static constexpr const char* kNoCouponMessage = "没有可用的消费卷";
    static constexpr double kListTop = 250;
    static constexpr double kListWidth = 305;
    // The tablet's list: its height, and its room from the control that opened it and the screen's edges.
    static constexpr double kTabletListHeight = 250;
    static constexpr double kListGap = 4;
    static constexpr double kListMargin = 10;

    // The control the list was opened from, in the picker's coordinates:
    // the tablet's list stands by it. Set before build().
    void setOpener(const gfx::Rect& opener) { opener_ = opener; }
    // Builds the dimming layer and the list; call once, after make_shared.
    void build();
    // Asks for the coupons ("productId", "status" = 2) with the wait over
    // `screen`, and lays itself over it once they came.
    void refreshView(const net::Params& params, kit::View& screen);
    bool isAsking() const { return asking_.isWaiting(); }
    const std::vector<std::shared_ptr<TamvoCouponItem>>& coupons() const { return coupons_; }
    kit::TableView& listTable() const { return *table_; }

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void touchesEnded(const kit::TouchSet& touches, const kit::Event& event) override;

  protected:
    using kit::View::View;
    virtual gfx::Rect listFrame() const = 0;
    const std::optional<gfx::Rect>& opener() const { return opener_; }

  private:
    void couponsLoaded(const net::Request* request, const nlohmann::json& reply);
    void close();

    std::shared_ptr<kit::TableView> table_;
    std::optional<gfx::Rect> opener_;
    std::vector<std::shared_ptr<TamvoCouponItem>> coupons_;
    std::weak_ptr<kit::View> screen_;
    TamvoTapWait asking_;
};

class TamvoPayView : public TamvoCouponPicker {
  public:
    explicit TamvoPayView(const gfx::Rect& frame) : TamvoCouponPicker(frame) {}

  protected:
    gfx::Rect listFrame() const override;
};

class TamvoPayIpadView : public TamvoCouponPicker {
  public:
    explicit TamvoPayIpadView(const gfx::Rect& frame) : TamvoCouponPicker(frame) {}

  protected:
    gfx::Rect listFrame() const override;
};
