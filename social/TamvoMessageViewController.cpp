/*
 * Runs the shop-message list. restart empties the list and asks for page 1 when logged in.
 * loadData sends a page request, and its answer comes back to pageArrived or pageLost, which first
 * ask paging_ whether that request is still current. Later pages come from the footer after a
 * delay scheduled under pageTimer, which restart and the destructor cancel. Subclasses give the
 * frames, cell type, request keys and row decoration.
 */
#include "social/TamvoMessageViewController.h"

#include "base/RunLoop.h"
#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/Screen.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoMessageItem.h"
#include "services/TamvoShopCartManager.h"
#include "social/MessageListModels.h"
#include "social/SocialViews.h"
#include "social/TamvoMessageCell.h"
#include "ui/TamvoLoginOfferView.h"
#include "ui/TamvoNoNetworkView.h"
#include "ui/WeakCalls.h"

// Only the delayed next-page block needs cancelling; request answers hold a weak pointer and find
// nothing to lock.
TamvoMessageViewController::~TamvoMessageViewController() {
    base::cancelPerforms(pageTimer());
}

void TamvoMessageViewController::viewDidLoad() {
    auto self = std::static_pointer_cast<TamvoMessageViewController>(shared_from_this());
    auto& root = *view();
    // Added before the table, so the clear table lies over the empty picture.
    backImageView_ = std::make_shared<kit::ImageView>(gfx::Image::named(kEmptyPicture));
    backImageView_->setFrame(emptyPictureFrame());
    backImageView_->setHidden(true);
    root.addSubview(backImageView_);
    addIdiomViews();
    messageTable_ = std::make_shared<kit::TableView>(tableFrame());
    messageTable_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    messageTable_->setBackgroundColor(gfx::Color::clear());
    messageTable_->setDataSource(self);
    messageTable_->setDelegate(self);
    root.addSubview(messageTable_);
    footer_ = TamvoLoadMoreFooter::attach(messageTable_, self);
    // Added after the table, both overlays take its frame; the retry reaches restart only while
    // this controller lives.
    noNetworkView_ = TamvoNoNetworkView::addTo(root, tableFrame(),
                                               weak_calls::call(self, &TamvoMessageViewController::restart));
    loginOffer_ = TamvoLoginOfferView::addTo(root, tableFrame());
    // A renewed login: what could not be fetched is asked again.
    weak_calls::observe(self, "userLogin", &TamvoMessageViewController::loggedIn);
    weak_calls::observe(self, "userlogout", &TamvoMessageViewController::loggedOut);
    // The shop's time-out logs out too.
    weak_calls::observe(self, "userLogout", &TamvoMessageViewController::loggedOut);
}

void TamvoMessageViewController::loggedOut(const base::Notification&) {
    // A page on its way is dropped with the list; its spinner goes now.
    loading_.ended();
    restart();
}

void TamvoMessageViewController::loggedIn(const base::Notification&) {
    restart();
}

void TamvoMessageViewController::viewWillAppear(bool) {
    loading_.appearing(*view());
    restart();
}

void TamvoMessageViewController::viewWillDisappear(bool) {
    loading_.disappearing();
}

void TamvoMessageViewController::restart() {
    // A page waiting for its second, or one on its way, belongs to the old list.
    base::cancelPerforms(pageTimer());
    // The old rows go and the table reloads before any request, so the previous list never stands
    // under the new answer.
    messageArray_.clear();
    noNetworkView_->setHidden(true);
    messageTable_->reloadData();
    // Taken before the login check, so both branches hand the same page-1 request to paging_:
    // loadData sends it, or it is marked failed here.
    const auto request = paging_.first();
    const bool loggedIn = TamvoLoginManager::shareManager()->isLogin();
    loginOffer_->setHidden(loggedIn);
    messageTable_->setHidden(!loggedIn);
    // Nothing reads as the answer while it is on its way: neither the empty
    // picture nor the footer, which comes with a page that has a next one
    // (over a list still empty its "上拉即可更新" stands where the answer goes).
    backImageView_->setHidden(true);
    footer_->setHidden(true);
    if (!loggedIn) {
        loading_.ended();
        paging_.fail(request);
        return;
    }
    loadData(request);
}

void TamvoMessageViewController::loadData(const ListPaging::Request& request) {
    net::Params params;
    // The keys differ by idiom: pager.pageSize and pager.pageNumber on the phone, page.pageSize
    // and page.pageNumber on the tablet.
    params.add(pageSizeKey(), paging_.pageSize());
    params.add(pageNumberKey(), request.page);
    loading_.began(*view());
    // The callbacks hold only a weak pointer, so a closed screen drops its answers. They carry the
    // request by value, so paging_ can tell which start each one answers.
    std::weak_ptr<TamvoMessageViewController> weak =
        std::static_pointer_cast<TamvoMessageViewController>(shared_from_this());
    TamvoShopCartManager::shopCartManager()->getSysMessage(
        params,
        [weak, request](const net::Request*, const Messages& items) {
            if (auto self = weak.lock()) self->pageArrived(request, items);
        },
        loading_.whenFailed([weak, request](const net::Request*, const net::Error*) {
            if (auto self = weak.lock()) self->pageLost(request);
        }));
}

void TamvoMessageViewController::pageArrived(const ListPaging::Request& request, const Messages& items) {
    // The item count goes to paging_; hasNextPage below then decides whether the footer shows.
    const auto outcome = paging_.accept(request, items.size());
    // An answer to an earlier start must not land in the new list.
    if (outcome == ListPaging::Outcome::drop) return;
    loading_.ended();
    // replace starts the list over; any other kept outcome appends, e.g. ten rows and a page of
    // four make fourteen.
    if (outcome == ListPaging::Outcome::replace) messageArray_.clear();
    // Null items are skipped, so cellForRowAtIndexPath can dereference every stored entry.
    for (const auto& item : items)
        if (item) messageArray_.push_back(item);
    footer_->setHidden(!paging_.hasNextPage());
    showRows();
}

void TamvoMessageViewController::pageLost(const ListPaging::Request& request) {
    // fail returns false for a request that is no longer current, and such a loss changes nothing
    // on screen.
    if (!paging_.fail(request)) return;
    loading_.ended();
    footer_->endRefreshing();
    // No first page: the empty picture would read as no messages.
    if (request.page == 1 && messageArray_.empty()) {
        backImageView_->setHidden(true);
        footer_->setHidden(true);
        noNetworkView_->setHidden(false);
    }
}

void TamvoMessageViewController::showRows() {
    // The empty picture shows only once an answer has left the list empty.
    backImageView_->setHidden(!messageArray_.empty());
    messageTable_->reloadData();
}

void TamvoMessageViewController::loadMoreFooterBeginRefreshing(TamvoLoadMoreFooter& footer) {
    // A pull-up with no next page, or while a page is on its way, only folds the footer back.
    if (!paging_.hasNextPage() || paging_.isLoading()) {
        footer.endRefreshing();
        return;
    }
    std::weak_ptr<TamvoMessageViewController> weak =
        std::static_pointer_cast<TamvoMessageViewController>(shared_from_this());
    // The block waits kNextPageDelay under pageTimer's key; if paging_ has no next request when it
    // runs, the footer just ends refreshing.
    base::performAfter(pageTimer(), kNextPageDelay, [weak] {
        auto self = weak.lock();
        if (!self) return;
        if (auto request = self->paging_.next())
            self->loadData(*request);
        else
            self->footer_->endRefreshing();
    });
}

void TamvoMessageViewController::scrollViewDidScroll(kit::ScrollView&) {
    if (footer_) footer_->scrollViewDidScroll();
}

void TamvoMessageViewController::scrollViewDidEndDragging(kit::ScrollView&, bool) {
    if (footer_) footer_->scrollViewDidEndDragging();
}

int TamvoMessageViewController::numberOfRowsInSection(kit::TableView&, int) {
    // Every reload ends the footer's loading.
    if (footer_) footer_->endRefreshing();
    return int(messageArray_.size());
}

double TamvoMessageViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return TamvoMessageCell::kRowHeight;
}

std::shared_ptr<kit::TableViewCell> TamvoMessageViewController::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<TamvoMessageCell>(
        tableView.dequeueReusableCellWithIdentifier(TamvoMessageCell::kReuseIdentifier));
    if (!cell) cell = makeCell();
    const auto& item = *messageArray_.at(std::size_t(indexPath.row));
    cell->timeLable().setText(item.megTime());
    cell->messageContent().setText(item.megContent());
    // The title comes from the message type; the time and text are shown as sent.
    cell->titleName().setText(shopMessageTitle(item.messageType()));
    // Row and count let the tablet pick a background for the row's place in the list.
    decorate(*cell, indexPath.row, int(messageArray_.size()));
    return cell;
}

void TamvoMessageViewController::didSelectRowAtIndexPath(kit::TableView& tableView,
                                                         const kit::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
}

// ---- Phone ------------------------------------------------------------------------

TamvoMessageViewController_iPhone::TamvoMessageViewController_iPhone()
    : TamvoMessageViewController(kShopMessagePageSizePhone) {}

gfx::Rect TamvoMessageViewController_iPhone::tableFrame() {
    const double width = view()->bounds().size.width;
    // For example, a 568-high screen gives 548, so the table runs from 74 to 74 + 494 = 568, the
    // screen's foot.
    const double applicationHeight = kit::Screen::main().bounds().size.height - 20;
    return {0, 74, width, applicationHeight - 54};
}

void TamvoMessageViewController_iPhone::addIdiomViews() {
    addSocialTopBar(*this, kTitle);
}

void TamvoMessageViewController_iPhone::navBackClick(kit::Button&) {
    popSocialScreen(*this);
}

std::shared_ptr<TamvoMessageCell> TamvoMessageViewController_iPhone::makeCell() const {
    return std::make_shared<TamvoMessageCell>();
}

void TamvoMessageViewController_iPhone::decorate(TamvoMessageCell& cell, int, int) const {
    // A reused cell keeps the pressed picture it was first given, so it is set once per cell.
    if (cell.selectedBackgroundView()) return;
    cell.setSelectedBackgroundView(
        std::make_shared<kit::ImageView>(gfx::Image::named("VYRK_iPhone_btnbar_p.png")));
}

// ---- Tablet ------------------------------------------------------------------------

TamvoMessageViewController_iPad::TamvoMessageViewController_iPad()
    : TamvoMessageViewController(kShopMessagePageSizeTablet) {}

void TamvoMessageViewController_iPad::addIdiomViews() {
    view()->setBackgroundColor(gfx::Color::rgb(0.95, 0.95, 0.95));
}

std::shared_ptr<TamvoMessageCell> TamvoMessageViewController_iPad::makeCell() const {
    return std::make_shared<TamvoMessageiPadCell>();
}

void TamvoMessageViewController_iPad::decorate(TamvoMessageCell& cell, int row, int count) const {
    // Both backgrounds are set on every use, because a reused cell may stand at another place in
    // the list.
    const auto [normal, pressed] = shopMessageRowPictures(row, count);
    cell.setBackgroundView(std::make_shared<kit::ImageView>(gfx::Image::named(normal)));
    cell.setSelectedBackgroundView(std::make_shared<kit::ImageView>(gfx::Image::named(pressed)));
}
