/*
 * Builds coupon items from JSON entries. fromReply copies the fields every coupon list has.
 * fromCheckoutReply starts from it and adds the entry's validation code and the product code the
 * caller passes.
 */
#include "services/TamvoCouponItem.h"

#include "base/Json.h"

using namespace base::json;

std::shared_ptr<TamvoCouponItem> TamvoCouponItem::fromReply(const nlohmann::json& entry) {
    auto item = std::make_shared<TamvoCouponItem>();
    item->setCouponNum(stringValue(entry, "couponnum"));
    // The server keys differ from the setters' names ("couponsid", "money", "enddate"), so a
    // renamed key must change here.
    item->setCouponId(stringValue(entry, "couponsid"));
    item->setCouponName(stringValue(entry, "name"));
    item->setCouponPrice(doubleValue(entry, "money"));
    item->setCouponStatue(intValue(entry, "status"));
    item->setCouponTime(stringValue(entry, "enddate"));
    return item;
}

std::shared_ptr<TamvoCouponItem> TamvoCouponItem::fromCheckoutReply(const nlohmann::json& entry,
                                                                    const std::string& productCode) {
    auto item = fromReply(entry);
    item->setValidCode(stringValue(entry, "validcode"));
    item->setProductCode(productCode);
    return item;
}
