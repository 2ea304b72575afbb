#pragma once
// The order being settled, without views: its lines and kind, the payment
// methods, the buyer's addresses and the chosen one, the coupon, the totals,
// what confirming may do, the save request of each order kind, and where
// saving and paying stand.
//
// Once an order is saved it is paid, never saved again: a second confirm
// pays the saved order (after a failed hand-off, say). A save whose answer
// did not come may have been stored: until an answer settles it, a confirm
// sends that same save again (the manager looks it up first), and the
// address and coupon it carried stay as they are.

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "net/Params.h"

class TamvoAddressItem;
class TamvoCouponItem;
class TamvoShopCartItem;

class OrderSettlementModel {
  public:
    using Lines = std::vector<std::shared_ptr<TamvoShopCartItem>>;
    using Addresses = std::vector<std::shared_ptr<TamvoAddressItem>>;

    static constexpr const char* kAccessorySign = "accessories";

    // Copies the lines; empty lines change nothing.
    void setOrder(const Lines& lines, int orderType, const std::optional<base::UserInfo>& userform);
    // Another order took the cart lines `cartIds`: they go (a coupon on one
    // of them too). True when any went.
    bool dropLines(const std::set<std::string>& cartIds);
    const Lines& lines() const { return lines_; }
    int orderType() const { return orderType_; }
    const std::optional<base::UserInfo>& userform() const { return userform_; }

    void setPaymentMethods(const nlohmann::json& methods) {
        paymentMethods_ = methods;
        paymentsFailed_ = false;
    }
    // The methods could not be fetched: with none known before, confirming says so.
    void paymentMethodsFailed() { paymentsFailed_ = !paymentMethods_; }
    const std::optional<nlohmann::json>& paymentMethods() const { return paymentMethods_; }
    // The names of the methods, in list order.
    std::vector<std::string> paymentNames() const;

    // Keeps the list and chooses the first marked address, else marks the first.
    void setAddresses(Addresses addresses);
    // The list could not be fetched: with no address known before, the form
    // says so and offers to load again, and confirming says so too.
    void addressesFailed() { addressesFailed_ = !address_; }
    bool addressesUnknown() const { return addressesFailed_; }
    // The server answered that the buyer has no address yet (none chosen since).
    bool holdsNoAddress() const { return addressesAnswered_ && !address_; }
    const Addresses& addresses() const { return addresses_; }
    const std::shared_ptr<TamvoAddressItem>& address() const { return address_; }
    // Marks `address` alone (on the device only) and chooses it.
    void chooseAddress(const std::shared_ptr<TamvoAddressItem>& address);

    void setCouponLine(std::string goodsId) { selectId_ = std::move(goodsId); }
    const std::string& couponLine() const { return selectId_; }
    void setCoupon(std::shared_ptr<TamvoCouponItem> coupon) { coupon_ = std::move(coupon); }
    const std::shared_ptr<TamvoCouponItem>& coupon() const { return coupon_; }
    static bool offersCoupon(const TamvoShopCartItem& line);

    // The pieces of goods ordered: every line's quantity, so two phones on
    // one line are two (what 数量 and "N件商品" show).
    int pieces() const;
    // The goods after the coupon (never below 0), then the postage, which a pre-order does not carry.
    double goodsSum() const;
    double postage() const;
    double total() const;

    enum class Confirm {
        busy,
        paymentMethodsUnknown,
        noPaymentMethods,
        addressesUnknown,
        noAddress,
        payOrder,
        saveAgain,
        chooseMethod
    };
    Confirm confirm() const;

    // The save request for the method at `methodIndex` of the list.
    net::Params saveForm(std::size_t methodIndex) const;
    // The ID card's front and back of a package order, as JPEG at quality 0.1.
    std::vector<std::string> pictures() const;

    // Where saving and paying stand.
    bool isBusy() const { return busy_; }
    void setBusy(bool busy) { busy_ = busy; }
    const std::string& orderId() const { return orderId_; }
    void orderSaved(std::string orderId) {
        orderId_ = std::move(orderId);
        unsettledSave_.reset();
    }
    // The save `form` got no answer in time; none: it was answered, or not sent.
    void saveUnsettled(std::optional<net::Params> form) { unsettledSave_ = std::move(form); }
    const std::optional<net::Params>& unsettledSave() const { return unsettledSave_; }
    // Whether the address and coupon may no longer change: while saving or
    // paying, and while a save that carried them may have been stored.
    bool choicesFixed() const { return busy_ || unsettledSave_.has_value(); }

  private:
    std::string formText(const std::string& key) const;

    Lines lines_;
    int orderType_ = 0;
    std::optional<base::UserInfo> userform_;
    std::optional<nlohmann::json> paymentMethods_;
    Addresses addresses_;
    std::shared_ptr<TamvoAddressItem> address_;
    std::shared_ptr<TamvoCouponItem> coupon_;
    std::string selectId_;
    std::string orderId_;
    std::optional<net::Params> unsettledSave_;
    bool busy_ = false;
    bool addressesFailed_ = false;
    bool addressesAnswered_ = false;
    bool paymentsFailed_ = false;
};
