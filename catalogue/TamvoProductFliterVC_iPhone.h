#pragma once
// The phone category list: a category's goods, and from the filter panel's
// "ProductFliterAction" the goods matching its attributes and brand. A
// filter of the category alone (the panel cleared) returns to the category.

#include "catalogue/TamvoProductFliterVC.h"

class TamvoProductFliterVC_iPhone : public TamvoProductFliterVC {
  public:
    static constexpr const char* kFilterNotification = "ProductFliterAction";

    // Filter mode with the notification's parameters (text values), or
    // without one the filter already held.
    void getProductItemDataWithParam(const base::Notification* notification);

  protected:
    void initNotifi() override;

  private:
    void filterNotified(const base::Notification& notification);
};
