#pragma once
// The phone home page: a top bar with the daily sign-in (left), the keyword
// search and the hotline (right), the banner carousel as the header of a
// table of recommendation pictures, one a section. A banner pushes its
// activity or promotion screen, a recommendation the goods detail. Logged
// out, the sign-in asks to log in and posts "pushToLogin"; the hotline asks
// before it dials. The search button fades the top bar out over the search
// bar beneath it; the bar comes back when the search ends.

#include <memory>

#include "catalogue/TamvoHomeVC.h"
#include "kit/AlertView.h"
#include "kit/SearchBar.h"
#include "kit/SearchDisplayController.h"
#include "kit/TableView.h"
#include "services/TamvoDailySignIn.h"
#include "services/TamvoHotline.h"
#include "ui/TamvoNavgationView.h"

class TamvoSearchDisplayDelegate_iPhone;

class TamvoHomeVC_iPhone : public TamvoHomeVC,
                           public kit::TableViewDataSource,
                           public kit::TableViewDelegate,
                           public kit::AlertViewDelegate,
                           public NavgationDelegate {
  public:
    static constexpr double kCarouselHeight = 150;
    static constexpr double kTopInset = 8;
    static constexpr int kHotlineAlertTag = TamvoHotline::kAlertTag;
    static constexpr int kSignAlertTag = TamvoDailySignIn::kSignAlertTag;
    static constexpr const char* kTitle = "首页";
    static constexpr const char* kPageName = "iPhone首页";
    static constexpr const char* kSignButtonTitle = "签到";
    static constexpr const char* kHotlineButtonTitle = "热线";
    static constexpr const char* kSignLoginQuestion = TamvoDailySignIn::kSignLoginQuestion;
    static constexpr const char* kAlreadySignedText = TamvoDailySignIn::kAlreadySignedText;
    static constexpr const char* kBannerPlaceholder = "VYRK_iPhone_Focuspic_empty.png";
    static constexpr const char* kSearchButtonPicture = "VYRK_iPhone_Topbar_search_n.png";
    static constexpr const char* kSearchButtonPressedPicture = "VYRK_iPhone_Topbar_search_p.png";
    static constexpr double kSearchButtonSide = 30;
    static constexpr double kSearchFadeDuration = 0.25;

    TamvoHomeVC_iPhone();

    const std::shared_ptr<TamvoNavgationView>& navBarView() const { return navBarView_; }
    // The top bar comes back over the search bar, which then hides under it.
    void coverSearchBar();
    const std::shared_ptr<kit::TableView>& recommendTableView() const { return recommendTableView_; }
    kit::Button& searchButton() const { return *searchButton_; }
    const std::shared_ptr<kit::SearchDisplayController>& searchDisplayController() const {
        return searchDisplayController_;
    }

    void loadView() override;
    void viewDidLoad() override;
    const TamvoDailySignIn& dailySignIn() const { return dailySignIn_; }

    // The sign-in (left) and hotline (right) buttons of the top bar.
    void navBackClick(kit::Button& sender) override { signInEveryday(); }
    void navOkClick(kit::Button& sender) override { callToServerTel(); }
    void searchButtonTapped(kit::Control& sender);
    void signInEveryday();
    void callToServerTel();
    void clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) override;

    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override { return 1; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  protected:
    const char* pageName() const override { return kPageName; }
    std::string goodsDetailClass() const override { return "TamvoGoodsVC_iPhone"; }
    std::string activityClass() const override { return "TamvoHDVC_iPhone"; }
    std::string promotionClass() const override { return "TamvoCXVC_iPhone"; }
    void openScreen(const std::shared_ptr<kit::ViewController>& screen) override;
    void feedDidChange() override;
    const char* bannerPlaceholder() const override { return kBannerPlaceholder; }

  private:
    std::shared_ptr<TamvoNavgationView> navBarView_;
    std::shared_ptr<kit::Button> searchButton_;
    std::shared_ptr<kit::SearchBar> searchBar_;
    std::shared_ptr<kit::SearchDisplayController> searchDisplayController_;
    std::shared_ptr<TamvoSearchDisplayDelegate_iPhone> searchDisplayDelegate_;
    std::shared_ptr<kit::TableView> recommendTableView_;
    TamvoDailySignIn dailySignIn_;
};
