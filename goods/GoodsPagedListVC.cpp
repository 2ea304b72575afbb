/*
 * Base for the paged goods lists. makePullTable wires the table to this screen, and the two pulls
 * and the scroll forwards dereference it afterwards, so it must run first. Each request goes out
 * through a subclass's send function with the request captured. Answers are matched through the
 * paging object: a dropped one changes nothing, while others stop the spinner, reach showPage or
 * pageFailed, and fold the pull view a moment later.
 */
#include "goods/GoodsPagedListVC.h"

#include "base/RunLoop.h"
#include "goods/GoodsVariantModel.h"

namespace {

// Only an object whose ResultStatus text is "200" counts as accepted.
bool pagedReplyAccepted(const base::json::Json& reply) {
    return reply.is_object() && goodsJsonText(reply, "ResultStatus") == "200";
}

}  // namespace

GoodsPagedListVC::~GoodsPagedListVC() {
    // Cancels pending delayed folds, so none runs for this screen after it is gone.
    base::cancelPerforms(this);
}

std::shared_ptr<UITableViewPull> GoodsPagedListVC::makePullTable(const gfx::Rect& frame) {
    pullTable_ = std::make_shared<UITableViewPull>(frame);
    auto self = std::static_pointer_cast<GoodsPagedListVC>(shared_from_this());
    pullTable_->setPullDelegate(self);
    pullTable_->setDataSource(self);
    pullTable_->setDelegate(self);
    pullTable_->setBackgroundColor(gfx::Color::clear());
    pullTable_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    return pullTable_;
}

void GoodsPagedListVC::loadFirstPage() {
    // The spinner starts only once a view exists to hold it. Starting page 1 supersedes any
    // request under way.
    if (isViewLoaded()) hud_.startOver(*view());
    requestPage(paging_.first());
}

void GoodsPagedListVC::tableViewNeedLoadNewData() {
    // The pull view shows this wait.
    requestPage(paging_.first());
}

void GoodsPagedListVC::tableViewNeedLoadNextPageData() {
    // When paging offers no next page, the pull view is still folded so it does not keep spinning.
    if (auto request = paging_.next()) {
        requestPage(*request);
    } else {
        // The last page is shown (or one is on its way): fold the pull view back.
        endLoadingSoon();
    }
}

void GoodsPagedListVC::scrollViewDidScroll(kit::ScrollView&) {
    pullTable_->tableViewDidScroll();
}

void GoodsPagedListVC::scrollViewDidEndDragging(kit::ScrollView&, bool) {
    pullTable_->tableViewDidEndDragging();
}

void GoodsPagedListVC::sendPage(const Request& request, const Send& send) {
    // Both callbacks hold the screen weakly and carry their own request, so a late answer can be
    // matched or dropped.
    std::weak_ptr<GoodsPagedListVC> weak = std::static_pointer_cast<GoodsPagedListVC>(shared_from_this());
    send(
        [weak, request](const base::json::Json& reply) {
            if (auto self = weak.lock()) self->pageArrived(request, reply);
        },
        [weak, request](const net::Request*, const net::Error*) {
            if (auto self = weak.lock()) self->pageLost(request, true);
        });
}

void GoodsPagedListVC::pageArrived(const Request& request, const base::json::Json& reply) {
    // The manager already showed a refusal's message; an undecodable body counts as one.
    if (!pagedReplyAccepted(reply)) return pageLost(request, false);
    // A missing or non-array list counts as zero rows.
    static const base::json::Json noEntries = base::json::Json::array();
    auto found = reply.find(listKey());
    const auto& entries = found != reply.end() && found->is_array() ? *found : noEntries;
    const auto outcome = paging_.accept(request, entries.size());
    // A dropped answer leaves the spinner, which belongs to a newer request, running.
    if (outcome == ListPaging::Outcome::drop) return;
    hud_.stop();
    showPage(outcome, reply, entries);
    endLoadingSoon();
}

void GoodsPagedListVC::pageLost(const Request& request, bool transport) {
    // A stale failure changes nothing.
    if (!paging_.fail(request)) return;
    hud_.stop();
    pageFailed(transport);
    endLoadingSoon();
}

// Folds the pull view kDoneLoadingDelay (0.25 s) after the answer; a screen already gone does
// nothing.
void GoodsPagedListVC::endLoadingSoon() {
    std::weak_ptr<GoodsPagedListVC> weak = std::static_pointer_cast<GoodsPagedListVC>(shared_from_this());
    base::performAfter(this, kDoneLoadingDelay, [weak] {
        if (auto self = weak.lock()) self->pullTable_->doneLoadingTableViewData();
    });
}
