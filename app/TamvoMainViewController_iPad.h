#pragma once
// The tablet root: a tab bar along the bottom, the selected tab's screen in
// the container above it, and the daily sign-in button beside the tabs.
// The five tab screens are its children, switched without animation; a
// goods put into the cart flips to the cart screen. Answers "pushToLogin",
// "saveOrderView", "AddNewItemToShopCartSuc", "ProductSearchAction" and
// TamvoOrdersOpener::kShowUnpaidOrders.

#include <memory>

#include "app/TamvoRootModals.h"
#include "kit/AlertView.h"
#include "kit/SearchBar.h"
#include "kit/SearchDisplayController.h"
#include "kit/TabBar.h"
#include "kit/ViewController.h"
#include "services/TamvoDailySignIn.h"

namespace base {
struct Notification;
}
namespace kit {
class Button;
class Control;
}  // namespace kit

class TamvoSearchDisplayDelegate_iPad;

class TamvoMainViewController_iPad : public kit::ViewController,
                                     public kit::TabBarDelegate,
                                     public kit::AlertViewDelegate {
  public:
    static constexpr gfx::EdgeInsets kImageInsets{12, 0, -13, 0};
    static constexpr double kTabBarHeight = 64;
    static constexpr double kSignButtonWidth = 120;
    static constexpr double kCartFlipDuration = 0.5;
    static constexpr int kSignAlertTag = TamvoDailySignIn::kSignAlertTag;
    static constexpr double kSearchBarWidth = 260;
    static constexpr const char* kSearchPlaceholder = "搜索商品";
    static constexpr const char* kSignButtonTitle = "每日签到";
    static constexpr const char* kAlreadySignedText = TamvoDailySignIn::kAlreadySignedText;
    static constexpr const char* kSignLoginQuestion = TamvoDailySignIn::kSignLoginQuestion;

    TamvoMainViewController_iPad();
    ~TamvoMainViewController_iPad() override;

    const std::shared_ptr<kit::TabBar>& mainTabBar() const { return mainTabBar_; }
    const std::shared_ptr<kit::View>& containerView() const { return containerView_; }
    kit::Button* signButton() const { return signButton_.get(); }
    int selectedIndex() const { return selectedIndex_; }
    // The one goods search of every tab, top right over the tabs' screens.
    const std::shared_ptr<kit::SearchBar>& searchBar() const { return searchBar_; }
    const std::shared_ptr<TamvoSearchDisplayDelegate_iPad>& searchDisplayDelegate() const {
        return searchDisplayDelegate_;
    }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(kit::InterfaceOrientation) const override { return true; }

    void initMainView();
    void initNotifi();

    void didSelectItem(kit::TabBar& bar, kit::TabBarItem& item) override;
    void addNewItemToShopCart(const base::Notification& notification);
    void pushLoginView(const base::Notification& notification);
    void pushOrderView(const base::Notification& notification);
    void ProductSearchAction(const base::Notification& notification);
    // What was presented over the tabs goes, 更多 shows the unpaid orders.
    void showUnpaidOrders(const base::Notification& notification);
    void signEveryDayTapped(kit::Control& sender);
    void clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) override;

  private:
    std::shared_ptr<kit::ViewController> child(int index) const;
    // Puts tab `index` in place of the shown one; the index and title follow
    // once the transition has run.
    void switchTo(int index, double duration, unsigned options);
    void showSignWindow();

    std::shared_ptr<kit::TabBar> mainTabBar_;
    std::shared_ptr<kit::View> containerView_;
    TamvoDailySignIn dailySignIn_;
    std::shared_ptr<kit::Button> signButton_;
    std::shared_ptr<kit::SearchBar> searchBar_;
    std::shared_ptr<kit::SearchDisplayController> searchDisplayController_;
    std::shared_ptr<TamvoSearchDisplayDelegate_iPad> searchDisplayDelegate_;
    int selectedIndex_ = 0;
    TamvoRootModals modals_;
};
