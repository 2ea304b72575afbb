#include "forum/TamvoForumHome.h"

#include "forum/ForumNoNetworkView.h"

#include <algorithm>
#include <any>
#include <optional>

#include "base/Json.h"
#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "forum/ForumNotifications.h"
#include "forum/TamvoForum_iPhone.h"
#include "forum/TamvoNewPostComposer.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/Screen.h"
#include "kit/TapGestureRecognizer.h"
#include "kit/Window.h"
#include "services/TamvoCommon.h"
#include "services/TamvoForumItem.h"
#include "services/TamvoForumManager.h"
#include "services/TamvoLoginManager.h"
#include "sys/Application.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoScreens.h"
#include "ui/TamvoTapWait.h"
#include "ui/TamvoThreadView.h"
#include "ui/UITableViewPull.h"
#include "ui/WeakCalls.h"

namespace {

// An integer of a notification's dictionary, whatever number type it came as.
std::optional<long long> forumHomeUserInfoNumber(const base::UserInfo& info, const char* key) {
    auto found = info.find(key);
    if (found == info.end()) return std::nullopt;
    const auto& value = found->second;
    if (auto* i = std::any_cast<int>(&value)) return *i;
    if (auto* l = std::any_cast<long>(&value)) return *l;
    if (auto* ll = std::any_cast<long long>(&value)) return *ll;
    if (auto* d = std::any_cast<double>(&value)) return static_cast<long long>(*d);
    if (auto* j = std::any_cast<nlohmann::json>(&value); j && j->is_number()) return base::json::toInt64(*j);
    return std::nullopt;
}

}  // namespace

TamvoForumHome::~TamvoForumHome() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
    if (maskWindow_) maskWindow_->setHidden(true);
}

std::shared_ptr<TamvoForumHome> TamvoForumHome::homeSelf() {
    return std::static_pointer_cast<TamvoForumHome>(shared_from_this());
}

void TamvoForumHome::loadView() {
    auto root = std::make_shared<kit::View>(kit::Screen::main().bounds());
    root->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    setView(root);
}

void TamvoForumHome::viewDidLoad() {
    loadFunctionView();
}

void TamvoForumHome::viewWillAppear(bool) {
    if (!forumArray_.empty()) currentList().showSpinnerIfLoading();
}

void TamvoForumHome::loadFunctionView() {
    selectIndex_ = forum_lists::kFocus;
    topSelectIndex_ = -1;
    const Layout place = layout();
    auto& root = *view();
    backImageView_ = std::make_shared<kit::ImageView>(gfx::Image::named(place.emptyPictureName));
    backImageView_->setFrame(place.emptyPicture);
    // Shown once a first page came back empty, never while it is on its way.
    backImageView_->setHidden(true);
    root.addSubview(backImageView_);

    auto me = homeSelf();
    forumArray_ = forum_lists::makeLists([this](forum_lists::Kind kind) { return makeList(kind); },
                                         std::weak_ptr<TamvoForumDelegate>(me));
    for (auto& list : forumArray_) list->setScrollListener(std::weak_ptr<kit::ScrollViewDelegate>(me));
    root.setBackgroundColor(gfx::Color::grey(0.9));

    buildStrip();
    buildChrome();

    forumTableView_ = std::make_shared<UITableViewPull>(place.table);
    forumTableView_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    forumTableView_->setBackgroundColor(gfx::Color::clear());
    forumTableView_->setPullDelegate(std::weak_ptr<PullRefreshDelegate>(me));
    root.addSubview(forumTableView_);
    std::weak_ptr<TamvoForumHome> weak = me;
    noNetworkView_ = std::make_shared<ForumNoNetworkView>(place.table, [weak] {
        if (auto home = weak.lock()) home->loadHeadData();
    });
    noNetworkView_->setHidden(true);
    root.addSubview(noNetworkView_);

    forumArray_[forum_lists::kFocus]->loadDataArray();
    forumArray_[forum_lists::kFocus]->loadPicDataArray();
    showList(forum_lists::kFocus);

    std::vector<const char*> names{"userLogin", "userLogout", "userlogout", "reloadData"};
    for (const char* name : moreNotificationNames()) names.push_back(name);
    for (const char* name : names) weak_calls::observe(me, name, &TamvoForumHome::updateLoginView);
    weak_calls::observe(me, forum_notifications::kReplyPosted, &TamvoForumHome::replyPosted);
    weak_calls::observe(me, forum_notifications::kVoteTaken, &TamvoForumHome::votePosted);
}

void TamvoForumHome::replyPosted(const base::Notification& notification) {
    const auto topic = notification.userInfo.find(forum_notifications::kTopicKey);
    if (topic == notification.userInfo.end()) return;
    const auto* id = std::any_cast<std::int64_t>(&topic->second);
    if (!id) return;
    // Every list that holds the thread counts the saved reply; the one shown redraws.
    bool shownHoldsIt = false;
    for (int index = 0; index < static_cast<int>(forumArray_.size()); ++index)
        if (forumArray_[index]->countReply(*id) && index == selectIndex_) shownHoldsIt = true;
    if (shownHoldsIt) forumTableView_->reloadData();
}

void TamvoForumHome::votePosted(const base::Notification& notification) {
    const auto* id = notification.info<std::int64_t>(forum_notifications::kTopicKey);
    if (!id) return;
    // Her vote may have come to light long after she voted, wherever she is
    // now: each list holding the thread shows the server's count and the
    // result button, the one shown at once (also when it could not load: the
    // server answers again), the others when shown again.
    for (int index = 0; index < static_cast<int>(forumArray_.size()); ++index) {
        auto& list = *forumArray_[index];
        if (index != selectIndex_) {
            if (list.holds(*id)) list.clearRows();
            continue;
        }
        // An overlay up refreshes the list as it closes; a refresh under way already reads it.
        if ((list.holds(*id) || list.dataArray().empty()) && !maskWindow_ && !list.isFirstPageLoading())
            loadHeadData();
    }
}

void TamvoForumHome::refreshShownList() {
    currentList().refreshDataArray();
    if (selectIndex_ == forum_lists::kFocus) currentList().loadPicDataArray();
}

void TamvoForumHome::buildStrip() {
    const Layout place = layout();
    middleView_ = std::make_shared<kit::View>(gfx::Rect{0, place.stripTop, place.width, kStripHeight});
    middleView_->setBackgroundColor(gfx::Color::patternImage(gfx::Image::named(kStripPicture)));
    view()->addSubview(middleView_);
    showTabBar();
    middleLable_ = std::make_shared<kit::Label>(place.label);
    middleLable_->setTextColor(TamvoCommon::colorWithHexString("#ffb400"));
    middleLable_->setFont(gfx::Font::system(15));
    middleLable_->setBackgroundColor(gfx::Color::clear());
    middleLable_->setHidden(true);
    middleView_->addSubview(middleLable_);
}

void TamvoForumHome::putBar(const std::shared_ptr<TamvoCustomSegmentView>& bar) {
    const double width = layout().barWidth;
    bar->setDelegate(std::weak_ptr<customSegmentDelegate>(homeSelf()));
    bar->setCenter({width / 2, kStripHeight / 2});
    middleView_->insertSubview(bar, 0);
    segmentedControl_ = bar;
}

void TamvoForumHome::showTabBar() {
    if (segmentedControl_) segmentedControl_->removeFromSuperview();
    auto bar = std::make_shared<TamvoCustomSegmentView>();
    bar->initBackImage(kHighlightPicture, {0, 0, 43, 22});
    bar->initWithSectionTitles(forum_lists::tabTitles(), {0, 0, layout().barWidth, kStripHeight});
    putBar(bar);
}

TamvoForum_iPhone& TamvoForumHome::currentList() const {
    return *forumArray_.at(selectIndex_);
}

void TamvoForumHome::showList(int index) {
    auto& list = *forumArray_.at(index);
    // The lists share one table: each keeps its own place in it.
    const bool another = shownList_ != index;
    if (another && shownList_ >= 0) forumArray_.at(shownList_)->keepPlace(forumTableView_->contentOffset());
    shownList_ = index;
    forumTableView_->setDataSource(forumArray_.at(index));
    forumTableView_->setDelegate(forumArray_.at(index));
    list.prepareTable(*forumTableView_);
    forumTableView_->reloadData();
    if (!another) return;
    // Within what the list's rows give now (they may have been asked again meanwhile).
    const auto lowest = forumTableView_->minimumContentOffset();
    const auto highest = forumTableView_->maximumContentOffset();
    const auto place = list.place();
    forumTableView_->setContentOffset(
        {lowest.x, std::clamp(place.y, lowest.y, std::max(lowest.y, highest.y))});
}

void TamvoForumHome::segmentedClick(TamvoCustomTopButton& button) {
    const int tag = button.tag();
    if (tag < 0 || tag >= static_cast<int>(forumArray_.size())) return;
    selectIndex_ = tag;
    forumTableView_->setTableHeaderView(nullptr);
    forumArray_[tag]->loadDataArray();
    if (tag == forum_lists::kFocus) forumArray_[tag]->loadPicDataArray();
    showList(tag);
}

void TamvoForumHome::reloadMainView(int row) {
    removePopView();
    topSelectIndex_ = -1;
    middleLable_->setHidden(false);
    if (segmentedControl_) segmentedControl_->removeFromSuperview();
    segmentedControl_.reset();
    switch (row) {
        case 0:
            middleLable_->setHidden(true);
            showTabBar();
            selectIndex_ = forum_lists::kFocus;
            forumTableView_->setTableHeaderView(nullptr);
            forumArray_[selectIndex_]->loadDataArray();
            forumArray_[selectIndex_]->loadPicDataArray();
            showList(selectIndex_);
            break;
        case 1:
        case 3:
            selectIndex_ = row == 1 ? forum_lists::kHotReviews : forum_lists::kShares;
            middleLable_->setText(row == 1 ? kHotLabel : kShareLabel);
            forumTableView_->setTableHeaderView(nullptr);
            forumArray_[selectIndex_]->loadDataArray();
            showList(selectIndex_);
            break;
        case 2:
            selectIndex_ = forum_lists::kTips;
            forumTableView_->setTableHeaderView(nullptr);
            // Its boards are asked each time the section is chosen: a changed
            // menu rebuilds the bar when it comes.
            requestMenu();
            if (menuArray_.is_array() && !menuArray_.empty()) {
                completeTips();
            } else {
                // Until the menu brings boards the section shows the whole
                // tips list under its label, so table, pull and name agree.
                middleLable_->setText(kTipsLabel);
                forumArray_[selectIndex_]->loadDataArray();
                showList(selectIndex_);
            }
            break;
        default:
            break;
    }
}

void TamvoForumHome::tableViewNeedLoadNewData() {
    startTimer(&TamvoForumHome::loadHeadData);
}

void TamvoForumHome::tableViewNeedLoadNextPageData() {
    startTimer(currentList().isContinue() ? &TamvoForumHome::loadFootData : &TamvoForumHome::stopAnimation);
}

bool TamvoForumHome::tableViewHasNextPage() {
    // The table asks from its first reload on, before any list may be chosen.
    if (selectIndex_ < 0 || std::size_t(selectIndex_) >= forumArray_.size() ||
        !forumArray_[std::size_t(selectIndex_)])
        return false;
    return currentList().isContinue();
}

void TamvoForumHome::startTimer(void (TamvoForumHome::*action)()) {
    auto call = weak_calls::call(homeSelf(), action);
    base::Timer::schedule(kRefreshDelay, false, [call](base::Timer&) { call(); });
}

void TamvoForumHome::loadHeadData() {
    refreshShownList();
    // The tips section without its boards asks for them again too.
    if (selectIndex_ == forum_lists::kTips && (!menuArray_.is_array() || menuArray_.empty())) requestMenu();
}

void TamvoForumHome::loadFootData() {
    currentList().refreshFootArray();
}

void TamvoForumHome::stopAnimation() {
    forumTableView_->doneLoadingTableViewData();
}

void TamvoForumHome::scrollViewDidScroll(kit::ScrollView&) {
    forumTableView_->tableViewDidScroll();
}

void TamvoForumHome::scrollViewDidEndDragging(kit::ScrollView&, bool) {
    forumTableView_->tableViewDidEndDragging();
}

void TamvoForumHome::reloadData() {
    forumTableView_->doneLoadingTableViewData();
    currentList().prepareTable(*forumTableView_);
    forumTableView_->reloadData();
}

void TamvoForumHome::updataBackImage(TamvoForum_iPhone& list, bool hide, bool noNetwork) {
    // Lists refreshed out of sight report too, and have no say over the
    // shown list's place: their answer (an empty board, rows) would take
    // away its 重新加载 or show the empty picture under it. A list chosen
    // again says where it stands as it is chosen.
    if (forumArray_.empty() || &list != &currentList()) return;
    // The shown rows keep the picture away, and so does the first page on its way.
    hide = hide || !list.dataArray().empty() || list.isLoading();
    backImageView_->setImage(gfx::Image::named(layout().emptyPictureName));
    // Without the server the list offers to ask again, and says so in the picture.
    backImageView_->setHidden(hide || noNetwork);
    noNetworkView_->setHidden(hide || !noNetwork);
    if (!noNetwork) return;
    forumTableView_->setTableHeaderView(nullptr);
}

const kit::View* TamvoForumHome::listPlace() const {
    return forumTableView_.get();
}

bool TamvoForumHome::pullShowsWait() const {
    return forumTableView_ && forumTableView_->reloading();
}

void TamvoForumHome::firstPageLost(TamvoForum_iPhone& list, const net::Error* error) {
    // Said in the list's place; a person who saw it wait and left the forum
    // meanwhile (another tab) hears it where they are. A reload she never saw
    // (a logout's, out of sight) is said only in its place.
    if (forumArray_.empty() || &list != &currentList() || view()->window()) return;
    TamvoTapWait::tell(TamvoTapWait::fetch(), error);
}

void TamvoForumHome::firstPageAsked(TamvoForum_iPhone& list) {
    // A list shown with no rows waits under the spinner: neither the empty
    // picture nor the no-network one of an earlier try stands for its answer.
    if (forumArray_.empty() || &list != &currentList() || !list.dataArray().empty()) return;
    backImageView_->setHidden(true);
    noNetworkView_->setHidden(true);
}

void TamvoForumHome::postSign(const std::shared_ptr<TamvoForumItem>& item) {
    openThread(item, forum_lists::sectionName(selectIndex_));
}

void TamvoForumHome::openThread(const std::shared_ptr<TamvoForumItem>& item, const std::string& section) {
    auto* navigation = threadNavigation();
    if (!navigation || !item) return;
    auto screen = createScreen(screens().thread, item->postTitle());
    screen->setHidesBottomBarWhenPushed(true);
    if (auto* thread = dynamic_cast<TamvoThreadView*>(screen.get())) {
        thread->setPostId(item->postId());
        thread->setPostTitle(item->postTitle());
        thread->setIsVote(item->isVote());
        thread->setForumId(item->forumId());
        thread->setSectionString(section);
    }
    navigation->pushViewController(screen, true);
}

void TamvoForumHome::pushToVoteCtr(const std::shared_ptr<TamvoForumItem>& item) {
    if (!item) return;
    if (!TamvoLoginManager::shareManager()->isLogin()) {
        openThread(item, forum_lists::sectionName(forum_lists::kFocus));
        return;
    }
    voteCtr_.reset();
    voteCtr_ = createScreen(screens().vote, item->postTitle());
    auto* vote = dynamic_cast<TamvoVoteScreen*>(voteCtr_.get());
    if (vote) {
        vote->setTopicId(item->postId());
        vote->setPostTitle(item->postTitle());
        vote->setVoteDelegate(std::weak_ptr<VoteDelegate>(homeSelf()));
    }
    if (maskWindow_) maskWindow_->setHidden(true);
    maskWindow_ = std::make_shared<kit::Window>(kit::Screen::main().bounds());
    maskWindow_->setBackgroundColor(gfx::Color::black().withAlpha(0.5));
    maskWindow_->setModal(true);
    placeVoteView(*maskWindow_, *voteCtr_->view());
    if (!vote) {
        // A vote screen not yet built cannot ask to close: a tap closes it.
        auto tap = std::make_shared<kit::TapGestureRecognizer>();
        auto close = weak_calls::call(homeSelf(), &TamvoForumHome::removeWindow);
        tap->addAction([close](kit::GestureRecognizer&) { close(); });
        maskWindow_->addGestureRecognizer(tap);
    }
    maskWindow_->makeKeyAndVisible();
}

void TamvoForumHome::placeVoteView(kit::Window& overlay, kit::View& voteView) {
    overlay.addSubview(voteView.sharedSelf());
}

void TamvoForumHome::removeWindow() {
    refreshShownList();
    auto windows = sys::Application::shared().windows();
    std::erase(windows, maskWindow_);
    if (maskWindow_) maskWindow_->setHidden(true);
    maskWindow_.reset();
    voteCtr_.reset();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if ((*it)->windowLevel() == kit::windowLevelNormal && !(*it)->isHidden()) {
            (*it)->makeKeyAndVisible();
            break;
        }
    }
}

void TamvoForumHome::updateLoginView(const base::Notification& notification) {
    if (notification.name == "reloadData") {
        const auto* info = notification.objectAs<base::UserInfo>();
        const auto forumId = info ? forumHomeUserInfoNumber(*info, "forumId") : std::nullopt;
        const int index = forumId ? forum_lists::listForBoard(static_cast<int>(*forumId)) : -1;
        if (index < 0) return;
        // The new thread's board is refreshed as it is filtered now; only
        // the focus list has banners.
        forumArray_[index]->refreshDataArray();
        if (index == forum_lists::kFocus) forumArray_[index]->loadPicDataArray();
        return;
    }
    if (notification.name == "userLogin" || notification.name == "userLogout" ||
        notification.name == "userlogout") {
        // Another member: the lists not shown forget their rows (vote flags included).
        for (int index = 0; index < static_cast<int>(forumArray_.size()); ++index)
            if (index != selectIndex_) forumArray_[index]->clearRows();
        loadHeadData();
        return;
    }
    otherNotification(notification);
}

void TamvoForumHome::clickButton() {
    if (TamvoLoginManager::shareManager()->isLogin()) {
        auto composer = createScreen(screens().composer, "发帖");
        if (auto* newPost = dynamic_cast<TamvoNewPostComposer*>(composer.get())) newPost->setMenu(menuArray_);
        composerPresenter().presentViewController(composer, true);
        return;
    }
    auto alert =
        std::make_shared<kit::AlertView>(std::string("提示"), std::string(TamvoForumManager::kLoginMessage),
                                         std::weak_ptr<kit::AlertViewDelegate>(homeSelf()),
                                         std::string("确定"), std::vector<std::string>{"取消"});
    alert->setTag(kLoginAlertTag);
    alert->show();
}

void TamvoForumHome::clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) {
    if (alertView.tag() == kLoginAlertTag && buttonIndex == 0)
        base::NotificationCenter::defaultCenter().post("pushToLogin");
}
