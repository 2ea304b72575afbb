#include "forum/TamvoPostVC.h"

#include <algorithm>

#include "forum/ForumNoNetworkView.h"
#include "forum/ForumNotifications.h"
#include "forum/TamvoMyPostCell.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoMemberWatch.h"
#include "ui/TamvoLoginOfferView.h"
#include "ui/UITableViewPull.h"
#include "ui/WeakCalls.h"

std::shared_ptr<kit::Button> TamvoPostVC::makeTab(const char* title, const gfx::Rect& frame,
                                                  void (TamvoPostVC::*action)()) {
    auto tab = std::make_shared<kit::Button>(frame);
    tab->setTitle(std::string(title));
    tab->setTitleColor(gfx::Color::rgb255(0x5F, 0x5F, 0x5F));
    tab->setTitleColor(gfx::Color::white(), kit::ControlStateSelected);
    tab->setBackgroundImage(gfx::Image::named("VYRK_iPhone_commentseg_btn_n.png"));
    tab->setBackgroundImage(gfx::Image::named("VYRK_iPhone_commentseg_btn_p.png"), kit::ControlStateSelected);
    tab->addTarget(std::static_pointer_cast<TamvoPostVC>(shared_from_this()), action,
                   kit::ControlEventTouchUpInside);
    return tab;
}

void TamvoPostVC::viewDidLoad() {
    auto& root = *view();
    auto self = std::static_pointer_cast<TamvoPostVC>(shared_from_this());
    root.setBackgroundColor(gfx::Color::patternImage(gfx::Image::named(backgroundPicture())));
    tabsTop_ = addTopBar(root) + 8;
    const auto size = root.bounds().size;
    myPostBtn_ = makeTab(kPostsTab, {}, &TamvoPostVC::myPostBtnTapped);
    myReplyBtn_ = makeTab(kRepliesTab, {}, &TamvoPostVC::myReplyBtnTapped);
    root.addSubview(myPostBtn_);
    root.addSubview(myReplyBtn_);
    layoutTabs();

    const double tableTop = tabsTop_ + kTabHeight + 8;
    myPostTB_ = std::make_shared<UITableViewPull>(gfx::Rect{0, tableTop, size.width, size.height - tableTop});
    myPostTB_->setBackgroundColor(gfx::Color::clear());
    myPostTB_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    myPostTB_->setTableFooterView(std::make_shared<kit::View>());
    myPostTB_->setSeparatorInset(7, 7);
    myPostTB_->registerCellFactory(TamvoMyPostCell::kReuseIdentifier,
                                   [] { return std::make_shared<TamvoMyPostCell>(); });
    root.addSubview(myPostTB_);
    noNetworkView_ = ForumNoNetworkView::addTo(root, myPostTB_->frame(),
                                               weak_calls::call(self, &TamvoPostVC::reloadUnreached));
    loginOffer_ = TamvoLoginOfferView::addTo(root, myPostTB_->frame());

    postSource_ = std::make_shared<PostTBSrc>();
    replySource_ = std::make_shared<ReplyTBSrc>();
    for (const std::shared_ptr<TamvoFrmPostTBSrc>& source :
         {std::static_pointer_cast<TamvoFrmPostTBSrc>(postSource_),
          std::static_pointer_cast<TamvoFrmPostTBSrc>(replySource_)}) {
        source->setMasterTB(myPostTB_);
        source->setMasterVC(std::weak_ptr<FrmPostTapDelegate>(self));
    }
    postType_ = 0;
    myPostBtn_->setSelected(true);
    setPostTBSource(postSource_);
    // A thread or a reply saved anywhere (the tablet shows the forum beside this list).
    weak_calls::observe(self, "reloadData", &TamvoPostVC::threadPosted);
    weak_calls::observe(self, forum_notifications::kReplyPosted, &TamvoPostVC::replyPosted);
    // A renewed login: what could not be fetched, or was another member's, is asked again.
    weak_calls::observe(self, "userLogin", &TamvoPostVC::loggedIn);
    // A logout, or a session's end whose login was declined, leaves nobody to list for.
    weak_calls::observe(self, "userlogout", &TamvoPostVC::loggedOut);
    weak_calls::observe(self, "userLogout", &TamvoPostVC::loggedOut);
    member_watch::watch(self, &TamvoPostVC::memberLeft);
}

void TamvoPostVC::loggedIn(const base::Notification&) {
    loginOffer_->setHidden(true);
    postSource_->tableViewNeedLoadNewData();
    replySource_->tableViewNeedLoadNewData();
}

void TamvoPostVC::loggedOut(const base::Notification&) {
    offerLogin();
}

bool TamvoPostVC::offerLogin() {
    const bool loggedOut = !TamvoLoginManager::shareManager()->isLogin();
    loginOffer_->setHidden(!loggedOut);
    if (!loggedOut) return false;
    hud_.stop();
    waiting_ = false;
    noNetworkView_->setHidden(true);
    myPostTB_->setHidden(true);
    return true;
}

void TamvoPostVC::memberLeft() {
    // The member's threads and replies go with her; the next member's come with her login.
    postSource_->forget();
    replySource_->forget();
}

void TamvoPostVC::reloadUnreached() {
    if (postSource_->unreached()) postSource_->tableViewNeedLoadNewData();
    if (replySource_->unreached()) replySource_->tableViewNeedLoadNewData();
}

std::shared_ptr<TamvoFrmPostTBSrc> TamvoPostVC::shownSource() const {
    if (postType_ == 0) return postSource_;
    return replySource_;
}

void TamvoPostVC::sourceReachChanged() {
    if (offerLogin()) return;
    myPostTB_->setHidden(false);
    const auto source = shownSource();
    const bool empty = source && source->dataArr().empty();
    // Its first page on its way, also asked again over the rows shown (a
    // reply saved beside the tablet's list): the spinner, and no picture of
    // an earlier try; the rows stay under it.
    const bool loading = source && source->firstPageLoading();
    const bool unreached = empty && !loading && source->unreached();
    // Started once for the wait: a message shown meanwhile is not covered
    // again; a pull's own view shows its wait.
    if (loading && !waiting_ && !myPostTB_->reloading()) hud_.startOver(*view());
    if (!loading) hud_.stop();
    waiting_ = loading;
    noNetworkView_->setHidden(!unreached);
    // A table never reloaded has no pull view yet: the pull under the picture asks again.
    if (unreached) myPostTB_->reloadData();
}

void TamvoPostVC::threadPosted(const base::Notification&) {
    postSource_->refreshIfLoaded();
}

void TamvoPostVC::replyPosted(const base::Notification&) {
    replySource_->refreshIfLoaded();
}

// The screen is built at the window's size and only then fitted into its
// pane (the tablet's is 262 points wide): the two tabs share whatever width it
// gets, so the second never runs out of it.
void TamvoPostVC::layoutTabs() {
    const double width = view()->bounds().size.width;
    const double tabWidth = std::max(0.0, (width - 3 * kTabMargin) / 2);
    myPostBtn_->setFrame({kTabMargin, tabsTop_, tabWidth, kTabHeight});
    myReplyBtn_->setFrame({2 * kTabMargin + tabWidth, tabsTop_, tabWidth, kTabHeight});
}

void TamvoPostVC::viewWillLayoutSubviews() {
    if (myPostBtn_) layoutTabs();
}

void TamvoPostVC::viewWillAppear(bool) {
    loadInitData();
    sourceReachChanged();
}

void TamvoPostVC::loadInitData() {
    if (offerLogin()) return;
    if (postSource_->dataArr().empty()) postSource_->getDataList();
    if (replySource_->dataArr().empty()) replySource_->getDataList();
}

void TamvoPostVC::setPostTBSource(const std::shared_ptr<TamvoFrmPostTBSrc>& source) {
    myPostTB_->setDataSource(source);
    myPostTB_->setDelegate(source);
    myPostTB_->setPullDelegate(source);
}

void TamvoPostVC::myPostBtnTapped() {
    myReplyBtn_->setSelected(false);
    myPostBtn_->setSelected(true);
    postType_ = 0;
    setPostTBSource(postSource_);
    loadInitData();
    myPostTB_->reloadData();
    sourceReachChanged();
    postSource_->sayEmptyIfShown();
}

void TamvoPostVC::myReplyBtnTapped() {
    myPostBtn_->setSelected(false);
    myReplyBtn_->setSelected(true);
    postType_ = 1;
    setPostTBSource(replySource_);
    loadInitData();
    myPostTB_->reloadData();
    sourceReachChanged();
    replySource_->sayEmptyIfShown();
}

void TamvoPostVC::backBtnTapped() {
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
