#pragma once
// What the goods detail needs of the contract-package buyer form: the user
// information of its "AddComboGoodsToForOrder" notification, handed on whole
// before the form shows. The form reads two keys:
//   kPoolIdKey      std::string, the number pool the buyer picks a number from;
//   kOrderArrayKey  TamvoOrderSettlement::OrderLines, the one line of the chosen
//                   variant, handed on to settlement unchanged.

#include "base/NotificationCenter.h"

class TamvoPackageForm {
  public:
    static constexpr const char* kNotification = "AddComboGoodsToForOrder";
    static constexpr const char* kPoolIdKey = "poolId";
    static constexpr const char* kOrderArrayKey = "orderArray";

    virtual ~TamvoPackageForm() = default;
    virtual void setGoodsItem(const base::UserInfo& goodsItem) = 0;
};
