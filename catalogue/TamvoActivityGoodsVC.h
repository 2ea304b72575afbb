#pragma once
// The goods of one activity or promotion, ten a page: a pull down asks page
// 1 again, a pull up the next page while the last one was full; a tapped
// goods opens its detail. The list asks for its first page whenever it
// comes on screen without goods. A failed request shows the no-network
// picture, whose reload asks the failed page again; a refusal (the manager
// shows its message) keeps the goods; both end the HUD and the loading.
//
// Four screens share it: the activity goods lists (TamvoHDDetailVC_*, pushed
// by the activity page) and the promotion lists (TamvoCXVC_*, opened by the
// home page's banners). The tablet lists show two goods a row; the tablet
// promotion list is the first page of the home page's right pane, so its
// back button posts "HomeBackBtnTapped".

#include <memory>
#include <string>

#include "catalogue/ActivityGoodsList.h"
#include "catalogue/CataloguePageParts.h"
#include "catalogue/KQPRDTBDelegate.h"
#include "kit/ViewController.h"
#include "ui/ProgressHUD.h"
#include "ui/PullRefreshDelegate.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoiPadNavView.h"

class UITableViewPull;
namespace kit {
class Control;
}
namespace net {
struct Error;
struct Request;
}  // namespace net

class TamvoActivityGoodsVC : public kit::ViewController,
                             public PullRefreshDelegate,
                             public ::productTableViewDelegate,
                             public NavgationDelegate,
                             public iPadNavDelegate {
  public:
    static constexpr double kDoneLoadingDelay = 0.25;
    static constexpr const char* kHomeBackNotification = catalogue_parts::kHomeBackNotification;
    static constexpr const char* kGoodsDetailTitle = "商品详情";
    static constexpr const char* kActivityGoodsTitle = "活动商品";
    static constexpr const char* kPromotionTitle = "促销";

    explicit TamvoActivityGoodsVC(const char* title) { setTitle(title); }
    ~TamvoActivityGoodsVC() override;

    void setActionId(const std::string& actionId) { list_.setActionId(actionId); }
    const ActivityGoodsList& list() const { return list_; }
    // The goods table (hdGoodsTB of an activity, cxGoodsTB of a promotion).
    UITableViewPull& goodsTable() const { return *goodsTable_; }
    kit::View& badNetworkView() const { return *badNetworkView_; }
    kit::View& emptyProductView() const { return *emptyProductView_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Asks the current page.
    void getActivityGoodsList();
    void reloadBtnTapped();
    void backBtnTapped();

    void showProductView();
    void showEmptyProductView();
    void showBadNetworkView();

    void tableViewNeedLoadNewData() override;
    void tableViewNeedLoadNextPageData() override;
    bool tableViewHasNextPage() override { return list_.hasNextPage(); }
    void productTableViewSelectAt(kit::TableView& tableView, const TamvoTilePath& path) override;
    void navBackClick(kit::Button& sender) override { backBtnTapped(); }
    void backClick(kit::Button& sender) override { backBtnTapped(); }

  protected:
    virtual bool isTablet() const = 0;
    // The tablet's row height (the phone's rows are the goods cell's).
    virtual double tabletRowHeight() const = 0;
    // The page the usage analytics count the screen under; none for the activity goods lists.
    virtual const char* pageName() const { return nullptr; }
    // The first page of the tablet home page's right pane leaves it by notification.
    virtual bool leavesHomePane() const { return false; }
    // The phone's activity goods list asks as an activity; the others as a promotion (the same request).
    virtual bool asksAsActivity() const { return false; }

  private:
    void pageArrived(const ActivityGoodsList::Query& query, const base::json::Json& reply);
    void pageFailed(const ActivityGoodsList::Query& query, const net::Error* error);
    void endLoadingSoon();

    ActivityGoodsList list_;
    // The busy HUD this list started while it had no goods.
    ProgressHUD::Hold hud_;
    std::shared_ptr<UITableViewPull> goodsTable_;
    std::shared_ptr<KQPRDTBDelegate> tableSource_;
    std::shared_ptr<kit::View> badNetworkView_;
    std::shared_ptr<kit::View> emptyProductView_;
};

class TamvoHDDetailVC_iPhone : public TamvoActivityGoodsVC {
  public:
    TamvoHDDetailVC_iPhone() : TamvoActivityGoodsVC(kActivityGoodsTitle) {}

  protected:
    bool isTablet() const override { return false; }
    double tabletRowHeight() const override { return 0; }
    bool asksAsActivity() const override { return true; }
};

class TamvoHDDetailVC_iPad : public TamvoActivityGoodsVC {
  public:
    static constexpr double kRowHeight = 116;

    TamvoHDDetailVC_iPad() : TamvoActivityGoodsVC(kActivityGoodsTitle) {}

  protected:
    bool isTablet() const override { return true; }
    double tabletRowHeight() const override { return kRowHeight; }
};

class TamvoCXVC_iPhone : public TamvoActivityGoodsVC {
  public:
    static constexpr const char* kPageName = "iPhone促销";

    TamvoCXVC_iPhone() : TamvoActivityGoodsVC(kPromotionTitle) {}

  protected:
    bool isTablet() const override { return false; }
    double tabletRowHeight() const override { return 0; }
    const char* pageName() const override { return kPageName; }
};

class TamvoCXVC_iPad : public TamvoActivityGoodsVC {
  public:
    static constexpr const char* kPageName = "iPad促销";
    static constexpr double kRowHeight = 122;

    TamvoCXVC_iPad() : TamvoActivityGoodsVC(kPromotionTitle) {}

  protected:
    bool isTablet() const override { return true; }
    double tabletRowHeight() const override { return kRowHeight; }
    const char* pageName() const override { return kPageName; }
    bool leavesHomePane() const override { return true; }
};
