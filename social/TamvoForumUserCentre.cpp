#include "social/TamvoForumUserCentre.h"

#include <utility>

#include "base/NotificationCenter.h"
#include "gfx/Image.h"
#include "kit/Label.h"
#include "kit/RemoteImageView.h"
#include "services/TamvoForumManager.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoServerBack.h"
#include "social/KQAccountCell.h"
#include "ui/TamvoNoNetworkMark.h"
#include "ui/TamvoNoNetworkView.h"
#include "ui/TamvoScreens.h"
#include "ui/TamvoTapWait.h"
#include "ui/WeakCalls.h"

TamvoForumUserCentre::~TamvoForumUserCentre() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
    TamvoServerBack::forget(this);
}

void TamvoForumUserCentre::viewDidLoad() {
    initNotifi();
    auto self = std::static_pointer_cast<TamvoForumUserCentre>(shared_from_this());
    optionTB_ = std::make_shared<kit::TableView>(tableFrame());
    optionTB_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    optionTB_->setBackgroundColor(gfx::Color::clear());
    optionTB_->setTableFooterView(std::make_shared<kit::View>());
    optionTB_->setSeparatorColor(gfx::Color::white());
    optionTB_->setSeparatorInset(7, 7);
    optionTB_->setDataSource(self);
    optionTB_->setDelegate(self);
    view()->addSubview(optionTB_);
    addPaneViews();
}

void TamvoForumUserCentre::initNotifi() {
    auto self = std::static_pointer_cast<TamvoForumUserCentre>(shared_from_this());
    weak_calls::observe(self, "userLogin", &TamvoForumUserCentre::recvLoginMsg);
    weak_calls::observe(self, "updataPersonInfo", &TamvoForumUserCentre::updateUserInfoCell);
    weak_calls::observe(self, "userlogout", &TamvoForumUserCentre::recvLogoutMsg);
    // The shop's time-out logs out too.
    weak_calls::observe(self, "userLogout", &TamvoForumUserCentre::recvLogoutMsg);
    weak_calls::observe(self, "updataReadInfo", &TamvoForumUserCentre::updateUserInfoRead);
}

void TamvoForumUserCentre::viewWillAppear(bool) {
    // Back without a login (the form closed): the row chosen before it is forgotten.
    auto login = TamvoLoginManager::shareManager();
    if (!login->isLogin()) rowAfterLogin_.reset();
    // Her profile that could not load is asked for again as the counts are.
    login->loadWhatFailed();
    loadDataNum();
}

void TamvoForumUserCentre::loadDataNum() {
    TamvoServerBack::forget(this);
    if (!TamvoLoginManager::shareManager()->isLogin()) {
        hud_.stop();
        counts_.clear();
        showUnreached(false);
        optionTB_->reloadData();
        return;
    }
    const auto ticket = counts_.begin();
    latestTicket_ = ticket;
    // Asked again: what the last ask could not reach is not said while this one waits.
    showUnreached(false);
    hud_.startLoadOver(*view());
    std::weak_ptr<TamvoForumUserCentre> weak =
        std::static_pointer_cast<TamvoForumUserCentre>(shared_from_this());
    // A refusal changes nothing (its alert is the manager's).
    TamvoForumManager::shareManager()->getUnreadNum(
        [weak, ticket](const nlohmann::json& reply) {
            if (auto self = weak.lock()) self->countsArrived(ticket, reply);
        },
        [weak, ticket](const net::Request*, const net::Error* error) {
            if (auto self = weak.lock()) self->countsFailed(ticket, error);
        });
}

void TamvoForumUserCentre::countsArrived(std::uint64_t ticket, const nlohmann::json& reply) {
    if (ticket == latestTicket_) {
        hud_.stop();
        showUnreached(false);
    }
    if (counts_.accept(ticket, reply, TamvoLoginManager::shareManager()->isLogin())) optionTB_->reloadData();
}

void TamvoForumUserCentre::countsFailed(std::uint64_t ticket, const net::Error* error) {
    if (ticket == latestTicket_) hud_.stop();
    if (ticket != latestTicket_ || !TamvoLoginManager::shareManager()->isLogin()) return;
    // However they failed (a refusal the manager told included), counts
    // that are old or were never read must not read as the member's.
    counts_.clear();
    showUnreached(true);
    optionTB_->reloadData();
    // Said under the rows, and in words over them (or where a person who left meanwhile is).
    TamvoTapWait::tell(TamvoTapWait::fetch(), error);
    if (error)
        TamvoServerBack::atNextAnswer(this, [weak = weak_from_this()] {
            if (auto self = std::static_pointer_cast<TamvoForumUserCentre>(weak.lock())) self->loadDataNum();
        });
}

void TamvoForumUserCentre::showUnreached(bool unreached) {
    if (!unreached) return unreached_.hide(*optionTB_);
    std::weak_ptr<TamvoForumUserCentre> weak =
        std::static_pointer_cast<TamvoForumUserCentre>(shared_from_this());
    unreached_.show(*optionTB_, [weak] {
        if (auto self = weak.lock()) self->loadDataNum();
    });
}

void TamvoForumUserCentre::updateUserInfoCell(const base::Notification&) {
    optionTB_->reloadRowsAtIndexPaths({{0, 0}}, kit::TableViewRowAnimation::None);
    loadDataNum();
}

void TamvoForumUserCentre::recvLoginMsg(const base::Notification& notification) {
    updateUserInfoCell(notification);
    // The row that asked for this login opens now that it can.
    const auto row = std::exchange(rowAfterLogin_, std::nullopt);
    if (row && TamvoLoginManager::shareManager()->isLogin()) openRow(*row);
}

void TamvoForumUserCentre::recvLogoutMsg(const base::Notification& notification) {
    rowAfterLogin_.reset();
    closeOpenedScreens();
    updateUserInfoCell(notification);
}

void TamvoForumUserCentre::openRow(int row) {
    if (row > 0) pushScreen(createScreen(screenOfRow(row), kUserCentreRows.at(std::size_t(row)).title));
}

void TamvoForumUserCentre::updateUserInfoRead(const base::Notification&) {
    loadDataNum();
}

int TamvoForumUserCentre::numberOfRowsInSection(kit::TableView&, int) {
    return int(kUserCentreRows.size());
}

double TamvoForumUserCentre::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath) {
    return indexPath.row == 0 ? kAccountRowHeight : kRowHeight;
}

std::shared_ptr<kit::TableViewCell> TamvoForumUserCentre::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    if (indexPath.row == 0) return accountCell(tableView);
    auto cell = std::dynamic_pointer_cast<KQMineCell>(
        tableView.dequeueReusableCellWithIdentifier(KQMineCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<KQMineCell>();
    auto& content = *cell->contentView();
    for (int tag : {kMessagesBadgeTag, kFriendsBadgeTag})
        if (auto* badge = content.viewWithTag(tag)) badge->removeFromSuperview();
    if (indexPath.row == 1) content.addSubview(makeCountBadge(counts_.messageNum(), kMessagesBadgeTag));
    if (indexPath.row == 4) content.addSubview(makeCountBadge(counts_.friendNum(), kFriendsBadgeTag));
    const auto& row = kUserCentreRows.at(std::size_t(indexPath.row));
    cell->imageView().setImage(gfx::Image::named(row.picture));
    cell->textLabel().setText(row.title);
    cell->detailTextLabel()->setText(row.subtitle);
    return cell;
}

std::shared_ptr<kit::TableViewCell> TamvoForumUserCentre::accountCell(kit::TableView& tableView) {
    auto cell = std::dynamic_pointer_cast<KQAccountCell>(
        tableView.dequeueReusableCellWithIdentifier(KQAccountCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<KQAccountCell>();
    using Fetch = TamvoLoginManager::Fetch;
    const auto& login = *TamvoLoginManager::shareManager();
    const bool loggedIn = login.isLogin();
    const auto shown = !loggedIn                               ? AccountRow::loggedOut
                       : login.profileFetch() == Fetch::loaded ? AccountRow::profile
                                                               : AccountRow::profileNotIn;
    const auto texts =
        accountRowTexts(shown, login.userNickName(), login.addressString(), login.signString());
    if (loggedIn && login.profileFetch() == Fetch::unreached && !profileMark_)
        profileMark_ = std::make_shared<TamvoNoNetworkMark>(
            [] { TamvoLoginManager::shareManager()->loadWhatFailed(); }, view());
    cell->showUnreached(loggedIn && login.profileFetch() == Fetch::unreached ? profileMark_ : nullptr);
    cell->setAccessoryType(loggedIn ? kit::TableViewCellAccessoryType::None
                                    : kit::TableViewCellAccessoryType::DisclosureIndicator);
    cell->setIsLogin(loggedIn);
    cell->textLabel().setText(texts.title);
    cell->detailTextLabel()->setText(texts.detail);
    cell->signLabel().setText(texts.sign);
    if (!loggedIn)
        cell->avatar().setImageURL({});
    else if (!login.imagePath().empty())
        cell->avatar().setImageURL(login.imagePath());
    return cell;
}

TamvoNoNetworkMark* TamvoForumUserCentre::profileMark() const {
    return profileMark_ && profileMark_->superview() ? profileMark_.get() : nullptr;
}

void TamvoForumUserCentre::didSelectRowAtIndexPath(kit::TableView& tableView,
                                                   const kit::IndexPath& indexPath) {
    if (deselectsFirst()) tableView.deselectRowAtIndexPath(indexPath, true);
    const int row = indexPath.row;
    if (!TamvoLoginManager::shareManager()->isLogin()) {
        if (row == 0) {
            base::NotificationCenter::defaultCenter().post("pushToLogin");
            return;
        }
        auto alert = std::make_shared<kit::AlertView>(
            std::nullopt, std::string(kLoginQuestion),
            std::static_pointer_cast<TamvoForumUserCentre>(shared_from_this()), std::string("取消"),
            std::vector<std::string>{"确定"});
        alert->setTag(kLoginAlertTag);
        alert->show();
        rowAfterLogin_ = row;
        return;
    }
    openRow(row);
    tableView.deselectRowAtIndexPath(indexPath, true);
}

void TamvoForumUserCentre::clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) {
    if (alertView.tag() != kLoginAlertTag) return;
    if (buttonIndex != 1) {
        rowAfterLogin_.reset();
        return;
    }
    base::NotificationCenter::defaultCenter().post("pushToLogin");
}
