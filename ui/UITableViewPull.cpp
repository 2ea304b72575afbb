/*
 * Places a pull-down view above the content and a pull-up view below it after each reload, and
 * passes scroll, drag and load-end calls on to both. A pull reaches reloadTableViewDataSource,
 * which marks the table loading and runs the view's action. That action asks the pull delegate for
 * new data or for the next page.
 */
#include "ui/UITableViewPull.h"

UITableViewPull::UITableViewPull(const gfx::Rect& frame, kit::TableViewStyle style)
    : kit::TableView(frame, style) {}

void UITableViewPull::reloadData() {
    kit::TableView::reloadData();
    updateRefreshHeadView();
}

// Needs a shared_ptr to own the table already (sharedSelf). The action holds the table weakly, so
// a pull view that outlives it does nothing.
std::shared_ptr<PullRefreshView> UITableViewPull::makePullView(const gfx::Rect& frame,
                                                               PullRefreshView::Edge edge,
                                                               void (UITableViewPull::*action)()) {
    auto view = std::make_shared<PullRefreshView>(frame, edge);
    auto self = std::static_pointer_cast<UITableViewPull>(sharedSelf());
    view->setRefreshDelegate(std::static_pointer_cast<PullRefreshViewDelegate>(self));
    std::weak_ptr<UITableViewPull> weak = self;
    view->setAction([weak, action] {
        if (auto table = weak.lock()) ((*table).*action)();
    });
    view->refreshLastUpdatedDate();
    addSubview(view);
    return view;
}

void UITableViewPull::updateRefreshHeadView() {
    const double width = bounds().size.width;
    if (!headerView_) {
        // Its lower edge meets the top of the content.
        headerView_ = makePullView({0, -kPullViewHeight, width, kPullViewHeight}, PullRefreshView::Edge::Top,
                                   &UITableViewPull::headerViewDidPulled);
    }
    if (!footerView_) {
        footerView_ = makePullView({0, 0, width, kPullViewHeight}, PullRefreshView::Edge::Bottom,
                                   &UITableViewPull::footerViewDidPulled);
        footerView_->setHidden(true);
    }
    const double contentHeight = contentSize().height;
    // The pull-up view is placed and shown only when the content is taller than the table. For
    // example, 900 points of rows in a 600-point table puts it at y 900, while shorter content
    // leaves it as it was.
    if (contentHeight > bounds().size.height) {
        auto frame = footerView_->frame();
        frame.origin.y = contentHeight;
        footerView_->setFrame(frame);
        footerView_->setHidden(false);
        footerView_->refreshLastUpdatedDate();
    }
    followNextPage();
    setNeedsDisplay();
}

void UITableViewPull::followNextPage() {
    auto delegate = pullDelegate_.lock();
    // With no delegate, the footer's nothing-more state stays as it was.
    if (footerView_ && delegate) footerView_->setNothingMore(!delegate->tableViewHasNextPage());
}

void UITableViewPull::tableViewDidScroll() {
    followNextPage();
    if (headerView_) headerView_->scrollViewDidScroll(*this);
    if (footerView_) footerView_->scrollViewDidScroll(*this);
}

void UITableViewPull::tableViewDidEndDragging() {
    followNextPage();
    if (headerView_) headerView_->scrollViewDidEndDragging(*this);
    if (footerView_) footerView_->scrollViewDidEndDragging(*this);
}

void UITableViewPull::doneLoadingTableViewData() {
    // Cleared first, so reloading() is already false when either view is told the load ended.
    reloading_ = false;
    followNextPage();
    if (footerView_) footerView_->dataSourceDidFinishLoading(*this);
    if (headerView_) headerView_->dataSourceDidFinishLoading(*this);
}

void UITableViewPull::headerViewDidPulled() {
    // Does nothing once the delegate has gone.
    if (auto delegate = pullDelegate_.lock()) delegate->tableViewNeedLoadNewData();
}

void UITableViewPull::footerViewDidPulled() {
    if (auto delegate = pullDelegate_.lock()) delegate->tableViewNeedLoadNextPageData();
}

void UITableViewPull::reloadTableViewDataSource(PullRefreshView& view) {
    // Loading before the list hears of the pull: a list that ends its load
    // inside the call (no more pages, a failure it knows at once) unlocks the
    // table again instead of leaving it loading for good.
    reloading_ = true;
    if (const auto& action = view.action()) {
        auto keep = action;  // the list may replace the pull views while it runs
        keep();
    }
}
