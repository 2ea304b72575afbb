/*
 * Runs the friends screen. It fetches the friend groups and the pending requests through the
 * friend manager, keeps them in FriendListModel, and feeds them to the table as its data source
 * and delegate. Each of the two loads bumps its own ask counter and sets its loading flag. An
 * answer is taken only while its captured counter still matches, so a logout or a newer ask turns
 * older answers into no-ops. After every change, showReach picks which of the login offer,
 * no-network picture, table and empty text is visible. viewDidLoad must run first, since it builds
 * the views that the other methods use.
 */
#include "social/TamvoFriendListVC.h"

#include <cmath>

#include "base/NotificationCenter.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/LongPressGestureRecognizer.h"
#include "kit/NavigationController.h"
#include "services/TamvoFriendManager.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoMemberWatch.h"
#include "social/SocialViews.h"
#include "social/TamvoEditGroupVC.h"
#include "social/TamvoFriendListCell.h"
#include "social/TamvoFriendSearchListVC.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoLoginOfferView.h"
#include "ui/TamvoNoNetworkView.h"
#include "ui/TamvoScreens.h"
#include "ui/WeakCalls.h"

TamvoFriendListVC::~TamvoFriendListVC() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void TamvoFriendListVC::viewDidLoad() {
    // Observers are registered before initView, whose closing showReach then sees the initial
    // login state. Both calls use shared_from_this, so the screen must already be held by a
    // std::shared_ptr.
    initNotifi();
    initView();
}

void TamvoFriendListVC::initNotifi() {
    // The cast back to the concrete type lets member pointers of this class be bound to the owner.
    auto self = std::static_pointer_cast<TamvoFriendListVC>(shared_from_this());
    // Both editor notifications reload only the friend groups; the request list is left as it is.
    weak_calls::observe(self, "ModifyGroupInPost", &TamvoFriendListVC::groupsChanged);
    weak_calls::observe(self, "DeleteNewGroupInPost", &TamvoFriendListVC::groupsChanged);
    // A renewed login: what could not be fetched, or was another member's, is asked again.
    weak_calls::observe(self, "userLogin", &TamvoFriendListVC::loggedIn);
    // A logout, or a session's end whose login was declined, leaves nobody to list for.
    weak_calls::observe(self, "userlogout", &TamvoFriendListVC::loggedOut);
    weak_calls::observe(self, "userLogout", &TamvoFriendListVC::loggedOut);
    member_watch::watch(self, &TamvoFriendListVC::memberLeft);
}

// Both lists are asked again even if loaded, and each ask bumps its counter, so any load still on
// its way from before the login is ignored.
void TamvoFriendListVC::loggedIn(const base::Notification&) {
    getFriendList();
    getUnVerifyFriend();
}

void TamvoFriendListVC::loggedOut(const base::Notification&) {
    // What is on its way belongs to the member who left.
    ++friendsAsk_;
    ++requestsAsk_;
    // The bumped counters make the pending callbacks return early, so nothing else would clear
    // these flags. Clearing them lets showReach end the spinner.
    friendsLoading_ = requestsLoading_ = false;
    showReach();
}

void TamvoFriendListVC::memberLeft() {
    // The member's groups, friends and requests go with her; the next member's come with her login.
    model_ = FriendListModel{};
    // reloadData makes the table read the now empty model. showReach is not called here, so
    // visibility stays as it was until the next load, login or logout.
    friendListTB_->reloadData();
}

// This is the retry bound to the no-network view. Only the parts flagged unreached are asked
// again; a flag is cleared only by an arriving answer.
void TamvoFriendListVC::reloadUnreached() {
    if (friendsUnreached_) getFriendList();
    if (requestsUnreached_) getUnVerifyFriend();
}

void TamvoFriendListVC::showReach() {
    const bool loggedIn = TamvoLoginManager::shareManager()->isLogin();
    const bool loading = loggedIn && (friendsLoading_ || requestsLoading_);
    // Example: logged in, friends arrived, requests failed with none held. Loading is false and
    // requestsUnreached_ holds without a request list, so the picture shows and the table and
    // empty text hide. A failed refresh while the model already holds that list leaves unreached
    // false, and the old rows stay.
    const bool unreached =
        loggedIn && !loading &&
        ((friendsUnreached_ && !model_.hasFriendList()) || (requestsUnreached_ && !model_.hasRequestList()));
    // The spinner stands over the list's own pane, over rows already shown
    // too (they stay while asked for again), so what the manager tells of a
    // failed load follows it there rather than the middle of the window.
    if (loading && !loadWait_.isWaiting()) loadWait_.began(*view());
    if (!loading && loadWait_.isWaiting()) loadWait_.ended();
    loginOffer_->setHidden(loggedIn);
    noNetworkView_->setHidden(!unreached);
    friendListTB_->setHidden(!loggedIn || unreached || !listShown_);
    // The empty text needs the list never shown (listShown_ false) and nothing loading, so it
    // never flashes during a load.
    emptyView_->setHidden(!loggedIn || unreached || loading || listShown_);
}

void TamvoFriendListVC::initView() {
    auto self = std::static_pointer_cast<TamvoFriendListVC>(shared_from_this());
    auto& root = *view();
    std::shared_ptr<TamvoNavgationView> bar;
    // The returned value is used as the top of the search row; the bar comes back through the
    // pointer so the add-group button can sit on it.
    const double top = addSocialTopBar(*this, kTitle, &bar);
    const double width = root.bounds().size.width;

    // layout() is pure virtual, so the frame comes from the subclass's idiom table.
    addNewGroupBtn_ = addSocialButton(*bar, layout().addButtonFrame, "添加分组", false);
    addNewGroupBtn_->addTarget(self, &TamvoFriendListVC::addGroupButtonTapped,
                               kit::ControlEventTouchUpInside);

    // width - 80 leaves room for the 52-wide search button. At width 320 the field spans x 10 to
    // 250 and the button spans 258 to 310, with a 10 margin on the right.
    friendSearchTF_ = std::make_shared<kit::TextField>(gfx::Rect{10, top + 7, width - 80, 30});
    friendSearchTF_->setBorderStyle(kit::TextBorderStyle::RoundedRect);
    friendSearchTF_->setPlaceholder("输入好友昵称");
    friendSearchTF_->setFont(gfx::Font::system(14));
    friendSearchTF_->setTextInsets(6, 6);
    friendSearchTF_->setAutoresizingMask(kit::FlexibleWidth);
    // The delegate is set only when a subclass returns true, so textFieldShouldReturn runs only
    // there.
    if (returnEndsSearchEditing()) friendSearchTF_->setDelegate(self);
    root.addSubview(friendSearchTF_);
    auto search = addSocialButton(root, {width - 62, top + 7, 52, 30}, "搜索", true);
    search->setAutoresizingMask(kit::FlexibleLeftMargin);
    search->addTarget(self, &TamvoFriendListVC::searchBtnTapped, kit::ControlEventTouchUpInside);

    // The list fills the view below the search row. For example, top 64 in a 480-high view gives y
    // 108 and height 372.
    const gfx::Rect listFrame{0, top + kSearchRowHeight, width,
                              root.bounds().size.height - top - kSearchRowHeight};
    friendListTB_ = std::make_shared<kit::TableView>(listFrame);
    friendListTB_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    friendListTB_->setBackgroundColor(gfx::Color::clear());
    friendListTB_->setTableFooterView(std::make_shared<kit::View>());
    friendListTB_->setSeparatorColor(gfx::Color::rgb255(0xC8, 0xC8, 0xC8));
    friendListTB_->setSeparatorInset(7, 7);
    friendListTB_->setDataSource(self);
    friendListTB_->setDelegate(self);
    // The factories live in the table, which this screen owns. They capture a weak pointer so the
    // table does not keep the screen alive.
    std::weak_ptr<TamvoFriendListVC> weak = self;
    friendListTB_->registerCellFactory(TamvoFriendListCell::kReuseIdentifier,
                                       [weak]() -> std::shared_ptr<kit::TableViewCell> {
                                           auto cell = std::make_shared<TamvoFriendListCell>();
                                           auto press = std::make_shared<kit::LongPressGestureRecognizer>();
                                           // A cell built after the screen is gone gets no
                                           // long-press target.
                                           if (auto screen = weak.lock())
                                               press->addTarget(screen, &TamvoFriendListVC::longPresee);
                                           cell->addGestureRecognizer(press);
                                           return cell;
                                       });
    friendListTB_->registerCellFactory(TamvoUnVerifyCell::kReuseIdentifier, [weak] {
        auto cell = std::make_shared<TamvoUnVerifyCell>();
        if (auto screen = weak.lock()) {
            // Both buttons send the row in their tag, which cellForRowAtIndexPath sets on every
            // reuse.
            cell->ignoreBtn().addTarget(screen, &TamvoFriendListVC::ignoreAddFriendRequest,
                                        kit::ControlEventTouchUpInside);
            cell->addBtn().addTarget(screen, &TamvoFriendListVC::agreeAddFriendRequest,
                                     kit::ControlEventTouchUpInside);
        }
        return cell;
    });
    friendListTB_->registerCellFactory(TamvoNoRequestCell::kReuseIdentifier,
                                       [] { return std::make_shared<TamvoNoRequestCell>(); });
    root.addSubview(friendListTB_);

    // The empty text, the picture and the login offer share the table's frame; showReach keeps at
    // most one of them in view with the table.
    emptyView_ = std::make_shared<kit::View>(listFrame);
    emptyView_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    auto empty = addSocialLabel(*emptyView_, {0, 80, width, 24}, gfx::Font::system(15));
    empty->setTextAlignment(gfx::TextAlignment::center);
    empty->setAutoresizingMask(kit::FlexibleWidth);
    empty->setText("暂无好友信息");
    root.addSubview(emptyView_);
    noNetworkView_ = TamvoNoNetworkView::addTo(root, listFrame,
                                               weak_calls::call(self, &TamvoFriendListVC::reloadUnreached));
    loginOffer_ = TamvoLoginOfferView::addTo(root, listFrame);
    // The table stays hidden until an answer brings a friend or request list
    // (shouldShowCollectList).
    listShown_ = false;
    showReach();
}

void TamvoFriendListVC::viewWillAppear(bool) {
    // Only lists that are missing and not already on their way are fetched, so returning to the
    // screen does not ask again.
    if (!model_.hasFriendList() && !friendsLoading_) getFriendList();
    if (!model_.hasRequestList() && !requestsLoading_) getUnVerifyFriend();
    showAddGroupButton();
    showReach();
    // The spinner that showReach began is tied to this view's appearing and disappearing.
    loadWait_.appearing(*view());
}

void TamvoFriendListVC::viewWillDisappear(bool) {
    loadWait_.disappearing();
}

void TamvoFriendListVC::groupsChanged(const base::Notification&) {
    getFriendList();
}

void TamvoFriendListVC::getFriendList() {
    // With nobody logged in nothing is asked; showReach shows the login offer.
    if (!TamvoLoginManager::shareManager()->isLogin()) return showReach();
    auto self = std::static_pointer_cast<TamvoFriendListVC>(shared_from_this());
    std::weak_ptr<TamvoFriendListVC> weak = self;
    // Example: ask 3 is sent, a logout bumps the counter to 4, and ask 3's reply or failure is
    // dropped.
    const auto ask = ++friendsAsk_;
    friendsLoading_ = true;
    // A failed load keeps the list (the manager shows why); one never loaded says it could not be.
    TamvoFriendManager::shareManager()->getFriendList(
        {},
        [weak, ask](const nlohmann::json* reply) {
            auto screen = weak.lock();
            if (screen && ask == screen->friendsAsk_) screen->friendListArrived(reply);
        },
        [weak, ask](const net::Request*, const net::Error*) {
            auto screen = weak.lock();
            if (!screen || ask != screen->friendsAsk_) return;
            // The model is left untouched, so showReach shows the picture only if no friend list
            // was ever taken.
            screen->friendsLoading_ = false;
            screen->friendsUnreached_ = true;
            screen->showReach();
        });
    // This runs right after the ask so the spinner starts at once.
    showReach();
}

void TamvoFriendListVC::getUnVerifyFriend() {
    if (!TamvoLoginManager::shareManager()->isLogin()) return showReach();
    auto self = std::static_pointer_cast<TamvoFriendListVC>(shared_from_this());
    std::weak_ptr<TamvoFriendListVC> weak = self;
    // The requests have their own counter, so a friends ask never invalidates a requests answer.
    const auto ask = ++requestsAsk_;
    requestsLoading_ = true;
    TamvoFriendManager::shareManager()->getUnVerifyFriendList(
        {},
        [weak, ask](const nlohmann::json* reply) {
            auto screen = weak.lock();
            if (screen && ask == screen->requestsAsk_) screen->requestListArrived(reply);
        },
        [weak, ask](const net::Request*, const net::Error*) {
            auto screen = weak.lock();
            if (!screen || ask != screen->requestsAsk_) return;
            screen->requestsLoading_ = false;
            screen->requestsUnreached_ = true;
            screen->showReach();
        });
    showReach();
}

void TamvoFriendListVC::friendListArrived(const nlohmann::json* reply) {
    friendsLoading_ = false;
    // A reply that yields a list switches the table on; a reply that yields none leaves listShown_
    // as it was.
    if (model_.takeFriendReply(reply)) shouldShowCollectList(true);
    // A refusal (the manager told it) or a reply without the list brought
    // none: the list could not load, never a member without friends.
    friendsUnreached_ = !model_.hasFriendList();
    showReach();
    // reloadData follows showReach so the rows are rebuilt after the table's visibility is
    // settled.
    friendListTB_->reloadData();
}

void TamvoFriendListVC::requestListArrived(const nlohmann::json* reply) {
    requestsLoading_ = false;
    // Either list arriving is enough to switch the table on.
    if (model_.takeRequestReply(reply)) shouldShowCollectList(true);
    requestsUnreached_ = !model_.hasRequestList();
    showReach();
    friendListTB_->reloadData();
}

void TamvoFriendListVC::shouldShowCollectList(bool show) {
    listShown_ = show;
    showReach();
}

void TamvoFriendListVC::searchBtnTapped(kit::Control&) {
    friendSearchTF_->resignFirstResponder();
    const std::string text = friendSearchTF_->text();
    // An empty field does nothing. The search runs only over the friends already in the model and
    // asks nothing of the server.
    if (text.empty()) return;
    auto found = model_.search(text);
    if (found.empty()) {
        // With no match, kNoMatch is shown on the HUD without a spinner and no screen is pushed.
        ProgressHUD::startWithoutActivityIndicatorViewWithStatus(kNoMatch, 1.0);
        return;
    }
    auto screen = createScreen(searchClass(), "搜索结果");
    // If searchClass names a screen of another type, it is still pushed, but without the found
    // friends.
    if (auto* results = dynamic_cast<TamvoFriendSearchListVC*>(screen.get()))
        results->setSearchFriendArr(std::move(found));
    if (auto* navigation = navigationController()) navigation->pushViewController(screen, true);
    // The words go with the friends they found: back here, the field is ready for the next search.
    friendSearchTF_->setText("");
}

void TamvoFriendListVC::backBtnTapped(kit::Control&) {
    popSocialScreen(*this);
}

bool TamvoFriendListVC::textFieldShouldReturn(kit::TextField&) {
    // Editing is ended on the whole view, not only on the field that returned.
    view()->endEditing(true);
    return true;
}

// ---- Table ---------------------------------------------------------------

int TamvoFriendListVC::numberOfSectionsInTableView(kit::TableView&) {
    return model_.numberOfSections();
}

int TamvoFriendListVC::numberOfRowsInSection(kit::TableView&, int section) {
    // A request section with no requests gets one placeholder row. The row height and the cell
    // choice below test the same condition, so all three stay in step.
    if (model_.isRequestSection(section) && model_.showsNoRequests()) return 1;
    return model_.numberOfRows(section);
}

double TamvoFriendListVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath) {
    if (model_.isRequestSection(indexPath.section) && model_.showsNoRequests())
        return TamvoNoRequestCell::kRowHeight;
    return kRowHeight;
}

double TamvoFriendListVC::heightForHeaderInSection(kit::TableView&, int) {
    return kHeaderHeight;
}

std::shared_ptr<kit::View> TamvoFriendListVC::viewForHeaderInSection(kit::TableView& tableView, int section) {
    auto self = std::static_pointer_cast<TamvoFriendListVC>(shared_from_this());
    const auto& measures = layout();
    auto header = std::make_shared<kit::View>(gfx::Rect{0, 0, tableView.bounds().size.width, kHeaderHeight});
    auto background = std::make_shared<kit::ImageView>(gfx::Image::named(kHeaderBar));
    background->setFrame(header->bounds());
    background->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    header->addSubview(background);
    auto title =
        addSocialLabel(*header, {20, 0, measures.headerLabelWidth, kHeaderHeight}, gfx::Font::system(15));
    title->setText(model_.sectionTitle(section));

    // The wide transparent button covering the header's left part toggles the section, and the
    // arrow button opens the group editor. On the phone, the toggle spans x 0 to 250 and the arrow
    // spans 280 to 315.
    auto toggle = std::make_shared<kit::Button>(gfx::Rect{0, 0, measures.headerToggleWidth, kHeaderHeight});
    toggle->setTag(section);
    toggle->addTarget(self, &TamvoFriendListVC::tableHeaderIndicatorBtnTapped,
                      kit::ControlEventTouchUpInside);
    header->addSubview(toggle);

    auto arrow = std::make_shared<kit::Button>(gfx::Rect{measures.headerArrowX, 0, 35, 35});
    arrow->setTag(section);
    auto glyph = std::make_shared<kit::ImageView>(gfx::Image::named(kHeaderArrow));
    glyph->setFrame({15, 10, 8, 13});
    arrow->addSubview(glyph);
    // The arrow points down (rotated π/2) while the section is open. Headers are rebuilt on each
    // call, so the rotation follows the model after a reload.
    if (model_.isOpen(section)) arrow->setTransform(gfx::AffineTransform::rotation(M_PI / 2));
    arrow->addTarget(self, &TamvoFriendListVC::tableHeaderEditBtnTapped, kit::ControlEventTouchUpInside);
    header->addSubview(arrow);
    return header;
}

std::shared_ptr<kit::TableViewCell> TamvoFriendListVC::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    if (model_.isRequestSection(indexPath.section) && model_.showsNoRequests())
        return tableView.dequeueReusableCellWithIdentifier(TamvoNoRequestCell::kReuseIdentifier);
    if (model_.isRequestSection(indexPath.section)) {
        // The static cast relies on each identifier's factory from initView building that cell
        // type.
        auto cell = std::static_pointer_cast<TamvoUnVerifyCell>(
            tableView.dequeueReusableCellWithIdentifier(TamvoUnVerifyCell::kReuseIdentifier));
        const auto& entry = model_.requestAt(indexPath.row);
        showSocialAvatar(cell->headIconIV(), base::json::stringValue(entry, "headimg"));
        cell->nickNameLabel().setText(base::json::stringValue(entry, "nickName"));
        // The row in the tags tells ignoreAddFriendRequest and agreeAddFriendRequest which request
        // was tapped.
        cell->ignoreBtn().setTag(indexPath.row);
        cell->addBtn().setTag(indexPath.row);
        return cell;
    }
    auto cell = std::static_pointer_cast<TamvoFriendListCell>(
        tableView.dequeueReusableCellWithIdentifier(TamvoFriendListCell::kReuseIdentifier));
    const auto& entry = model_.friendAt(indexPath.section, indexPath.row);
    showSocialAvatar(cell->headIconIV(), base::json::stringValue(entry, "headimg"));
    cell->nickNameLabel().setText(base::json::stringValue(entry, "nickName"));
    cell->signLabel().setText(base::json::stringValue(entry, "signed"));
    return cell;
}

void TamvoFriendListVC::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Request rows do nothing on selection; their actions are the two buttons.
    if (model_.isRequestSection(indexPath.section)) return;
    openFriend(model_.friendAt(indexPath.section, indexPath.row));
}

void TamvoFriendListVC::tableHeaderIndicatorBtnTapped(kit::Control& sender) {
    const int section = sender.tag();
    model_.toggle(section);
    // Reloading just this section redraws its rows and its header, arrow included.
    friendListTB_->reloadSections({section}, kit::TableViewRowAnimation::Automatic);
}

void TamvoFriendListVC::tableHeaderEditBtnTapped(kit::Control& sender) {
    const auto* group = model_.groupAt(sender.tag());
    // A group without a "groupid", or a tag that matches no group, opens nothing.
    if (!group || !base::json::has(*group, "groupid")) return;
    auto screen = createScreen(editorClass(), "编辑分组");
    if (auto* editor = dynamic_cast<TamvoEditGroupVC*>(screen.get())) {
        editor->setGroupItem(*group);
        // The editor offers deletion for every group except the default one.
        editor->setDeletable(!model_.isDefaultGroup(sender.tag()));
    }
    if (auto* navigation = navigationController()) navigation->pushViewController(screen, true);
}
