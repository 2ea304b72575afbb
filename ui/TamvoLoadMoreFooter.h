#pragma once
// The load-more footer of a paged list on a plain table: the pull-up view
// under the last row. Pulled up past the end and let go, it reports once and
// shows its loading state until the list ends it; hidden (no more pages), it
// reports nothing. The list forwards its table's did-scroll and
// did-end-dragging calls, and ends every load with endRefreshing (a reload
// of the table is the usual place).

#include <ctime>
#include <functional>
#include <memory>

#include "ui/PullRefreshView.h"

namespace kit {
class TableView;
}

class TamvoLoadMoreFooter;

class TamvoLoadMoreFooterDelegate {
  public:
    virtual ~TamvoLoadMoreFooterDelegate() = default;
    virtual void loadMoreFooterBeginRefreshing(TamvoLoadMoreFooter& footer) = 0;
};

class TamvoLoadMoreFooter : public PullRefreshViewDelegate,
                            public std::enable_shared_from_this<TamvoLoadMoreFooter> {
  public:
    // Puts the footer's view into `table`, under its content.
    static std::shared_ptr<TamvoLoadMoreFooter> attach(const std::shared_ptr<kit::TableView>& table,
                                                       std::weak_ptr<TamvoLoadMoreFooterDelegate> delegate);

    PullRefreshView& view() const { return *view_; }
    bool isRefreshing() const { return refreshing_; }
    // Closes the loading state; nothing when not refreshing.
    void endRefreshing();
    // A hidden footer shows nothing and reports no pull; hiding it ends a load in progress.
    bool isHidden() const;
    void setHidden(bool hidden);

    void scrollViewDidScroll();
    void scrollViewDidEndDragging();

    // The time the last-updated line shows; the wall clock unless replaced.
    void setDateSource(std::function<std::time_t()> source) { dateSource_ = std::move(source); }

    void pullRefreshDidTrigger(PullRefreshView& view) override;
    bool pullRefreshIsLoading(PullRefreshView&) override { return refreshing_; }
    std::time_t pullRefreshLastUpdated(PullRefreshView&) override { return dateSource_(); }

  private:
    TamvoLoadMoreFooter() = default;
    // Keeps the view's top edge on the end of the content as rows come and go.
    void followContent();

    std::weak_ptr<kit::TableView> table_;
    std::weak_ptr<TamvoLoadMoreFooterDelegate> delegate_;
    std::shared_ptr<PullRefreshView> view_;
    bool refreshing_ = false;
    std::function<std::time_t()> dateSource_ = [] { return std::time(nullptr); };
};
