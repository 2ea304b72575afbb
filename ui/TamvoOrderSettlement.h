#pragma once
// What the roots need of the order settlement screen: after presenting it,
// they hand it the order of a "saveOrderView" notification.
//
// "saveOrderView" carries in its user information:
//   "orderArray"  TamvoOrderSettlement::OrderLines, the lines to settle;
//   "orderType"   int, 1 cart, 2 pre-order, 3 contract package;
//   "userform"    base::UserInfo, the buyer form of a contract package only.
//
// kPackagePaid is posted once a contract package's order is paid, from the
// balance or through the payment client; its kPaidNumberKey
// (nlohmann::json) is the pool number's id the buyer form sent as
// "comboInfo.phoneNo", so the form that holds that number can let it go.
//
// kCartLinesOrdered is posted once an order is known to have taken cart
// lines (its save answered, or found stored after no answer came): its
// kOrderedCartIdsKey (std::set<std::string>) names the cart lines, its
// kOrderIdKey (std::string) the order. A settlement that shows any of them
// and has no order of its own shows the rest of its lines.

#include <memory>
#include <optional>
#include <vector>

#include "base/NotificationCenter.h"

class TamvoShopCartItem;

class TamvoOrderSettlement {
  public:
    using OrderLines = std::vector<std::shared_ptr<TamvoShopCartItem>>;
    static constexpr int kCartOrder = 1;
    static constexpr int kPreOrder = 2;
    static constexpr int kContractPackage = 3;
    static constexpr const char* kPackagePaid = "comboOrderPaid";
    static constexpr const char* kPaidNumberKey = "phoneNo";
    static constexpr const char* kCartLinesOrdered = "cartLinesOrdered";
    static constexpr const char* kOrderedCartIdsKey = "cartIds";
    static constexpr const char* kOrderIdKey = "orderId";

    virtual ~TamvoOrderSettlement() = default;
    // Keeps the type, the form and a copy of the lines and lays the
    // settlement out for them; empty lines change nothing.
    virtual void refreshData(const OrderLines& lines, int productType,
                             const std::optional<base::UserInfo>& userform) = 0;
};
