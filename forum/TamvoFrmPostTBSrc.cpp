/*
 * Serves one paged member-post list to a shared pull-to-refresh table. ForumMemberList keeps the
 * rows and paging, and this source turns its requests into calls on TamvoFriendManager through the
 * operation() member pointer. Each reply or failure comes back to answered or lost. Those let the
 * list judge it, update the reach state the screen shows, and schedule the pull view to close. The
 * table and screen are held weakly, and forget and the empty message act only while this source is
 * the table's data source.
 */
#include "forum/TamvoFrmPostTBSrc.h"

#include "base/RunLoop.h"
#include "forum/TamvoMyPostCell.h"
#include "ui/ProgressHUD.h"
#include "ui/UITableViewPull.h"

TamvoFrmPostTBSrc::~TamvoFrmPostTBSrc() {
    // Drops the delayed calls that endLoadingSoon registered under this object.
    base::cancelPerforms(this);
}

void TamvoFrmPostTBSrc::getDataList() {
    // A request already under way makes this a no-op, unlike tableViewNeedLoadNewData, which asks
    // for the first page again regardless.
    if (list_.paging().isLoading()) return;
    request(list_.first());
}

void TamvoFrmPostTBSrc::refreshIfLoaded() {
    // Only a list that has shown a page (currentPage above 0) is refreshed; a list never loaded
    // waits for getDataList.
    if (list_.paging().currentPage() > 0) request(list_.first());
}

void TamvoFrmPostTBSrc::forget() {
    // A default ForumMemberList drops the rows and the paging; the table reloads only while it
    // shows this source, so another tab's rows stay.
    list_ = ForumMemberList{};
    if (auto table = masterTB_.lock(); table && isShown()) table->reloadData();
}

void TamvoFrmPostTBSrc::tableViewNeedLoadNewData() {
    request(list_.first());
}

void TamvoFrmPostTBSrc::tableViewNeedLoadNextPageData() {
    if (auto next = list_.next()) {
        request(*next);
        return;
    }
    // The last page shows (or one is on its way): only fold the pull view back.
    endLoadingSoon();
}

void TamvoFrmPostTBSrc::request(const ForumMemberList::Request& request) {
    loadingPage_ = request.page;
    // The callbacks hold only a weak pointer, so a reply that comes after this source is gone is
    // dropped.
    std::weak_ptr<TamvoFrmPostTBSrc> weak = shared_from_this();
    auto manager = TamvoFriendManager::shareManager();
    ((*manager).*operation())(
        list_.params(request),
        [weak, request](const nlohmann::json* reply) {
            if (auto self = weak.lock()) self->answered(request, reply);
        },
        [weak, request](const net::Request*, const net::Error*) {
            if (auto self = weak.lock()) self->lost(request);
        });
    // The screen hears of a first page when it is sent, and again through setUnreached when it is
    // answered.
    if (request.page == 1)
        if (auto screen = masterVC_.lock()) screen->sourceReachChanged();
}

void TamvoFrmPostTBSrc::answered(const ForumMemberList::Request& request, const nlohmann::json* reply) {
    // The manager showed a refusal's status in the HUD; the rows stay as they were.
    const auto result = list_.take(request, reply);
    // A stale result returns before any reach change, reload or pull-view closing.
    if (result == ForumMemberList::Result::stale) return;
    // Only a first-page answer decides reachability: refused marks the source unreached, and any
    // other result clears it.
    if (request.page == 1) setUnreached(result == ForumMemberList::Result::refused);
    if (result == ForumMemberList::Result::replaced) sayEmptyIfShown();
    // A refused answer leaves the table as it was; every other non-stale result reloads it.
    if (result != ForumMemberList::Result::refused)
        if (auto table = masterTB_.lock()) table->reloadData();
    endLoadingSoon();
}

bool TamvoFrmPostTBSrc::isShown() const {
    auto table = masterTB_.lock();
    // Compares this very object with the table's data source, since several sources take turns on
    // one table.
    return table && table->dataSource().get() == this;
}

void TamvoFrmPostTBSrc::sayEmptyIfShown() const {
    // The other tab's empty list is no news over the rows that show.
    // A page on its way says it when it comes.
    const auto& paging = list_.paging();
    // The message needs all four: this source showing, no page pending, at least one page loaded,
    // and no rows.
    if (isShown() && !paging.isLoading() && paging.currentPage() > 0 && list_.rows().empty())
        ProgressHUD::stopWithError(kEmptyMessage);
}

void TamvoFrmPostTBSrc::lost(const ForumMemberList::Request& request) {
    // When lose returns false, the failure changes nothing, just as a stale answer does.
    if (!list_.lose(request)) return;
    // A failed first page marks the source unreached; a failed later page only closes the pull
    // view.
    if (request.page == 1) setUnreached(true);
    endLoadingSoon();
}

void TamvoFrmPostTBSrc::setUnreached(bool unreached) {
    unreached_ = unreached;
    if (auto screen = masterVC_.lock()) screen->sourceReachChanged();
}

void TamvoFrmPostTBSrc::endLoadingSoon() {
    std::weak_ptr<TamvoFrmPostTBSrc> weak = shared_from_this();
    // Registered under this object so the destructor can cancel it; the weak pointer also makes a
    // late run do nothing.
    base::performAfter(this, kDoneLoadingDelay, [weak] {
        auto self = weak.lock();
        if (auto table = self ? self->masterTB_.lock() : nullptr) table->doneLoadingTableViewData();
    });
}

int TamvoFrmPostTBSrc::numberOfRowsInSection(kit::TableView&, int) {
    return static_cast<int>(list_.rows().size());
}

std::shared_ptr<kit::TableViewCell> TamvoFrmPostTBSrc::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<TamvoMyPostCell>(
        tableView.dequeueReusableCellWithIdentifier(TamvoMyPostCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<TamvoMyPostCell>();
    // A row outside list_.rows() gets the cell just as it was dequeued.
    if (indexPath.row >= 0 && indexPath.row < static_cast<int>(list_.rows().size()))
        cell->setRow(list_.rows()[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

double TamvoFrmPostTBSrc::heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath&) {
    auto screen = masterVC_.lock();
    // The screen's height is used when it gives one; with no screen or nullopt, kDefaultRowHeight
    // applies.
    const auto height = screen ? screen->heightForDefalutRowWithTableView(tableView) : std::nullopt;
    return height.value_or(kDefaultRowHeight);
}

void TamvoFrmPostTBSrc::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(list_.rows().size())) return;
    // A copy: opening the thread may reload this list.
    const auto row = list_.rows()[static_cast<std::size_t>(indexPath.row)];
    if (auto screen = masterVC_.lock()) screen->postTB(tableView, row);
}

void TamvoFrmPostTBSrc::scrollViewDidScroll(kit::ScrollView&) {
    // Scroll and drag events go back to the pull table, which moves its pull views.
    if (auto table = masterTB_.lock()) table->tableViewDidScroll();
}

void TamvoFrmPostTBSrc::scrollViewDidEndDragging(kit::ScrollView&, bool) {
    if (auto table = masterTB_.lock()) table->tableViewDidEndDragging();
}
