#pragma once
// The tablet home page: the banner carousel above a table of
// recommendation tiles, two a row. Whatever it opens (activity, promotion,
// goods detail) goes into a right pane beneath the table, which slides left
// to uncover it, keeping a strip of itself in view; both take the page's
// present size whenever it is laid out. "HomeBackBtnTapped"
// from a page in the pane slides the table back and empties the pane. The
// page keeps the table in step with the pane's stack: however the stack
// comes back to its empty first screen (a back button that pops, a screen
// that took another's place), the table slides back and takes taps again.

#include <functional>
#include <memory>

#include "catalogue/TamvoHomeVC.h"
#include "catalogue/TamvoRecommendTableViewDelegate_iPad.h"
#include "kit/NavigationController.h"
#include "kit/TableView.h"

namespace base {
struct Notification;
}

class TamvoHomeVC_iPad : public TamvoHomeVC,
                         public TamvoRecommendTableViewTapped,
                         public kit::NavigationControllerDelegate {
  public:
    static constexpr const char* kTitle = "首页";
    static constexpr const char* kPageName = "iPad首页";
    static constexpr double kCarouselHeight = 300;
    static constexpr double kCarouselInset = 50;
    // The part of the table that stays in view while the right pane shows.
    static constexpr double kTableStrip = 260;
    static constexpr double kSlideDuration = 0.5;
    static constexpr double kShadowOpacity = 0.6;
    static constexpr double kShadowOffset = 5;
    static constexpr double kNoFeedSide = 160;
    static constexpr const char* kBannerPlaceholder = "VYRK_iPadHD_Focuspic_empty.png";

    TamvoHomeVC_iPad();
    ~TamvoHomeVC_iPad() override;

    const std::shared_ptr<kit::TableView>& recommendTableView() const { return recommendTableView_; }
    const std::shared_ptr<kit::View>& headContainerView() const { return headContainerView_; }
    const std::shared_ptr<kit::NavigationController>& rightViewController() const {
        return rightViewController_;
    }
    const std::shared_ptr<TamvoRecommendTableViewDelegate_iPad>& recommendTableViewDelegate() const {
        return recommendTableViewDelegate_;
    }
    // Whether the table has slid aside for the right pane.
    bool isPaneShown() const { return paneShown_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    void RecommendTableViewTappedAt(const TamvoTilePath& path) override;
    // Slides the table aside, if it is not yet, and gives the right pane's
    // navigation, on which what the page opens is pushed.
    kit::NavigationController& uncoverPane();
    void showGoodsDetailView(std::function<void()> block);
    void hideGoodsDetailView(std::function<void()> block);
    void homeBackBtnTapped(const base::Notification& notification);
    // The pane's stack about to show its first screen: the pane closes.
    void willShowViewController(kit::NavigationController& navigation, kit::ViewController& controller,
                                bool animated) override;
    // Under the tablet root, the banner starts below the root's search bar
    // where it would lie under it; elsewhere it keeps its place.
    void keepBannerClearOfSearchBar();

  protected:
    const char* pageName() const override { return kPageName; }
    std::string goodsDetailClass() const override { return "TamvoGoodsVC_iPad"; }
    std::string activityClass() const override { return "TamvoHDVC_iPad"; }
    std::string promotionClass() const override { return "TamvoCXVC_iPad"; }
    void openScreen(const std::shared_ptr<kit::ViewController>& screen) override;
    void feedDidChange() override;
    const char* bannerPlaceholder() const override { return kBannerPlaceholder; }

  private:
    // The table and the pane at the page's present size, the table where
    // the pane being shown or not puts it.
    void fitToPage();
    // Slides the table aside for the right pane, or back over it.
    void slideTable(bool aside, std::function<void()> block);
    // Slides the table back over the pane and fades the pane out, once.
    void closePane();

    std::shared_ptr<kit::TableView> recommendTableView_;
    std::shared_ptr<kit::View> headContainerView_;
    std::shared_ptr<kit::NavigationController> rightViewController_;
    std::shared_ptr<TamvoRecommendTableViewDelegate_iPad> recommendTableViewDelegate_;
    bool paneShown_ = false;
};
