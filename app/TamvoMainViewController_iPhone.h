#pragma once
// The phone root: a tab bar controller over the five tab screens, each the
// root of a navigation controller with a hidden bar. Shows the launch guide
// until it has been finished, and answers the requests other screens post:
// "pushToLogin", "saveOrderView", "AddNewItemToShopCartSuc" and
// TamvoOrdersOpener::kShowUnpaidOrders.

#include "app/TamvoRootModals.h"
#include "kit/TabBarController.h"

namespace base {
struct Notification;
}

class TamvoMainViewController_iPhone : public kit::TabBarController {
  public:
    static constexpr const char* kBackgroundImage = "VYRK_iPhone4_4S_Greytexture_bg.png";
    static constexpr gfx::EdgeInsets kImageInsets{2, 0, -2, 0};

    TamvoMainViewController_iPhone();
    ~TamvoMainViewController_iPhone() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void initMainView();
    void initNotifi();
    void showGuideWindow();

    void addNewItemToShopCart(const base::Notification& notification);
    void pushLoginView(const base::Notification& notification);
    void pushOrderView(const base::Notification& notification);
    // What was presented over the tabs goes, 更多 shows the unpaid orders.
    void showUnpaidOrders(const base::Notification& notification);

  private:
    TamvoRootModals modals_;
};
