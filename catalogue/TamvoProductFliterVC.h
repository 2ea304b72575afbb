#pragma once
// The phone goods list: ten goods a page, sorted by the sort bar, refreshed
// by a pull down and extended by a pull up; a tapped goods opens its detail.
// On its own it serves a keyword (the phone search pushes it in keyword
// mode); the phone category list builds on it.
//
// The list state lives in GoodsList; this screen turns its outcomes into
// the table, the no-goods picture or the no-network picture, and ends the
// HUD and the table's loading state on every outcome.

#include <memory>
#include <optional>
#include <string>

#include "base/Json.h"
#include "catalogue/CataloguePageParts.h"
#include "catalogue/GoodsList.h"
#include "catalogue/KQPRDTBDelegate.h"
#include "kit/TextField.h"
#include "kit/ViewController.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoMemberInput.h"
#include "ui/TamvoNavgationView.h"

namespace base {
struct Notification;
}
namespace kit {
class Button;
class Control;
class View;
}  // namespace kit
namespace net {
struct Error;
struct Request;
}  // namespace net
class KQPRDTBDelegate_iPhone;
class KQSegment;
class TamvoSearchDisplayDelegate_iPhone;
class UITableViewPull;

class TamvoProductFliterVC : public kit::ViewController,
                             public ::productTableViewDelegate,
                             public NavgationDelegate,
                             public kit::TextFieldDelegate,
                             public TamvoMemberInput {
  public:
    // Its search words are a goods search's, as in the search bars: no member's.
    Leaving whenMemberLeaves() const override { return Leaving::keeps; }
    static constexpr const char* kPageName = "iPhone商品列表";
    static constexpr const char* kAllLoadedText = "已下载全部数据";
    static constexpr const char* kNoGoodsText = catalogue_parts::kNoGoodsText;
    static constexpr const char* kReloadTitle = catalogue_parts::kReloadTitle;
    static constexpr const char* kFilterTitle = "筛选";
    static constexpr const char* kSearchPlaceholder = "搜索商品";
    static constexpr const char* kGoodsDetailTitle = "商品详情";
    static constexpr const char* kSearchNotification = "SearchProductWithKey";
    static constexpr double kHeadHeight = 76;
    static constexpr double kTabletHeadHeight = catalogue_parts::kTabletHeadHeight;
    static constexpr double kHudStopDelay = 1.0;
    static constexpr double kAllLoadedDuration = 0.9;
    static constexpr double kAllLoadedDoneDelay = 0.15;

    TamvoProductFliterVC();
    ~TamvoProductFliterVC() override;

    // Whether a query is on its way (the spinner shows over the list).
    bool isLoading() const { return underWay_.has_value(); }
    // The list's state: mode, sort, pages and goods.
    GoodsList& list() { return list_; }
    const GoodsList& list() const { return list_; }
    void setCategory_id(const std::string& id) { list_.setCategory(id, list_.pathId()); }
    void setPath_id(const std::string& path) { list_.setCategory(list_.categoryId(), path); }
    void setKeyWords(const std::string& keyWords) { list_.setKeyWords(keyWords); }
    void setFilterType(int mode) { list_.setFilterType(mode); }
    void setCurrentPage(unsigned page) { list_.setCurrentPage(page); }

    const std::shared_ptr<UITableViewPull>& productTableView() const { return productTableView_; }
    const std::shared_ptr<KQPRDTBDelegate>& productTableViewDelegate() const {
        return productTableViewDelegate_;
    }
    kit::View& headView() const { return *headView_; }
    kit::Button& filterBtn() const { return *filterBtn_; }
    kit::View& badNetworkView() const { return *badNetworkView_; }
    kit::View& emptyProductView() const { return *emptyProductView_; }
    KQSegment& segment() const { return *segment_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Loads page `currentPage` of the current mode; a mode missing what it
    // needs sends nothing and only ends the table's loading state.
    void startLoadDataWithType();
    void loadNewPageForProductArr();
    void loadNextPageForProductArr();
    void segmentedControlChanged(kit::Control& sender);
    void getProductItemDataWithKeyWords(const base::Notification* notification);
    void ReloadData();
    virtual void paraFliterBtnTapped(kit::Control& sender);

    void showProductView();
    void showEmptyProductView();
    void showBadNetworkView();

    void productTableViewSelectAt(kit::TableView& tableView, const TamvoTilePath& path) override;
    void navBackClick(kit::Button& sender) override;
    // The search field: a keyword turns this list into that keyword's list.
    bool textFieldShouldReturn(kit::TextField& field) override;
    kit::TextField& searchField() const { return *searchField_; }

  protected:
    virtual void initNotifi();
    // The page the usage analytics count the screen under.
    virtual const char* pageName() const { return kPageName; }
    // The goods detail class this idiom opens.
    virtual const char* goodsDetailClass() const { return "TamvoGoodsVC_iPhone"; }
    // The goods a tapped index path means: the row on the phone.
    virtual int goodsIndexOf(const TamvoTilePath& path) const { return path.row; }
    virtual std::shared_ptr<KQPRDTBDelegate> makeTableSource() const;
    // The phone list has its own top bar and search field; the tablet's search is the root's.
    virtual bool hasTopBar() const { return true; }
    virtual gfx::Rect sortBarFrame(double width) const;
    virtual gfx::Rect filterButtonFrame(double width) const { return {width - 65, 8, 60, 30}; }
    // The list's spinner once a reply came: the phone keeps it a moment.
    virtual void stopHudAfterReply();
    void stopHud();
    virtual void endLoadingAfterAllLoaded();
    void endLoading();
    void reloadTable();

    GoodsList list_;

  private:
    void sendQuery(const GoodsList::Query& query);
    // Page 1 is asked: what showed of another outcome or list goes meanwhile.
    void showWaitingFor(const GoodsList::Query& query);
    void dealWithRecvData(const GoodsList::Query& query, const base::json::Json& reply);
    void requestFailed(const GoodsList::Query& query);
    void searchNotified(const base::Notification& notification);
    void loadNewNotified(const base::Notification& notification);
    void loadNextNotified(const base::Notification& notification);

    std::shared_ptr<TamvoNavgationView> navigationBar_;
    std::shared_ptr<UITableViewPull> productTableView_;
    std::shared_ptr<KQPRDTBDelegate> productTableViewDelegate_;
    std::shared_ptr<kit::View> headView_;
    std::shared_ptr<kit::Button> filterBtn_;
    std::shared_ptr<kit::TextField> searchField_;
    // Starts the search typed in the field: this list takes the keyword.
    std::shared_ptr<TamvoSearchDisplayDelegate_iPhone> searchDisplayDelegate_;
    std::shared_ptr<kit::View> badNetworkView_;
    std::shared_ptr<kit::View> emptyProductView_;
    std::shared_ptr<KQSegment> segment_;
    bool observing_ = false;
    // The spinner over the list while a query is asked.
    ProgressHUD::Hold hud_;
    // The newest query until it is answered.
    std::optional<GoodsList::Query> underWay_;
    // The list (GoodsList::listOf) whose goods the table holds.
    std::string shownList_;
};
