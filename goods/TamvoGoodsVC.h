#pragma once
// The goods detail: the goods' pictures, the five-row detail table (its
// KQGDSTBDelegate twin decides variants, cart and favourites) and a strip of
// up to eight goods the customer may also like. It loads the detail once it
// shows (again on each return while it has none), opens the information
// pages, comments, packages and show-orders by row, and on its own table's
// "AddComboGoodsToForOrder" pushes the contract-package buyer form with it.
// Only a 200 reply is kept; a failed load on the phone swaps the table for a
// reload view unless an earlier reply already shows.

#include <memory>
#include <string>

#include "base/Json.h"
#include "base/NotificationCenter.h"
#include "goods/GoodsShareSheet.h"
#include "goods/KQGDSTBDelegate.h"
#include "goods/TamvoPicPageShowView.h"
#include "kit/ViewController.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoGoodsDetail.h"

namespace kit {
class Button;
class Control;
class Label;
}  // namespace kit
class TamvoNoNetworkView;

class TamvoGoodsVC : public kit::ViewController,
                     public TamvoGoodsDetail,
                     public goodsTableViewDelegate,
                     public PicPageShowViewDelegate {
  public:
    static constexpr int kMaybeLikeCount = 8;
    static constexpr double kMaybeLikeSize = 120;
    static constexpr const char* kPlaceholder = "VYRK_iPhone_productshow_empty.png";

    ~TamvoGoodsVC() override;
    void setProductInfoDict(const base::json::Json& summary) override;
    const base::json::Json& goodsDetailInfo() const { return goodsDetailInfo_; }
    bool isLoadingDetail() const { return detailUnderWay_; }
    const std::shared_ptr<KQGDSTBDelegate>& tableDelegate() const { return goodsTableViewDelegate_; }
    const std::shared_ptr<kit::TableView>& goodsTableView() const { return goodsTableView_; }
    const std::shared_ptr<TamvoPicPageShowView>& goodsPicsView() const { return goodsPicsView_; }
    const std::shared_ptr<TamvoPicPageShowView>& recommedPicsView() const { return recommedPicsView_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void goodsTableView(kit::TableView& tableView, const kit::IndexPath& SelectAt) override;
    void PicShowView(TamvoPicPageShowView& view, int didSelectedPage) override;

    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void backBtnTapped(kit::Control& sender);
    void reloadBtnTapped(kit::Control& sender);
    // Shows the sheet of the platforms the goods can be shared to.
    void shareBtnTapped(kit::Control& sender);
    const std::shared_ptr<GoodsShareSheet>& shareSheet() const { return shareSheet_; }

  protected:
    // The twin's own: sizes, its table delegate, strips, top bar and back, names of the screens it opens.
    virtual std::shared_ptr<KQGDSTBDelegate> makeTableDelegate() const = 0;
    virtual std::shared_ptr<TamvoPicPageShowView> makeStrip(const gfx::Rect& frame) const = 0;
    virtual double goodsPictureSize() const = 0;
    virtual std::shared_ptr<kit::View> makeTopBar() = 0;
    virtual bool showsBadNetworkView() const = 0;
    virtual std::string twinClass(const char* base) const = 0;
    // The page the usage analytics count the screen's time under.
    virtual const char* pageViewName() const = 0;
    virtual void willOpenDiscountList(kit::ViewController& list) {}
    // The detail reply is shown (the tour opens the parameter panel here).
    virtual void detailShown() {}
    virtual void willGoBack() {}
    void replaceTopScreen(const std::shared_ptr<kit::ViewController>& screen);

  private:
    void loadGoodsDetailData();
    void getMaybeLikeList();
    void detailLoaded(const base::json::Json& reply);
    void detailFailed();
    void maybeLikeLoaded(const base::json::Json& reply);
    void recvNotifi(const base::Notification& notification);
    void setTableShown(bool shown);

    base::json::Json productInfoDict_ = base::json::Json::object();
    base::json::Json goodsDetailInfo_;
    std::vector<base::json::Json> maybeLikeArr_;
    std::shared_ptr<KQGDSTBDelegate> goodsTableViewDelegate_;
    std::shared_ptr<kit::TableView> goodsTableView_;
    std::shared_ptr<TamvoPicPageShowView> goodsPicsView_;
    std::shared_ptr<TamvoPicPageShowView> recommedPicsView_;
    std::shared_ptr<kit::View> tableFootView_;
    std::shared_ptr<TamvoNoNetworkView> badNetworkView_;
    std::shared_ptr<GoodsShareSheet> shareSheet_;
    bool detailUnderWay_ = false;
    // The busy HUD this screen started for its detail.
    ProgressHUD::Hold hud_;
};

// Shared by the tablet screens shown in the home page's goods pane.
void postHomeBackIfPane(const TamvoHomePagePane& pane);
