#include "forum/TamvoCollectListVC.h"

#include "base/RunLoop.h"
#include "forum/ForumNoNetworkView.h"
#include "forum/ForumNotifications.h"
#include "forum/TamvoCollectCell_iPhone.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "services/TamvoFriendManager.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoMemberWatch.h"
#include "ui/TamvoLoginOfferView.h"
#include "ui/UITableViewPull.h"
#include "ui/WeakCalls.h"

TamvoCollectListVC::~TamvoCollectListVC() {
    base::cancelPerforms(this);
}

void TamvoCollectListVC::viewDidLoad() {
    auto& root = *view();
    auto self = std::static_pointer_cast<TamvoCollectListVC>(shared_from_this());
    weak_calls::observe(self, forum_notifications::kCollectChanged, &TamvoCollectListVC::collectChanged);
    root.setBackgroundColor(gfx::Color::patternImage(gfx::Image::named(backgroundPicture())));
    const double top = addTopBar(root);
    const auto size = root.bounds().size;
    const gfx::Rect below{0, top, size.width, size.height - top};
    collectTB_ = std::make_shared<UITableViewPull>(below);
    collectTB_->setBackgroundColor(gfx::Color::clear());
    collectTB_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    collectTB_->setTableFooterView(std::make_shared<kit::View>());
    collectTB_->setSeparatorInset(7, 7);
    collectTB_->setDataSource(std::weak_ptr<kit::TableViewDataSource>(self));
    collectTB_->setDelegate(std::weak_ptr<kit::TableViewDelegate>(self));
    collectTB_->setPullDelegate(std::weak_ptr<PullRefreshDelegate>(self));
    root.addSubview(collectTB_);

    emptyView_ = std::make_shared<kit::View>(below);
    emptyView_->setBackgroundColor(gfx::Color::clear());
    emptyView_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    auto picture = std::make_shared<kit::ImageView>(gfx::Image::named(kEmptyPicture));
    const auto side = picture->frame().size;
    picture->setFrame({(below.size.width - side.width) / 2, 60, side.width, side.height});
    picture->setAutoresizingMask(kit::FlexibleLeftMargin | kit::FlexibleRightMargin);
    emptyView_->addSubview(picture);
    auto text = std::make_shared<kit::Label>(gfx::Rect{0, 70 + side.height, below.size.width, 24});
    text->setText(kEmptyText);
    text->setFont(gfx::Font::system(15));
    text->setTextColor(gfx::Color::rgb255(0xA0, 0xA0, 0xA0));
    text->setTextAlignment(gfx::TextAlignment::center);
    text->setBackgroundColor(gfx::Color::clear());
    text->setAutoresizingMask(kit::FlexibleWidth);
    emptyView_->addSubview(text);
    root.addSubview(emptyView_);
    noNetworkView_ = ForumNoNetworkView::addTo(
        root, below, weak_calls::call(self, &TamvoCollectListVC::getMineCollectList));
    loginOffer_ = TamvoLoginOfferView::addTo(root, below);
    // Nothing reads as the answer before it comes: the empty view waits for an empty first page.
    collectTB_->setHidden(true);
    emptyView_->setHidden(true);
    // A renewed login: what could not be fetched, or was another member's, is asked again.
    weak_calls::observe(self, "userLogin", &TamvoCollectListVC::loggedIn);
    // A logout, or a session's end whose login was declined, leaves nobody to list for.
    weak_calls::observe(self, "userlogout", &TamvoCollectListVC::loggedOut);
    weak_calls::observe(self, "userLogout", &TamvoCollectListVC::loggedOut);
    member_watch::watch(self, &TamvoCollectListVC::memberLeft);
}

void TamvoCollectListVC::loggedOut(const base::Notification&) {
    offerLogin();
}

void TamvoCollectListVC::loggedIn(const base::Notification&) {
    loginOffer_->setHidden(true);
    request(list_.first());
}

bool TamvoCollectListVC::offerLogin() {
    if (TamvoLoginManager::shareManager()->isLogin()) return false;
    hud_.stop();
    noNetworkView_->setHidden(true);
    collectTB_->setHidden(true);
    emptyView_->setHidden(true);
    loginOffer_->setHidden(false);
    return true;
}

void TamvoCollectListVC::showLoading() {
    // Page 1 on its way, also asked again over the rows shown (a thread
    // collected beside the tablet's list); a pull (either way) shows its own.
    if (!list_.paging().isLoading() || loadingPage_ != 1 || collectTB_->reloading()) return;
    noNetworkView_->setHidden(true);
    emptyView_->setHidden(true);
    hud_.startOver(*view());
}

void TamvoCollectListVC::memberLeft() {
    // The member's collection goes with her; the next member's comes with her login.
    list_ = ForumMemberList{};
    collectTB_->reloadData();
    // Neither her rows nor "nothing here": the next login's answer says which,
    // and nobody logged in is offered the login.
    collectTB_->setHidden(true);
    offerLogin();
}

void TamvoCollectListVC::showUnreached(bool unreached) {
    // The table stays under the picture so that a pull asks again.
    noNetworkView_->setHidden(!unreached);
    if (!unreached) return;
    shouldShowCollectList(true);
    // A table never reloaded has no pull view yet.
    collectTB_->reloadData();
}

void TamvoCollectListVC::collectChanged(const base::Notification&) {
    // A thread collected or let go anywhere: a list already shown asks its first page again.
    if (list_.paging().currentPage() > 0) request(list_.first());
}

void TamvoCollectListVC::viewWillAppear(bool) {
    if (offerLogin()) return;
    if (list_.rows().empty() && !list_.paging().isLoading())
        getMineCollectList();
    else
        showLoading();
}

void TamvoCollectListVC::shouldShowCollectList(bool show) {
    collectTB_->setHidden(!show);
    emptyView_->setHidden(show);
}

void TamvoCollectListVC::getMineCollectList() {
    request(list_.first());
}

void TamvoCollectListVC::tableViewNeedLoadNewData() {
    request(list_.first());
}

void TamvoCollectListVC::tableViewNeedLoadNextPageData() {
    if (auto next = list_.next()) {
        request(*next);
        return;
    }
    endLoadingSoon();
}

void TamvoCollectListVC::request(const ForumMemberList::Request& request) {
    if (offerLogin()) {
        list_.lose(request);
        return endLoadingSoon();
    }
    loginOffer_->setHidden(true);
    loadingPage_ = request.page;
    std::weak_ptr<TamvoCollectListVC> weak = std::static_pointer_cast<TamvoCollectListVC>(shared_from_this());
    TamvoFriendManager::shareManager()->getMineCollectList(
        list_.params(request),
        [weak, request](const nlohmann::json* reply) {
            if (auto self = weak.lock()) self->answered(request, reply);
        },
        [weak, request](const net::Request*, const net::Error*) {
            if (auto self = weak.lock()) self->lost(request);
        });
    showLoading();
}

void TamvoCollectListVC::answered(const ForumMemberList::Request& request, const nlohmann::json* reply) {
    // A refusal (its status already in the HUD) changes no rows, but the pull ends.
    const auto result = list_.take(request, reply);
    if (result == ForumMemberList::Result::stale) return;
    hud_.stop();
    // The login ended meanwhile (a session's end answers with it).
    if (offerLogin()) return endLoadingSoon();
    if (result != ForumMemberList::Result::refused) {
        showUnreached(false);
        shouldShowCollectList(!list_.rows().empty());
        collectTB_->reloadData();
    } else if (request.page == 1 && list_.rows().empty()) {
        showUnreached(true);
    }
    endLoadingSoon();
}

void TamvoCollectListVC::lost(const ForumMemberList::Request& request) {
    if (!list_.lose(request)) return;
    hud_.stop();
    if (offerLogin()) return endLoadingSoon();
    if (request.page == 1 && list_.rows().empty()) showUnreached(true);
    endLoadingSoon();
}

void TamvoCollectListVC::endLoadingSoon() {
    std::weak_ptr<TamvoCollectListVC> weak = std::static_pointer_cast<TamvoCollectListVC>(shared_from_this());
    base::performAfter(this, kDoneLoadingDelay, [weak] {
        if (auto self = weak.lock()) self->collectTB_->doneLoadingTableViewData();
    });
}

int TamvoCollectListVC::numberOfRowsInSection(kit::TableView&, int) {
    return static_cast<int>(list_.rows().size());
}

std::shared_ptr<kit::TableViewCell> TamvoCollectListVC::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<TamvoCollectCell_iPhone>(
        tableView.dequeueReusableCellWithIdentifier(TamvoCollectCell_iPhone::kReuseIdentifier));
    if (!cell) cell = makeCell();
    if (indexPath.row >= 0 && indexPath.row < static_cast<int>(list_.rows().size()))
        cell->setRow(list_.rows()[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

void TamvoCollectListVC::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(list_.rows().size())) return;
    const auto row = list_.rows()[static_cast<std::size_t>(indexPath.row)];
    openThread(row);
}

void TamvoCollectListVC::scrollViewDidScroll(kit::ScrollView&) {
    collectTB_->tableViewDidScroll();
}

void TamvoCollectListVC::scrollViewDidEndDragging(kit::ScrollView&, bool) {
    collectTB_->tableViewDidEndDragging();
}

void TamvoCollectListVC::backBtnTapped() {
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
