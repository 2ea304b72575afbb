/*
 * Adds a load-more footer to a table. attach builds a PullRefreshView anchored at the bottom,
 * makes the footer its delegate and places it at the end of the content. The list forwards scroll
 * and end-drag events, which move the view with the content and pass the events on. A pull sets
 * refreshing_ and tells the delegate, and endRefreshing reports the finish to the view once.
 */
#include "ui/TamvoLoadMoreFooter.h"

#include "kit/TableView.h"

namespace {

constexpr double kLoadMoreViewHeight = 300;

}  // namespace

std::shared_ptr<TamvoLoadMoreFooter> TamvoLoadMoreFooter::attach(
    const std::shared_ptr<kit::TableView>& table, std::weak_ptr<TamvoLoadMoreFooterDelegate> delegate) {
    // The constructor is private, so make_shared cannot reach it and the footer is made with new.
    std::shared_ptr<TamvoLoadMoreFooter> footer(new TamvoLoadMoreFooter());
    footer->table_ = table;
    footer->delegate_ = std::move(delegate);
    footer->view_ = std::make_shared<PullRefreshView>(
        gfx::Rect{0, 0, table ? table->bounds().size.width : 0, kLoadMoreViewHeight},
        PullRefreshView::Edge::Bottom);
    // The footer must already be owned by a shared_ptr before it can be handed over as the view's
    // delegate.
    footer->view_->setRefreshDelegate(std::static_pointer_cast<PullRefreshViewDelegate>(footer));
    footer->view_->refreshLastUpdatedDate();
    if (table) table->addSubview(footer->view_);
    footer->followContent();
    return footer;
}

void TamvoLoadMoreFooter::followContent() {
    auto table = table_.lock();
    if (!table) return;
    gfx::Rect frame = view_->frame();
    // The top edge follows the content's end: ten 44-point rows put it at y = 440.
    frame.origin.y = table->contentSize().height;
    frame.size.width = table->bounds().size.width;
    view_->setFrame(frame);
}

bool TamvoLoadMoreFooter::isHidden() const {
    return view_->isHidden();
}

void TamvoLoadMoreFooter::setHidden(bool hidden) {
    // Ending first means a footer hidden during a load leaves the loading state and reports the
    // finish to the view.
    if (hidden) endRefreshing();
    view_->setHidden(hidden);
}

void TamvoLoadMoreFooter::endRefreshing() {
    // This guard makes repeated calls report the finish only once.
    if (!refreshing_) return;
    refreshing_ = false;
    if (auto table = table_.lock()) view_->dataSourceDidFinishLoading(*table);
}

void TamvoLoadMoreFooter::scrollViewDidScroll() {
    auto table = table_.lock();
    // A hidden footer passes nothing on, so no pull can trigger while there are no more pages.
    if (!table || view_->isHidden()) return;
    followContent();
    view_->scrollViewDidScroll(*table);
}

void TamvoLoadMoreFooter::scrollViewDidEndDragging() {
    auto table = table_.lock();
    if (!table || view_->isHidden()) return;
    followContent();
    view_->scrollViewDidEndDragging(*table);
}

void TamvoLoadMoreFooter::pullRefreshDidTrigger(PullRefreshView&) {
    // The flag is set before the delegate is told, so pullRefreshIsLoading already answers true
    // during the callback.
    refreshing_ = true;
    auto keep = shared_from_this();  // the list may drop the footer while it hears the pull
    if (auto delegate = delegate_.lock()) delegate->loadMoreFooterBeginRefreshing(*this);
}
