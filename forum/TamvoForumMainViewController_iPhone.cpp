#include "forum/TamvoForumMainViewController_iPhone.h"

#include <any>

#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "forum/TamvoForumLists.h"
#include "forum/TamvoFoucs_iPhone.h"
#include "forum/TamvoNew_iPhone.h"
#include "forum/TamvoPicture_iPhone.h"
#include "forum/TamvoVote_iPhone.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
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
#include "ui/SideMenuController.h"
#include "ui/TamvoScreens.h"
#include "ui/TamvoThreadView.h"
#include "ui/UITableViewPull.h"
#include "ui/WeakCalls.h"

namespace {

constexpr double kScreenWidth = 320;
constexpr double kBarWidth = 280;
constexpr double kBottomRoom = 137;

std::shared_ptr<TamvoForum_iPhone> makePhoneList(forum_lists::Kind kind) {
    switch (kind) {
        case forum_lists::Kind::focus:
            return std::make_shared<TamvoFoucs_iPhone>();
        case forum_lists::Kind::pictures:
            return std::make_shared<TamvoPicture_iPhone>();
        case forum_lists::Kind::votes:
            return std::make_shared<TamvoVote_iPhone>();
        case forum_lists::Kind::text:
            break;
    }
    return std::make_shared<TamvoNew_iPhone>();
}

// An integer of a notification's dictionary, whatever number type it came as.
std::optional<long long> userInfoNumber(const base::UserInfo& info, const char* key) {
    auto found = info.find(key);
    if (found == info.end()) return std::nullopt;
    const auto& value = found->second;
    if (auto* i = std::any_cast<int>(&value)) return *i;
    if (auto* l = std::any_cast<long>(&value)) return *l;
    if (auto* ll = std::any_cast<long long>(&value)) return *ll;
    if (auto* d = std::any_cast<double>(&value)) return static_cast<long long>(*d);
    if (auto* j = std::any_cast<nlohmann::json>(&value); j && j->is_number()) return j->get<long long>();
    return std::nullopt;
}

int boardForumId(const nlohmann::json& board) {
    const auto& id = board.contains("forumId") ? board["forumId"] : nlohmann::json();
    if (id.is_number()) return id.get<int>();
    if (id.is_string()) return std::atoi(id.get<std::string>().c_str());
    return 0;
}

}  // namespace

TamvoForumMainViewController_iPhone::~TamvoForumMainViewController_iPhone() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
    if (maskWindow_) maskWindow_->setHidden(true);
}

std::shared_ptr<TamvoForumMainViewController_iPhone> TamvoForumMainViewController_iPhone::self() {
    return std::static_pointer_cast<TamvoForumMainViewController_iPhone>(shared_from_this());
}

void TamvoForumMainViewController_iPhone::loadView() {
    auto root = std::make_shared<kit::View>(kit::Screen::main().bounds());
    root->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    setView(root);
}

void TamvoForumMainViewController_iPhone::viewDidLoad() {
    loadFunctionView();
}

void TamvoForumMainViewController_iPhone::viewDidDisappear(bool) {
    ProgressHUD::stop();
}

void TamvoForumMainViewController_iPhone::loadFunctionView() {
    selectIndex_ = forum_lists::kFocus;
    topSelectIndex_ = -1;
    auto& root = *view();
    backImageView_ = std::make_shared<kit::ImageView>(gfx::Image::named(kEmptyPicture));
    backImageView_->setFrame({60, 120, 200, 200});
    root.addSubview(backImageView_);

    auto me = self();
    forumArray_ = forum_lists::makeLists(makePhoneList, std::weak_ptr<TamvoForumDelegate>(me));
    for (auto& list : forumArray_) list->setScrollListener(std::weak_ptr<kit::ScrollViewDelegate>(me));
    root.setBackgroundColor(gfx::Color::grey(0.9));

    navigationView_ = TamvoNavgationView::make();
    navigationView_->setDelegate(std::weak_ptr<NavgationDelegate>(me));
    navigationView_->initWithTitle(std::string(kTitle), std::nullopt, std::nullopt);
    auto& left = navigationView_->leftButton();
    left.setFrame({7, 10, 35, 32});
    left.setBackgroundImage(gfx::Image::named("VYRK_iPhone_forumpage_bkbtn_n.png"));
    left.setBackgroundImage(gfx::Image::named("VYRK_iPhone_forumpage_bkbtn_p.png"),
                            kit::ControlStateHighlighted);
    auto& right = navigationView_->rightButton();
    right.setFrame({275, 10, 35, 32});
    right.setBackgroundImage(gfx::Image::named("VYRK_iPhone_forumpage_grzlbtn_n.png"));
    right.setBackgroundImage(gfx::Image::named("VYRK_iPhone_forumpage_grzlbtn_p.png"),
                             kit::ControlStateHighlighted);
    root.addSubview(navigationView_);

    buildStrip();

    const double height = kit::Screen::main().applicationFrame().size.height - kBottomRoom;
    forumTableView_ = std::make_shared<UITableViewPull>(gfx::Rect{0, kTableTop, kScreenWidth, height});
    forumTableView_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    forumTableView_->setBackgroundColor(gfx::Color::clear());
    forumTableView_->setPullDelegate(std::weak_ptr<PullRefreshDelegate>(me));
    root.addSubview(forumTableView_);

    forumArray_[forum_lists::kFocus]->loadDataArray();
    forumArray_[forum_lists::kFocus]->loadPicDataArray();
    showList(forum_lists::kFocus);

    for (const char* name : {"userLogin", "userLogout", "userlogout", "reloadData"})
        weak_calls::observe(me, name, &TamvoForumMainViewController_iPhone::updateLoginView);

    TamvoForumManager::shareManager()->getMenuArray(
        weak_calls::call(me, &TamvoForumMainViewController_iPhone::menuArrived),
        [](const net::Request*, const net::Error*) {
            // Without a menu the tips section waits under its label.
        });
}

void TamvoForumMainViewController_iPhone::buildStrip() {
    middleView_ = std::make_shared<kit::View>(gfx::Rect{0, kStripTop, kScreenWidth, kStripHeight});
    middleView_->setBackgroundColor(gfx::Color::patternImage(gfx::Image::named("VYRK_iPhone_Tsbar.png")));
    view()->addSubview(middleView_);
    showTabBar();
    middleLable_ = std::make_shared<kit::Label>(gfx::Rect{20, 0, 260, kStripHeight});
    middleLable_->setTextColor(TamvoCommon::colorWithHexString("#ffb400"));
    middleLable_->setFont(gfx::Font::system(15));
    middleLable_->setBackgroundColor(gfx::Color::clear());
    middleLable_->setHidden(true);
    middleView_->addSubview(middleLable_);
    auto post = std::make_shared<kit::Button>(gfx::Rect{280, 1, 40, 33});
    post->setImage(gfx::Image::named("VYRK_iPhone_Tsbar_forum_post_btn_n.png"));
    post->setImage(gfx::Image::named("VYRK_iPhone_Tsbar_forum_post_btn_p.png"), kit::ControlStateHighlighted);
    post->addTarget(self(), &TamvoForumMainViewController_iPhone::clickButton,
                    kit::ControlEventTouchUpInside);
    middleView_->addSubview(post);
}

void TamvoForumMainViewController_iPhone::showTabBar() {
    if (segmentedControl_) segmentedControl_->removeFromSuperview();
    segmentedControl_ = std::make_shared<TamvoCustomSegmentView>();
    segmentedControl_->initBackImage("VYRK_iPhone_Tsbar_s_btn.png", {0, 0, 43, 22});
    segmentedControl_->initWithSectionTitles(forum_lists::tabTitles(), {0, 0, kBarWidth, kStripHeight});
    segmentedControl_->setDelegate(std::weak_ptr<customSegmentDelegate>(self()));
    segmentedControl_->setCenter({kBarWidth / 2, kStripHeight / 2});
    middleView_->addSubview(segmentedControl_);
}

void TamvoForumMainViewController_iPhone::showBoardBar() {
    if (segmentedControl_) segmentedControl_->removeFromSuperview();
    std::vector<std::string> titles;
    for (const auto& board : menuArray_) titles.push_back(board.value("forumName", std::string()));
    segmentedControl_ = std::make_shared<TamvoCustomSegmentView>();
    segmentedControl_->setIsMore(true);
    segmentedControl_->initBackImage("VYRK_iPhone_Tsbar_s_btn.png", {0, 0, 64, 22});
    segmentedControl_->initWithSectionTitles(titles, {0, 0, kBarWidth, kStripHeight});
    segmentedControl_->setDelegate(std::weak_ptr<customSegmentDelegate>(self()));
    segmentedControl_->setCenter({kBarWidth / 2, kStripHeight / 2});
    middleView_->addSubview(segmentedControl_);
}

TamvoForum_iPhone& TamvoForumMainViewController_iPhone::currentList() const {
    return *forumArray_.at(selectIndex_);
}

void TamvoForumMainViewController_iPhone::showList(int index) {
    forumTableView_->setDataSource(forumArray_.at(index));
    forumTableView_->setDelegate(forumArray_.at(index));
    forumArray_.at(index)->prepareTable(*forumTableView_);
    forumTableView_->reloadData();
}

void TamvoForumMainViewController_iPhone::segmentedClick(TamvoCustomTopButton& button) {
    const int tag = button.tag();
    if (tag < 0 || tag >= static_cast<int>(forumArray_.size())) return;
    selectIndex_ = tag;
    forumTableView_->setTableHeaderView(nullptr);
    forumArray_[tag]->loadDataArray();
    if (tag == forum_lists::kFocus) forumArray_[tag]->loadPicDataArray();
    showList(tag);
}

void TamvoForumMainViewController_iPhone::removePopView() {
    if (popView_) popView_->removeFromSuperview();
    popView_.reset();
}

void TamvoForumMainViewController_iPhone::reloadMainView(int row) {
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

void TamvoForumMainViewController_iPhone::completeTips() {
    middleLable_->setHidden(true);
    showBoardBar();
    forumTableView_->setTableHeaderView(nullptr);
    auto& tips = *forumArray_[forum_lists::kTips];
    tips.setSelectType(boardForumId(menuArray_[0]));
    tips.refreshDataArray();
    showList(forum_lists::kTips);
}

void TamvoForumMainViewController_iPhone::menuArrived(const nlohmann::json& forums) {
    const bool changed = forums != menuArray_;
    menuArray_ = forums.is_array() ? forums : nlohmann::json::array();
    // A bar built from an older menu would index boards that are gone.
    if (selectIndex_ == forum_lists::kTips && changed && !menuArray_.empty()) {
        removePopView();
        topSelectIndex_ = -1;
        completeTips();
    }
}

void TamvoForumMainViewController_iPhone::segmentedTopClick(TamvoCustomTopButton& button) {
    const int board = button.tag();
    removePopView();
    if (board < 0 || !menuArray_.is_array() || board >= static_cast<int>(menuArray_.size())) return;
    auto& list = currentList();
    if (topSelectIndex_ == board) {
        list.setSelectType(boardForumId(menuArray_[board]));
        list.setTypeID(-1);
        list.refreshDataArray();
        topSelectIndex_ = -1;
        return;
    }
    topSelectIndex_ = board;
    list.setSelectType(boardForumId(menuArray_[board]));
    const auto table = forumTableView_->frame();
    popView_ = std::make_shared<KQPopView>(gfx::Rect{table.origin.x, table.origin.y, kScreenWidth,
                                                     view()->bounds().size.height - table.origin.y});
    popView_->setDelegate(std::weak_ptr<PopViewDelegate>(self()));
    const auto& types =
        menuArray_[board].contains("oneType") ? menuArray_[board]["oneType"] : nlohmann::json();
    popView_->refreshViewData(types, KQPopView::isOnlyList(types));
    const double buttonCentre = segmentedControl_->frame().origin.x + button.center().x;
    auto& arrow = popView_->iconImageView();
    arrow.setCenter({buttonCentre, 3});
    view()->addSubview(popView_);
}

void TamvoForumMainViewController_iPhone::updateFatherView(int typeId) {
    removePopView();
    topSelectIndex_ = -1;
    if (segmentedControl_) segmentedControl_->closeArrow();
    auto& list = currentList();
    list.setTypeID(typeId);
    list.refreshDataArray();
}

void TamvoForumMainViewController_iPhone::tableViewNeedLoadNewData() {
    startTimer(&TamvoForumMainViewController_iPhone::loadHeadData);
}

void TamvoForumMainViewController_iPhone::tableViewNeedLoadNextPageData() {
    startTimer(currentList().isContinue() ? &TamvoForumMainViewController_iPhone::loadFootData
                                          : &TamvoForumMainViewController_iPhone::stopAnimation);
}

void TamvoForumMainViewController_iPhone::startTimer(void (TamvoForumMainViewController_iPhone::*action)()) {
    auto call = weak_calls::call(self(), action);
    base::Timer::schedule(kRefreshDelay, false, [call](base::Timer&) { call(); });
}

void TamvoForumMainViewController_iPhone::loadHeadData() {
    currentList().refreshDataArray();
    if (selectIndex_ == forum_lists::kFocus) currentList().loadPicDataArray();
}

void TamvoForumMainViewController_iPhone::loadFootData() {
    currentList().refreshFootArray();
}

void TamvoForumMainViewController_iPhone::stopAnimation() {
    forumTableView_->doneLoadingTableViewData();
}

void TamvoForumMainViewController_iPhone::scrollViewDidScroll(kit::ScrollView&) {
    forumTableView_->tableViewDidScroll();
}

void TamvoForumMainViewController_iPhone::scrollViewDidEndDragging(kit::ScrollView&, bool) {
    forumTableView_->tableViewDidEndDragging();
}

void TamvoForumMainViewController_iPhone::reloadData() {
    forumTableView_->doneLoadingTableViewData();
    currentList().prepareTable(*forumTableView_);
    forumTableView_->reloadData();
}

void TamvoForumMainViewController_iPhone::updataBackImage(bool hide, bool noNetwork) {
    // Lists refreshed out of sight report too: the shown rows keep the picture away.
    hide = hide || !currentList().dataArray().empty();
    backImageView_->setImage(gfx::Image::named(kEmptyPicture));
    backImageView_->setHidden(hide);
    if (!noNetwork) return;
    forumTableView_->setTableHeaderView(nullptr);
    backImageView_->setImage(gfx::Image::named(kNoNetworkPicture));
}

void TamvoForumMainViewController_iPhone::postSign(const std::shared_ptr<TamvoForumItem>& item) {
    openThread(item, forum_lists::sectionName(selectIndex_));
}

void TamvoForumMainViewController_iPhone::openThread(const std::shared_ptr<TamvoForumItem>& item,
                                                     const std::string& section) {
    auto menu = memuController_.lock();
    auto host = menu ? menu->mainVC() : nullptr;
    auto* navigation = host ? host->navigationController() : navigationController();
    if (!navigation || !item) return;
    auto screen = createScreen(kThreadScreen, item->postTitle());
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

void TamvoForumMainViewController_iPhone::pushToVoteCtr(const std::shared_ptr<TamvoForumItem>& item) {
    if (!item) return;
    if (!TamvoLoginManager::shareManager()->isLogin()) {
        openThread(item, forum_lists::sectionName(forum_lists::kFocus));
        return;
    }
    voteCtr_.reset();
    voteCtr_ = createScreen(kVoteScreen, item->postTitle());
    auto* vote = dynamic_cast<TamvoVoteScreen*>(voteCtr_.get());
    if (vote) {
        vote->setTopicId(item->postId());
        vote->setPostTitle(item->postTitle());
        vote->setVoteDelegate(std::weak_ptr<VoteDelegate>(self()));
    }
    if (maskWindow_) maskWindow_->setHidden(true);
    maskWindow_ = std::make_shared<kit::Window>(kit::Screen::main().bounds());
    maskWindow_->setBackgroundColor(gfx::Color::black().withAlpha(0.5));
    maskWindow_->addSubview(voteCtr_->view());
    if (!vote) {
        // A vote screen not yet built cannot ask to close: a tap closes it.
        auto tap = std::make_shared<kit::TapGestureRecognizer>();
        auto close = weak_calls::call(self(), &TamvoForumMainViewController_iPhone::removeWindow);
        tap->addAction([close](kit::GestureRecognizer&) { close(); });
        maskWindow_->addGestureRecognizer(tap);
    }
    maskWindow_->makeKeyAndVisible();
}

void TamvoForumMainViewController_iPhone::removeWindow() {
    currentList().refreshDataArray();
    if (selectIndex_ == forum_lists::kFocus) currentList().loadPicDataArray();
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

void TamvoForumMainViewController_iPhone::updateLoginView(const base::Notification& notification) {
    if (notification.name == "reloadData") {
        const auto* info = notification.objectAs<base::UserInfo>();
        const auto forumId = info ? userInfoNumber(*info, "forumId") : std::nullopt;
        const int index = forumId ? forum_lists::listForBoard(static_cast<int>(*forumId)) : -1;
        if (index < 0) return;
        // The new thread's board is refreshed as it is filtered now; only
        // the focus list has banners.
        forumArray_[index]->refreshDataArray();
        if (index == forum_lists::kFocus) forumArray_[index]->loadPicDataArray();
        return;
    }
    // Another member: the lists not shown forget their rows (vote flags included).
    for (int index = 0; index < static_cast<int>(forumArray_.size()); ++index)
        if (index != selectIndex_) forumArray_[index]->clearRows();
    loadHeadData();
}

void TamvoForumMainViewController_iPhone::clickButton() {
    if (TamvoLoginManager::shareManager()->isLogin()) {
        auto menu = memuController_.lock();
        auto host = menu ? menu->mainVC() : nullptr;
        auto composer = createScreen(kComposerScreen, "发帖");
        (host ? *host : static_cast<kit::ViewController&>(*this)).presentViewController(composer, true);
        return;
    }
    auto alert = std::make_shared<kit::AlertView>(
        std::string("提示"), std::string(TamvoForumManager::kLoginMessage),
        std::weak_ptr<kit::AlertViewDelegate>(self()), std::string("确定"), std::vector<std::string>{"取消"});
    alert->setTag(kLoginAlertTag);
    alert->show();
}

void TamvoForumMainViewController_iPhone::clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) {
    if (alertView.tag() == kLoginAlertTag && buttonIndex == 0)
        base::NotificationCenter::defaultCenter().post("pushToLogin");
}

void TamvoForumMainViewController_iPhone::navBackClick(kit::Button&) {
    if (auto menu = memuController_.lock()) menu->showLeftController(true);
}

void TamvoForumMainViewController_iPhone::navOkClick(kit::Button&) {
    if (auto menu = memuController_.lock()) menu->showRightController(true);
}
