#pragma once
// The table of every paged list: a pull-down view above the first row and a
// pull-up view below the last one turn the two gestures into
// tableViewNeedLoadNewData / tableViewNeedLoadNextPageData on pullDelegate.
// The table knows nothing of pages; the owner forwards its scroll view's
// did-scroll and did-end-dragging calls to tableViewDidScroll and
// tableViewDidEndDragging, and ends every load (done, failed, or nothing
// more to load) with doneLoadingTableViewData. Whether a next page exists
// is the owner's answer (tableViewHasNextPage), asked at each of these
// calls: without one the pull-up view says there is nothing more.

#include <ctime>
#include <functional>
#include <memory>

#include "kit/TableView.h"
#include "ui/PullRefreshDelegate.h"
#include "ui/PullRefreshView.h"

class UITableViewPull : public kit::TableView, public PullRefreshViewDelegate {
  public:
    static constexpr double kPullViewHeight = 300;

    explicit UITableViewPull(const gfx::Rect& frame = {},
                             kit::TableViewStyle style = kit::TableViewStyle::Plain);

    // True from the pull that started a load until doneLoadingTableViewData.
    bool reloading() const { return reloading_; }

    std::shared_ptr<PullRefreshDelegate> pullDelegate() const { return pullDelegate_.lock(); }
    void setPullDelegate(std::weak_ptr<PullRefreshDelegate> delegate) { pullDelegate_ = std::move(delegate); }

    // Absent until the first reloadData.
    const std::shared_ptr<PullRefreshView>& headerView() const { return headerView_; }
    void setHeaderView(std::shared_ptr<PullRefreshView> view) { headerView_ = std::move(view); }
    const std::shared_ptr<PullRefreshView>& footerView() const { return footerView_; }
    void setFooterView(std::shared_ptr<PullRefreshView> view) { footerView_ = std::move(view); }

    // The table's reload, then the pull views placed around the new content.
    void reloadData();

    void tableViewDidScroll();
    void tableViewDidEndDragging();
    void doneLoadingTableViewData();

    void headerViewDidPulled();
    void footerViewDidPulled();
    void reloadTableViewDataSource(PullRefreshView& view);

    // The time the last-updated lines show; the wall clock unless replaced.
    void setDateSource(std::function<std::time_t()> source) { dateSource_ = std::move(source); }

    void pullRefreshDidTrigger(PullRefreshView& view) override { reloadTableViewDataSource(view); }
    bool pullRefreshIsLoading(PullRefreshView&) override { return reloading_; }
    std::time_t pullRefreshLastUpdated(PullRefreshView&) override { return dateSource_(); }

  private:
    void updateRefreshHeadView();
    // The pull-up view told whether the owner has a next page.
    void followNextPage();
    std::shared_ptr<PullRefreshView> makePullView(const gfx::Rect& frame, PullRefreshView::Edge edge,
                                                  void (UITableViewPull::*action)());

    bool reloading_ = false;
    std::weak_ptr<PullRefreshDelegate> pullDelegate_;
    std::shared_ptr<PullRefreshView> headerView_;
    std::shared_ptr<PullRefreshView> footerView_;
    std::function<std::time_t()> dateSource_ = [] { return std::time(nullptr); };
};
