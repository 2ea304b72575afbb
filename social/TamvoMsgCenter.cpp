#include "social/TamvoMsgCenter.h"

#include <cmath>

#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "services/TamvoForumManager.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoMemberWatch.h"
#include "services/TamvoMessageItem.h"
#include "social/SocialViews.h"
#include "social/TamvoForumMsgCell.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoLoginOfferView.h"
#include "ui/TamvoNoNetworkView.h"
#include "ui/UITableViewPull.h"
#include "ui/WeakCalls.h"

TamvoMsgCenter::~TamvoMsgCenter() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
    base::cancelPerforms(this);
}

void TamvoMsgCenter::viewDidLoad() {
    auto self = std::static_pointer_cast<TamvoMsgCenter>(shared_from_this());
    auto& root = *view();
    const double top = addSocialTopBar(*this, kTitle);
    // Behind the clear table, hidden until a first page says there is nothing.
    const double side = 200;
    backImageView_ = std::make_shared<kit::ImageView>(gfx::Image::named(kEmptyPicture));
    backImageView_->setFrame({std::round((root.bounds().size.width - side) / 2), top + 56, side, side});
    backImageView_->setAutoresizingMask(kit::FlexibleLeftMargin | kit::FlexibleRightMargin);
    backImageView_->setHidden(true);
    root.addSubview(backImageView_);
    msgTB_ = std::make_shared<UITableViewPull>(
        gfx::Rect{0, top, root.bounds().size.width, root.bounds().size.height - top});
    msgTB_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    msgTB_->setPullDelegate(self);
    msgTB_->setDataSource(self);
    msgTB_->setDelegate(self);
    msgTB_->setBackgroundColor(gfx::Color::clear());
    msgTB_->setTableFooterView(std::make_shared<kit::View>());
    msgTB_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    msgTB_->setSeparatorInset(7, 7);
    const double width = textWidth();
    msgTB_->registerCellFactory(TamvoForumMsgCell::kReuseIdentifier,
                                [width] { return std::make_shared<TamvoForumMsgCell>(width); });
    root.addSubview(msgTB_);
    noNetworkView_ = TamvoNoNetworkView::addTo(root, msgTB_->frame(),
                                               weak_calls::call(self, &TamvoMsgCenter::askFirstPage));
    loginOffer_ = TamvoLoginOfferView::addTo(root, msgTB_->frame());
    // A renewed login: what could not be fetched, or was another member's, is asked again.
    weak_calls::observe(self, "userLogin", &TamvoMsgCenter::loggedIn);
    // A logout, or a session's end whose login was declined, leaves nobody to list for.
    weak_calls::observe(self, "userlogout", &TamvoMsgCenter::loggedOut);
    weak_calls::observe(self, "userLogout", &TamvoMsgCenter::loggedOut);
    member_watch::watch(self, &TamvoMsgCenter::memberLeft);
}

void TamvoMsgCenter::askFirstPage() {
    getMyForumMsgList(paging_.first());
}

void TamvoMsgCenter::loggedIn(const base::Notification&) {
    loginOffer_->setHidden(true);
    askFirstPage();
}

void TamvoMsgCenter::loggedOut(const base::Notification&) {
    offerLogin();
}

bool TamvoMsgCenter::offerLogin() {
    if (TamvoLoginManager::shareManager()->isLogin()) return false;
    hud_.stop();
    backImageView_->setHidden(true);
    noNetworkView_->setHidden(true);
    msgTB_->setHidden(true);
    loginOffer_->setHidden(false);
    return true;
}

void TamvoMsgCenter::showLoading() {
    if (!paging_.isLoading() || (!msgArr_.empty() && !msgTB_->isHidden())) return;
    // A pull's own view shows its wait: one spinner, not a second over it.
    if (msgTB_->reloading()) return;
    backImageView_->setHidden(true);
    noNetworkView_->setHidden(true);
    hud_.startOver(*view());
}

void TamvoMsgCenter::memberLeft() {
    // The member's messages go with her; the next member's come with her login.
    msgArr_.clear();
    msgTB_->reloadData();
}

void TamvoMsgCenter::viewWillAppear(bool) {
    if (offerLogin()) return;
    if (msgArr_.empty() && !paging_.isLoading())
        getMyForumMsgList(paging_.first());
    else
        showLoading();
}

void TamvoMsgCenter::backBtnTapped(kit::Control&) {
    popSocialScreen(*this);
}

void TamvoMsgCenter_iPhone::backBtnTapped(kit::Control& sender) {
    base::NotificationCenter::defaultCenter().post("updataReadInfo");
    TamvoMsgCenter::backBtnTapped(sender);
}

void TamvoMsgCenter::tableViewNeedLoadNewData() {
    getMyForumMsgList(paging_.first());
}

void TamvoMsgCenter::tableViewNeedLoadNextPageData() {
    if (auto request = paging_.next())
        getMyForumMsgList(*request);
    else
        endLoadingSoon();  // nothing more (or a page on its way): fold the pull view back
}

void TamvoMsgCenter::scrollViewDidScroll(kit::ScrollView&) {
    msgTB_->tableViewDidScroll();
}

void TamvoMsgCenter::scrollViewDidEndDragging(kit::ScrollView&, bool) {
    msgTB_->tableViewDidEndDragging();
}

void TamvoMsgCenter::getMyForumMsgList(const ListPaging::Request& request) {
    if (offerLogin()) {
        paging_.fail(request);
        return endLoadingSoon();
    }
    loginOffer_->setHidden(true);
    msgTB_->setHidden(false);
    net::Params params;
    params.add("pageSize", paging_.pageSize());
    params.add("pageNo", request.page);
    params.add("issys", false);
    std::weak_ptr<TamvoMsgCenter> weak = std::static_pointer_cast<TamvoMsgCenter>(shared_from_this());
    TamvoForumManager::shareManager()->getMessage(
        params,
        [weak, request](const Messages& items) {
            if (auto self = weak.lock()) self->pageArrived(request, items);
        },
        [weak, request](const net::Request*, const net::Error*) {
            if (auto self = weak.lock()) self->pageLost(request);
        });
    showLoading();
}

void TamvoMsgCenter::pageArrived(const ListPaging::Request& request, const Messages& items) {
    const auto outcome = paging_.accept(request, items.size());
    // An answer to an older pull (a pull-down since) adds nothing to the new list.
    if (outcome == ListPaging::Outcome::drop) return;
    hud_.stop();
    if (offerLogin()) return endLoadingSoon();
    if (outcome == ListPaging::Outcome::replace) {
        msgArr_.clear();
        if (items.empty()) ProgressHUD::stopWithError(kForumMessagesEmpty);
    }
    const double width = textWidth();
    for (const auto& item : items)
        if (item) msgArr_.push_back(forumMessageRow(item, width));
    backImageView_->setHidden(!msgArr_.empty());
    noNetworkView_->setHidden(true);
    msgTB_->reloadData();
    endLoadingSoon();
}

void TamvoMsgCenter::pageLost(const ListPaging::Request& request) {
    // Rows stay; the pull view stops waiting. A first page that never came
    // says so rather than leave a blank that reads as no messages.
    if (!paging_.fail(request)) return;
    hud_.stop();
    if (offerLogin()) return endLoadingSoon();
    if (request.page == 1 && msgArr_.empty()) {
        backImageView_->setHidden(true);
        noNetworkView_->setHidden(false);
        // A table never reloaded has no pull view yet.
        msgTB_->reloadData();
    }
    endLoadingSoon();
}

void TamvoMsgCenter::endLoadingSoon() {
    std::weak_ptr<TamvoMsgCenter> weak = std::static_pointer_cast<TamvoMsgCenter>(shared_from_this());
    base::performAfter(this, kDoneLoadingDelay, [weak] {
        if (auto self = weak.lock()) self->msgTB_->doneLoadingTableViewData();
    });
}

int TamvoMsgCenter::numberOfRowsInSection(kit::TableView&, int) {
    return int(msgArr_.size());
}

double TamvoMsgCenter::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath) {
    return msgArr_.at(std::size_t(indexPath.row)).height;
}

std::shared_ptr<kit::TableViewCell> TamvoMsgCenter::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                          const kit::IndexPath& indexPath) {
    auto cell = std::static_pointer_cast<TamvoForumMsgCell>(
        tableView.dequeueReusableCellWithIdentifier(TamvoForumMsgCell::kReuseIdentifier));
    cell->showMessage(msgArr_.at(std::size_t(indexPath.row)));
    return cell;
}

void TamvoMsgCenter::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto& item = msgArr_.at(std::size_t(indexPath.row)).item;
    if (!item->megStatue()) markRead(item);
}

void TamvoMsgCenter::markRead(const std::shared_ptr<TamvoMessageItem>& item) {
    // The spinner lets touches through: a second tap while the first is answered sends nothing.
    auto& marking = marking_.of(std::to_string(item->megId()));
    if (!marking.begin(*view())) return;
    net::Params params;
    params.add("messageId", item->megId());
    std::weak_ptr<TamvoMsgCenter> weak = std::static_pointer_cast<TamvoMsgCenter>(shared_from_this());
    TamvoForumManager::shareManager()->updataReadStatue(
        params, marking.whenDone([weak, item](const nlohmann::json&) {
            item->setMegStatue(true);  // read, whatever it showed meanwhile
            // The user centre counts again now that the server has it read,
            // even when this list was left before the answer.
            base::NotificationCenter::defaultCenter().post("updataReadInfo");
            if (auto self = weak.lock()) self->msgTB_->reloadData();
        }),
        // Unanswered, the row stays as the list last showed it until the
        // manager's look-up finds it read (then the block above runs) or not.
        marking.whenFailed(TamvoTapWait::send(TamvoForumManager::kMarkReadDeed),
                           [](const net::Request*, const net::Error*) {}));
}
