/*
 * Implements the order settlement model. It copies the order's lines, drops lines another order
 * took, keeps the address choice, computes the totals, decides what a confirm does, and builds the
 * save request. Buyer-form values are held as std::any and are turned into field text by
 * settlementAnyText before they enter the request. The coupon is tied to a line by its goods id
 * (selectId_), which is why dropLines clears the coupon together with that line. saveForm reads
 * the lines, address, payment methods and coupon at the moment of the call.
 */
#include "checkout/OrderSettlementModel.h"

#include <algorithm>
#include <any>

#include "base/Json.h"
#include "gfx/Image.h"
#include "services/TamvoAddressItem.h"
#include "services/TamvoCouponItem.h"
#include "services/TamvoShopCartItem.h"
#include "ui/TamvoOrderSettlement.h"

namespace {

// A value the buyer form or the server handed over, as the text a form field sends.
std::string settlementAnyText(const std::any& value) {
    // Each pointer any_cast yields null unless the stored type matches exactly. So an int 3 gives
    // "3", while a stored float or unsigned falls through to the empty text.
    if (const auto* text = std::any_cast<std::string>(&value)) return *text;
    if (const auto* number = std::any_cast<int>(&value)) return std::to_string(*number);
    if (const auto* number = std::any_cast<long long>(&value)) return std::to_string(*number);
    if (const auto* real = std::any_cast<double>(&value)) return net::Params::formatReal(*real);
    if (const auto* json = std::any_cast<nlohmann::json>(&value)) {
        // Floating JSON numbers are formatted the same way as a stored double. Other JSON numbers
        // and strings go through toString. Null, bool, array and object give empty text.
        if (json->is_number_float()) return net::Params::formatReal(base::json::toDouble(*json));
        if (json->is_string() || json->is_number()) return base::json::toString(*json);
    }
    return {};
}

std::string settlementMethodId(const nlohmann::json& method) {
    // Wrapping the id lets a numeric id such as 7 and a string id such as "7" both come out as
    // "7".
    return settlementAnyText(std::any(base::json::valueOf(method, "id")));
}

}  // namespace

void OrderSettlementModel::setOrder(const Lines& lines, int orderType,
                                    const std::optional<base::UserInfo>& userform) {
    // An empty order keeps the previous one untouched. Lines are copied, so later changes to the
    // cart's items do not reach the settlement, and null entries are skipped.
    if (lines.empty()) return;
    lines_.clear();
    for (const auto& line : lines) {
        if (line) lines_.push_back(std::make_shared<TamvoShopCartItem>(*line));
    }
    orderType_ = orderType;
    userform_ = userform;
}

bool OrderSettlementModel::dropLines(const std::set<std::string>& cartIds) {
    const auto taken = [&](const std::shared_ptr<TamvoShopCartItem>& line) {
        // A line with an empty cart id (a device-cart line) never matches, so it is never dropped.
        return !line->cartid().empty() && cartIds.count(line->cartid());
    };
    // The coupon check runs before erasing, because afterwards the taken lines are gone.
    const bool couponTaken = std::any_of(lines_.begin(), lines_.end(), [&](const auto& line) {
        return taken(line) && line->goodsId() == selectId_;
    });
    // If nothing was removed, the coupon stays as it was and the caller learns nothing changed.
    if (std::erase_if(lines_, taken) == 0) return false;
    if (couponTaken) {
        coupon_.reset();
        selectId_.clear();
    }
    return true;
}

std::vector<std::string> OrderSettlementModel::paymentNames() const {
    std::vector<std::string> names;
    // A missing or non-array method list yields no names.
    if (!paymentMethods_ || !paymentMethods_->is_array()) return names;
    for (const auto& method : *paymentMethods_) names.push_back(base::json::stringValue(method, "name"));
    return names;
}

void OrderSettlementModel::setAddresses(Addresses addresses) {
    // A successful answer clears an earlier failure. address_ is reset so that an empty list makes
    // holdsNoAddress true.
    addressesFailed_ = false;
    addressesAnswered_ = true;
    addresses_ = std::move(addresses);
    address_.reset();
    for (const auto& address : addresses_) {
        // The first address already marked default is chosen as it is, without any other mark
        // being changed.
        if (address && address->isdefual()) {
            address_ = address;
            return;
        }
    }
    // With none marked, the first address is chosen and marked on the device. For example, with
    // [A, B] and neither marked, A is chosen and marked.
    if (!addresses_.empty() && addresses_.front()) {
        address_ = addresses_.front();
        address_->setIsdefual(true);
    }
}

void OrderSettlementModel::chooseAddress(const std::shared_ptr<TamvoAddressItem>& address) {
    if (!address) return;
    // Every mark is cleared first, so exactly one address ends up marked.
    for (const auto& other : addresses_) {
        if (other) other->setIsdefual(false);
    }
    address->setIsdefual(true);
    address_ = address;
}

bool OrderSettlementModel::offersCoupon(const TamvoShopCartItem& line) {
    return line.sign() == kAccessorySign;
}

int OrderSettlementModel::pieces() const {
    int pieces = 0;
    // For example, lines with quantities 2 and 1 give 3.
    for (const auto& line : lines_) pieces += line->goodsNum();
    return pieces;
}

double OrderSettlementModel::goodsSum() const {
    double sum = 0;
    for (const auto& line : lines_) sum += line->totalPrice();
    const double coupon = coupon_ ? coupon_->couponPrice() : 0;
    // For example, a sum of 100 with a coupon of 30 gives 70, while a coupon of 120 gives 0.
    return sum > coupon ? sum - coupon : 0;
}

double OrderSettlementModel::postage() const {
    // A pre-order, or an order with no address chosen, carries no postage.
    if (orderType_ == TamvoOrderSettlement::kPreOrder || !address_) return 0;
    return address_->postPrice();
}

double OrderSettlementModel::total() const {
    return goodsSum() + postage();
}

// The order of checks sets priority. A saved order is paid, and an unsettled save is resent,
// before the address or payment methods are looked at. For example, with no address and a failed
// address list, addressesUnknown wins even when the payment methods are also missing.
OrderSettlementModel::Confirm OrderSettlementModel::confirm() const {
    if (busy_) return Confirm::busy;
    if (!orderId_.empty()) return Confirm::payOrder;
    if (unsettledSave_) return Confirm::saveAgain;
    // The address box says its list could not be loaded; confirming says it first.
    if (!address_ && addressesFailed_) return Confirm::addressesUnknown;
    if (!paymentMethods_) return paymentsFailed_ ? Confirm::paymentMethodsUnknown : Confirm::noPaymentMethods;
    // An address without an opertionId cannot be sent as receiver.id, so it counts as no address.
    if (!address_ || address_->opertionId().empty()) return Confirm::noAddress;
    return Confirm::chooseMethod;
}

std::string OrderSettlementModel::formText(const std::string& key) const {
    // No buyer form, or a key it lacks, gives empty text.
    if (!userform_) return {};
    auto it = userform_->find(key);
    return it == userform_->end() ? std::string() : settlementAnyText(it->second);
}

net::Params OrderSettlementModel::saveForm(std::size_t methodIndex) const {
    net::Params form;
    auto addIfFilled = [&form](const std::string& key, const std::string& value) {
        if (!value.empty()) form.add(key, value);
    };
    // receiver.id is always sent, and is empty when no address is chosen.
    form.add("receiver.id", address_ ? address_->opertionId() : std::string());
    if (orderType_ == TamvoOrderSettlement::kCartOrder) {
        std::string cartItems;
        // A cart order joins the cart ids with commas, so ids 11 and 12 give "11,12". Any other
        // order kind sends only the first line's goods id.
        for (const auto& line : lines_) cartItems += (cartItems.empty() ? "" : ",") + line->cartid();
        addIfFilled("cartItems", cartItems);
    } else if (!lines_.empty()) {
        form.add("product.id", lines_.front()->goodsId());
    }
    std::string methodId;
    // An index past the end of the list, or a missing list, leaves paymentConfig.id out.
    if (paymentMethods_ && paymentMethods_->is_array() && methodIndex < paymentMethods_->size())
        methodId = settlementMethodId((*paymentMethods_)[methodIndex]);
    addIfFilled("paymentConfig.id", methodId);
    form.add("isSaveReceiver", false);
    if (coupon_) {
        addIfFilled("coupon.productCode", coupon_->productCode());
        addIfFilled("coupon.couponNum", coupon_->couponNum());
        addIfFilled("coupon.validCode", coupon_->validCode());
        // coupon.money is sent whenever a coupon is set, even when its price is 0.
        form.add("coupon.money", coupon_->couponPrice());
    }
    // Only a contract-package order carries the comboInfo fields.
    if (orderType_ != TamvoOrderSettlement::kContractPackage) return form;
    addIfFilled("comboInfo.name", formText("comboInfo.name"));
    // The contact name comes from the chosen address, not from the buyer form.
    addIfFilled("comboInfo.contactName", address_ ? address_->name() : std::string());
    for (const char* key :
         {"comboInfo.cardAddress", "comboInfo.cardDate", "comboInfo.birthday", "comboInfo.cardPhone"})
        addIfFilled(key, formText(key));
    // cardType and sex are sent even when empty, unlike the fields added only when filled.
    form.add("comboInfo.cardType", formText("comboInfo.cardType"));
    for (const char* key : {"comboInfo.email", "comboInfo.phone"}) addIfFilled(key, formText(key));
    // The form's comboInfo.phoneNo value is sent under the key comboInfo.phoneNo.id.
    addIfFilled("comboInfo.phoneNo.id", formText("comboInfo.phoneNo"));
    form.add("comboInfo.sex", formText("comboInfo.sex"));
    return form;
}

std::vector<std::string> OrderSettlementModel::pictures() const {
    std::vector<std::string> data;
    if (!userform_) return data;
    for (const char* key : {"comboInfo.cardImg", "comboInfo.backImg"}) {
        auto it = userform_->find(key);
        if (it == userform_->end()) continue;
        // Only a non-null value of exactly this image type is taken. The result therefore holds 0
        // to 2 pictures, the front before the back.
        if (const auto* image = std::any_cast<std::shared_ptr<const gfx::Image>>(&it->second);
            image && *image)
            data.push_back((*image)->jpegData(0.1));
    }
    return data;
}
