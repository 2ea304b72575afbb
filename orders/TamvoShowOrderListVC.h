#pragma once
// The show-orders of one goods ("晒单"), 15 a page: pull-down asks page 1
// again, pull-up the next page while the last one held 10 or more. A row
// shows the post's title, date and reply count, every row as tall as those
// two lines. A tap opens the post's detail. Page 1 is asked whenever the
// screen appears without rows, so a return from a detail keeps the rows as
// they were. A refused or lost page changes no rows, steps back and ends
// the pull; without rows, an unreachable server shows the no-network picture
// with 重新加载 in place of the empty one; a late answer to an older pull is dropped. Opened by the goods
// detail with the goods id.

#include <memory>
#include <string>
#include <vector>

#include "base/Json.h"
#include "kit/TableView.h"
#include "kit/ViewController.h"
#include "orders/ShowOrderModel.h"
#include "ui/ListPaging.h"
#include "ui/PullRefreshDelegate.h"
#include "ui/TamvoLoadWait.h"
#include "ui/TamvoShowOrderList.h"
#include "ui/UITableViewPull.h"

namespace net {
struct Error;
}
class TamvoNoNetworkView;
class TamvoShowOrderCell;
class TamvoShowOrderDetailVC;

class TamvoShowOrderListVC : public kit::ViewController,
                             public TamvoShowOrderList,
                             public PullRefreshDelegate,
                             public kit::TableViewDataSource,
                             public kit::TableViewDelegate {
  public:
    static constexpr const char* kTitle = "晒单";
    static constexpr const char* kEmptyImage = "VYRK_iPhone_emptybg_comment.png";
    static constexpr const char* kEmptyText = "暂无晒单";
    static constexpr double kDoneLoadingDelay = 0.25;

    ~TamvoShowOrderListVC() override;

    void setGoodsId(const std::string& goodsId) override { goodsId_ = goodsId; }
    const std::string& goodsId() const { return goodsId_; }
    const std::vector<show_order::Row>& showOrderList() const { return showOrderList_; }
    const ListPaging& paging() const { return paging_; }
    UITableViewPull& showTableView() const { return *showTableView_; }
    kit::View& emptyBgView() const { return *emptyBgView_; }
    TamvoNoNetworkView& noNetworkView() const { return *noNetworkView_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override { loading_.disappearing(); }

    void getGoodsShowOrderList();
    void shouldHideMainTB(bool hide);
    void backBtnTapped();

    void tableViewNeedLoadNewData() override;
    void tableViewNeedLoadNextPageData() override;
    bool tableViewHasNextPage() override { return paging_.hasNextPage(); }
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(kit::ScrollView& scrollView, bool willDecelerate) override;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  protected:
    // The twin's own: its bar (returns its bottom), cell and the detail it opens.
    virtual double addTopBar() = 0;
    virtual std::shared_ptr<TamvoShowOrderCell> makeCell() const = 0;
    virtual std::shared_ptr<TamvoShowOrderDetailVC> makeDetail() const = 0;

  private:
    void requestPage(const ListPaging::Request& request);
    void pageArrived(const ListPaging::Request& request, const base::json::Json& reply);
    void pageLost(const ListPaging::Request& request, const net::Error* error = nullptr);
    void endLoadingSoon();

    std::string goodsId_;
    std::vector<show_order::Row> showOrderList_;
    ListPaging paging_{show_order::kPageSize, show_order::kFullPageRows};
    TamvoLoadWait loading_;
    std::shared_ptr<UITableViewPull> showTableView_;
    std::shared_ptr<kit::View> emptyBgView_;
    std::shared_ptr<TamvoNoNetworkView> noNetworkView_;
};
