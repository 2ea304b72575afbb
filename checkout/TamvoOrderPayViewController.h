#pragma once
// Order settlement, both idioms: the lines of a cart order, a pre-order or a
// contract package, the delivery address, one coupon on an accessory line,
// and the totals; confirming asks for the payment method, saves the order
// in the request of its kind and pays it, from the balance ("支付成功") or
// through the payment client. Presented by the roots on "saveOrderView".
//
// Saving and paying wait over the screen (TamvoTapWait) while the bar's
// 返回 and the rest of the window stay live; further confirms, address and
// coupon taps send nothing meanwhile. A saved order is paid again, never
// saved again. A save or payment that got no answer is said to be not known
// yet, and the manager looks it up once the server answers (the order among
// the unpaid ones, its paid state): found, the screen goes on as after the
// answer; 确定 meanwhile sends the same save or payment, looked up first, so
// no second order is stored. The screen closes once the application becomes
// active with a saved order (back from the payment client), after
// "支付成功", on a payment or pre-order the server refused; one that could not
// reach the server stays, its saved order paid by 确定.
// Addresses or payment methods that could not be fetched are said so, never
// taken for none: the address box offers 重新加载, confirming names what is
// missing, and "userLogin" (a renewed login) asks for both again. A buyer
// the server knows no address for is told so, with the way to add one; the
// list is asked again when the screen shows again after she went to add it,
// and whenever the book changed (an address save found made after its
// answer did not come, TamvoShopCartManager::kAddressBookChanged) while the
// box shows no address.
// Once another order took cart lines it shows (TamvoOrderSettlement::
// kCartLinesOrdered: she left a settlement whose save was then found
// stored, and came back to settle again), they go and the rest stays to be
// settled; with none left it closes (what was found is told apart).
// Observes "selectCoupon", "alipaysuccess" (posts "addOrderNum"), "userLogin",
// the address book's change, kCartLinesOrdered and the application's
// becoming active while it lives. A contract package paid
// either way posts TamvoOrderSettlement::kPackagePaid.

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "base/NotificationCenter.h"
#include "checkout/OrderSettlementModel.h"
#include "kit/ActionSheet.h"
#include "kit/AlertView.h"
#include "kit/ViewController.h"
#include "ui/TamvoLoadWait.h"
#include "ui/TamvoOrderSettlement.h"
#include "ui/TamvoReloadAsking.h"
#include "ui/TamvoTapWait.h"

namespace net {
struct Request;
struct Error;
}  // namespace net
namespace kit {
class Button;
}
class TamvoAddressItem;
class TamvoCouponPicker;
class TamvoCustomOrderButton;

class TamvoOrderPayViewController : public kit::ViewController,
                                    public TamvoOrderSettlement,
                                    public kit::AlertViewDelegate,
                                    public kit::ActionSheetDelegate {
  public:
    static constexpr const char* kTitle = "订单结算";
    static constexpr const char* kNoPaymentMessage = "无可用付款方式";
    static constexpr double kNoPaymentSeconds = 1.8;
    static constexpr const char* kNoAddressMessage = "请选择收货地址";
    static constexpr const char* kAddressesUnknownMessage = "收货地址未能加载，请检查网络后重新加载";
    static constexpr const char* kAddressesUnknownText = "收货地址未能加载";
    static constexpr const char* kPaymentsUnknownMessage = "付款方式未能加载，请稍后重试";
    static constexpr const char* kReloadTitle = "重新加载";
    static constexpr const char* kSheetTitle = "选择付款方式";
    static constexpr int kPaidAlertTag = 126;
    static constexpr const char* kSaveDeed = "提交订单";
    static constexpr const char* kPayDeed = "支付订单";
    static constexpr const char* kAddressesLoadingText = "正在加载收货地址…";
    static constexpr const char* kAddressesLoadingMessage = "收货地址正在加载，请稍候再支付";
    static constexpr const char* kNoAddressYetMessage = "您还没有收货地址，请先添加收货地址";

    ~TamvoOrderPayViewController() override;

    const OrderSettlementModel& model() const { return model_; }
    const std::shared_ptr<TamvoCouponPicker>& couponPicker() const { return picker_; }
    // 重新加载 in the address box: shown while the addresses could not be fetched.
    kit::Button& addressReloadButton() const { return *addressReload_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Whether a save or payment is under way (its spinner over the screen).
    bool isPaying() const { return paying_.isWaiting(); }

    // TamvoOrderSettlement
    void refreshData(const OrderLines& lines, int productType,
                     const std::optional<base::UserInfo>& userform) override;

    void loadAddressList();
    void loadPaymentMethods();
    // The confirm checks, then the payment-method sheet (or paying the saved order).
    void confirm();
    void payOffOrder(const std::string& orderId);
    void addCouponClick(TamvoCustomOrderButton& sender);
    void updataView(const base::Notification& notification);
    void becomeActive(const base::Notification& notification);
    void loadPrepayCartList(const base::Notification& notification);
    void linesOrdered(const base::Notification& notification);
    void close(bool animated);

    void clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) override;
    void clickedButtonAtIndex(kit::ActionSheet& actionSheet, int buttonIndex) override;

  protected:
    // The idiom's layout, built on the first load.
    virtual void loadFunctionView() = 0;
    // Lines, address and totals as the model now holds them.
    virtual void showOrder() = 0;
    virtual std::shared_ptr<TamvoCouponPicker> makeCouponPicker(const gfx::Rect& frame) const = 0;
    // The control that confirms, for the ways to pay to stand by; none: over the screen.
    virtual const kit::View* confirmControl() const { return nullptr; }
    // The address box's 重新加载 at `frame`, hidden; showAddressReload() shows it when it applies.
    std::shared_ptr<kit::Button> makeAddressReload(const gfx::Rect& frame);
    void showAddressReload();
    // A text of the model's numbers, as the labels show them.
    static std::string money(const char* format, double value);
    // While the addresses are asked with none known, the box says so.
    bool addressesLoading() const { return addressWait_.isWaiting() && !model_.address(); }

    OrderSettlementModel model_;

  private:
    void paymentListLoaded(const net::Request* request, const nlohmann::json& list);
    void addressesLoaded(const net::Request* request,
                         const std::vector<std::shared_ptr<TamvoAddressItem>>& list);
    void addressesFailed(const net::Request* request, const net::Error* error);
    void sendSave(const net::Params& form);
    void saved(const net::Request* request, const std::string& orderId);
    void saveFailed(const net::Params& form, const net::Request* request, const net::Error* error);
    // The save was not sent: what it needed to read first got no answer.
    void saveNotSent();
    void payAnswered(const net::Request* request, const nlohmann::json& reply);
    void payFailed(const net::Request* request, const net::Error* error);
    // Another member, or none: the lines, address and coupon chosen were the last member's.
    void memberLeft();
    void loginRenewed(const base::Notification& notification);
    void addressBookChanged(const base::Notification& notification);
    // The box shows no address (none yet, or they could not be loaded) and may still take one.
    bool showsNoAddress() const;
    // Starts the wait of a save or payment; false while one is under way.
    bool startBusy();
    // A paid contract package tells the buyer form that holds its number.
    void packagePaid();

    std::shared_ptr<TamvoCouponPicker> picker_;
    std::shared_ptr<kit::Button> addressReload_;
    TamvoReloadAsking addressReloading_;
    TamvoTapWait paying_;
    TamvoLoadWait addressWait_;
    // The book changed while its list was asked: asked again unless that list shows an address.
    bool askAddressesAgain_ = false;
};
