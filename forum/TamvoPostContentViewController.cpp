/*
 * Runs the thread screen. viewDidLoad builds the model, the pull table with its header, the
 * no-network view and the user pop-up, then asks for the collect mark and subscribes to login,
 * reply, collect and vote notifications. Floors come in pages through sendFloorRequest, and the
 * ThreadModel accepts or drops each answer by its request, so a restart, a pull, the next page and
 * the only-author toggle can overlap without an overtaken answer being shown. A posted reply sets
 * repliedTo_, so the next viewWillAppear pages through to the new last floor. The table asks the
 * model for rows, heights and floors.
 */
#include "forum/TamvoPostContentViewController.h"

#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "forum/ForumNoNetworkView.h"
#include "forum/ForumNotifications.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/Screen.h"
#include "services/TamvoCommon.h"
#include "services/TamvoForumManager.h"
#include "services/TamvoPostItem.h"
#include "services/TamvoServerBack.h"
#include "services/TamvoVoteItem.h"
#include "ui/ProgressHUD.h"
#include "ui/UITableViewPull.h"
#include "ui/WeakCalls.h"

namespace {

const gfx::Color kThreadOrange = gfx::Color::rgb255(0xFE, 0x4C, 0x01);

// Header labels stretch with the head's width; 16 + (width - 76) leaves a 60-point gap on the
// right for the collect star.
std::shared_ptr<kit::Label> threadHeadLabel(kit::View& parent, const gfx::Rect& frame, const gfx::Font& font,
                                            const gfx::Color& colour) {
    auto label = std::make_shared<kit::Label>(frame);
    label->setFont(font);
    label->setTextColor(colour);
    label->setBackgroundColor(gfx::Color::clear());
    label->setAutoresizingMask(kit::FlexibleWidth);
    parent.addSubview(label);
    return label;
}

}  // namespace

// Unregisters this screen from the notification centre and from TamvoServerBack's pending calls.
TamvoPostContentViewController::~TamvoPostContentViewController() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
    TamvoServerBack::forget(this);
}

void TamvoPostContentViewController::loadView() {
    // The root takes the main screen's bounds, and viewDidLoad sizes everything else from them.
    setView(std::make_shared<kit::View>(kit::Screen::main().bounds()));
}

void TamvoPostContentViewController::viewDidLoad() {
    // The set-up reads what the opener set.
    model_ = ThreadModel(threadBox());
    model_.setPostId(postId_);
    model_.setIsVote(isVote_);
    auto& root = *view();
    root.setBackgroundColor(gfx::Color::patternImage(gfx::Image::named(kBackground)));
    // The value returned is used as the table's top, so the table fills the rest: for example, a
    // 480-tall root and a top of 44 give a 436-tall table.
    const double top = addTopBar(root);
    const auto bounds = root.bounds();
    postTableView_ =
        std::make_shared<UITableViewPull>(gfx::Rect{0, top, bounds.size.width, bounds.size.height - top});
    // The screen is its own pull delegate, data source and delegate; shared_from_this needs the
    // screen to be owned by a shared_ptr by this point.
    auto self = std::static_pointer_cast<TamvoPostContentViewController>(shared_from_this());
    postTableView_->setPullDelegate(self);
    postTableView_->setDataSource(self);
    postTableView_->setDelegate(self);
    postTableView_->setBackgroundColor(gfx::Color::clear());
    postTableView_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    postTableView_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    // The factory holds the screen weakly and wires the three per-row buttons once per cell, so
    // showFloor only has to set their tags.
    postTableView_->registerCellFactory(
        TamvoPostContentCell::kReuseIdentifier,
        [weak = std::weak_ptr(self)]() -> std::shared_ptr<kit::TableViewCell> {
            auto screen = weak.lock();
            if (!screen) return nullptr;
            auto cell = screen->makeCell();
            cell->onlyScan().addTarget(screen, &TamvoPostContentViewController::scanAllInfo,
                                       kit::ControlEventTouchUpInside);
            cell->picButton().addTarget(screen, &TamvoPostContentViewController::addFriendView,
                                        kit::ControlEventTouchUpInside);
            cell->referenceBtn().addTarget(screen, &TamvoPostContentViewController::referenceClick,
                                           kit::ControlEventTouchUpInside);
            return cell;
        });
    // The header scrolls with the table.
    headView_ = makeHeadView(bounds.size.width);
    postTableView_->setTableHeaderView(headView_);
    root.addSubview(postTableView_);
    // Under the header, whose title and star stay in sight.
    noNetworkView_ = ForumNoNetworkView::addTo(
        root, {0, top + kHeaderHeight, bounds.size.width, bounds.size.height - top - kHeaderHeight},
        weak_calls::call(self, &TamvoPostContentViewController::reloadThread));
    // Built once; addFriendView moves it beside each tapped avatar and adds it again.
    friendView_ = makeFriendView();
    // Asked at load, before any floor, so the star takes the server's mark from the start.
    updateCollectView();
    weak_calls::observe(self, "userLogin", &TamvoPostContentViewController::updateLoginView);
    weak_calls::observe(self, forum_notifications::kReplyPosted,
                        &TamvoPostContentViewController::replyPosted);
    weak_calls::observe(self, forum_notifications::kCollectChanged,
                        &TamvoPostContentViewController::collectPosted);
    weak_calls::observe(self, forum_notifications::kVoteTaken, &TamvoPostContentViewController::votePosted);
}

std::shared_ptr<kit::View> TamvoPostContentViewController::makeHeadView(double width) {
    auto head = std::make_shared<kit::View>(gfx::Rect{0, 0, width, kHeaderHeight});
    head->setBackgroundColor(gfx::Color::clear());
    // The section line and the title share the 16-point left inset; the star sits in the right gap
    // at width - 50.
    sectionLable_ = threadHeadLabel(*head, {16, 8, width - 76, 18}, gfx::Font::system(12), kThreadOrange);
    sectionLable_->setText(sectionText());
    topTitle_ = threadHeadLabel(*head, {16, 28, width - 76, 42}, gfx::Font::boldSystem(15),
                                gfx::Color::rgb255(0x5F, 0x5F, 0x5F));
    topTitle_->setNumberOfLines(2);
    topTitle_->setText(postTitle_);
    collectButton_ = std::make_shared<kit::Button>(gfx::Rect{width - 50, 22, 34, 34});
    collectButton_->setAutoresizingMask(kit::FlexibleLeftMargin);
    collectButton_->setBackgroundImage(gfx::Image::named(kStarEmpty));
    // Tag 0 means not collected; collectClick decides between collecting and uncollecting by this
    // tag, so it changes together with the star's picture.
    collectButton_->setTag(0);
    collectButton_->addTarget(std::static_pointer_cast<TamvoPostContentViewController>(shared_from_this()),
                              &TamvoPostContentViewController::collectClick, kit::ControlEventTouchUpInside);
    head->addSubview(collectButton_);
    return head;
}

// Made at its final size; addFriendView sets its origin beside the tapped avatar.
std::shared_ptr<kit::View> TamvoPostContentViewController::makeFriendView() {
    auto popUp = std::make_shared<kit::View>(gfx::Rect{0, 0, kPopUpWidth, kPopUpHeight});
    popUp->setBackgroundColor(gfx::Color::white());
    popUp->setBorderWidth(1);
    popUp->setBorderColor(gfx::Color::rgb255(0xC8, 0xC8, 0xC8));
    popUp->setCornerRadius(5);
    auto self = std::static_pointer_cast<TamvoPostContentViewController>(shared_from_this());
    const auto picture = gfx::Image::named("VYRK_iPhone_Secpage_s_obtn_n.png");
    const auto pressed = gfx::Image::named("VYRK_iPhone_Secpage_s_obtn_p.png");
    const char* titles[] = {kAddFriendTitle, kMessageTitle};
    for (int i = 0; i < 2; ++i) {
        // Two buttons 83 wide: x = 8 and 8 + 91 = 99, so the second ends at 182 with an 8-point
        // gap between them.
        auto button = std::make_shared<kit::Button>(gfx::Rect{8.0 + i * 91, 8, 83, 31});
        // The 8-point side caps keep the edges unstretched; only the middle widens to 83.
        if (picture) button->setBackgroundImage(picture->stretchable({0, 8, 0, 8}));
        if (pressed)
            button->setBackgroundImage(pressed->stretchable({0, 8, 0, 8}), kit::ControlStateHighlighted);
        button->setTitle(std::string(titles[i]));
        button->setTitleColor(gfx::Color::white());
        button->titleLabel().setFont(gfx::Font::system(14));
        // Index 0 sends a friend request and index 1 opens a private message, in the same order as
        // the titles array.
        button->addTarget(self,
                          i == 0 ? &TamvoPostContentViewController::addFriendClick
                                 : &TamvoPostContentViewController::sendMessage,
                          kit::ControlEventTouchUpInside);
        popUp->addSubview(button);
    }
    return popUp;
}

void TamvoPostContentViewController::viewWillAppear(bool) {
    // Opened without a thread: nothing to ask yet.
    if (postId_ == 0) return;
    // Back from the message composer, the screen drops its hold on it.
    sendMsgCtr_.reset();
    // Back from what added no floor (a cancelled composer, a private message,
    // another tab) the reader stays on the floor they were reading; a reload's
    // wait would also wipe a composer's "发送成功" before anyone saw it.
    if (!model_.floors().empty() && !repliedTo_) return;
    // First shown, or a reply added a floor: page 1 again, with paging open
    // to the new last floor; after a reply the pages come in up to it and it shows.
    followNewFloor_ = repliedTo_;
    // Cleared before the request, so a reply posted while these pages load counts again at the
    // next appearance.
    repliedTo_ = false;
    // restart asks page 1 afresh, and loadQuestions refreshes the vote options alongside it.
    sendFloorRequest(model_.restart());
    loadQuestions();
}

// Only this thread's changes move the star; a notification missing either key is ignored.
void TamvoPostContentViewController::collectPosted(const base::Notification& notification) {
    const auto* id = notification.info<std::int64_t>(forum_notifications::kTopicKey);
    const auto* on = notification.info<bool>(forum_notifications::kCollectedKey);
    if (id && on && *id == postId_) showCollected(*on);
}

void TamvoPostContentViewController::votePosted(const base::Notification& notification) {
    // Her vote counted: the result under floor 0 reads the server's counts.
    const auto* id = notification.info<std::int64_t>(forum_notifications::kTopicKey);
    if (id && *id == postId_) loadQuestions();
}

// any_cast on the pointer yields null when the value is not an int64, so such a notification is
// ignored; the reload itself waits for the next viewWillAppear.
void TamvoPostContentViewController::replyPosted(const base::Notification& notification) {
    const auto topic = notification.userInfo.find(forum_notifications::kTopicKey);
    if (topic == notification.userInfo.end()) return;
    const auto* id = std::any_cast<std::int64_t>(&topic->second);
    if (id && *id == postId_) repliedTo_ = true;
}

// Reuses the screen for another thread: a fresh model for the new id, new header texts and a
// redrawn table, then viewWillAppear and a new collect check for it; repliedTo_ is cleared so a
// reply to the old thread does not make the new one page to its end.
void TamvoPostContentViewController::showThread(std::int64_t postId, const std::string& postTitle,
                                                const std::string& sectionString) {
    setPostId(postId);
    setPostTitle(postTitle);
    setSectionString(sectionString);
    model_ = ThreadModel(threadBox());
    model_.setPostId(postId_);
    model_.setIsVote(isVote_);
    topTitle_->setText(postTitle_);
    sectionLable_->setText(sectionText());
    postTableView_->reloadData();
    noNetworkView_->setHidden(true);
    repliedTo_ = false;
    viewWillAppear(false);
    updateCollectView();
}

// Every floor request passes through here; both callbacks hold the screen weakly and carry the
// request, so the model can tell which request an answer belongs to.
void TamvoPostContentViewController::sendFloorRequest(const Request& request) {
    // A pull's own view shows its wait; 只看楼主 and a first load show the HUD.
    if (!postTableView_->reloading()) hud_.startLoadOver(*view());
    auto self = std::static_pointer_cast<TamvoPostContentViewController>(shared_from_this());
    std::weak_ptr<TamvoPostContentViewController> weak = self;
    TamvoForumManager::shareManager()->getPostContent(
        model_.floorParams(request),
        [weak, request](const ThreadModel::Posts& floors) {
            if (auto screen = weak.lock()) screen->floorsArrived(request, floors);
        },
        [weak, request](const net::Request*, const net::Error* error) {
            auto screen = weak.lock();
            // Left (返回) before the floors came: the person still hears they did not.
            if (!screen || !screen->view()->window()) TamvoTapWait::tell(TamvoTapWait::fetch(), error);
            if (screen) screen->floorsFailed(request, error);
        });
}

void TamvoPostContentViewController::floorsArrived(const Request& request, const ThreadModel::Posts& floors) {
    // An answer a restart overtook is dropped; the newer request ends the HUD.
    if (!model_.accept(request, floors)) return;
    // An accepted answer ends a toggle, so 只看楼主 can be tapped again.
    toggling_ = false;
    noNetworkView_->setHidden(true);
    reloadFloors();
    // After a reply, each accepted page asks for the next one until the model has none, then
    // scrolls to the last floor; for three pages that is page 1, page 2, page 3 and then
    // showLastFloor, with the HUD on throughout.
    if (followNewFloor_) {
        if (auto next = model_.next()) {
            sendFloorRequest(*next);
            return;
        }
        followNewFloor_ = false;
        showLastFloor();
    }
    hud_.stop();
}

void TamvoPostContentViewController::showLastFloor() {
    // An empty list has no row to scroll to.
    const int count = static_cast<int>(model_.floors().size());
    if (count == 0) return;
    // Its top at the view's top where the floors below allow it, else the
    // list's end: either way the whole floor is in sight when it fits.
    postTableView_->scrollToRowAtIndexPath(kit::IndexPath::forRow(count - 1, 0),
                                           kit::TableViewScrollPosition::Top, false);
}

void TamvoPostContentViewController::floorsFailed(const Request& request, const net::Error* error) {
    // The manager showed the refusal; the floors loaded so far stay.
    if (!model_.fail(request)) return;
    // A failure ends both the reply chase and the toggle; the floors already shown stay.
    followNewFloor_ = false;
    toggling_ = false;
    // No floor at all would read as a thread with nothing in it; over floors
    // shown (a pull, 只看楼主) the wait's end is said where they stay.
    if (model_.floors().empty()) {
        noNetworkView_->setHidden(false);
        // A table never reloaded has no pull view yet.
        postTableView_->reloadData();
    } else if (view()->window()) {
        TamvoTapWait::tell(TamvoTapWait::fetch(), error);
    }
    // The pull view's wait and the HUD both end, whichever branch ran.
    postTableView_->doneLoadingTableViewData();
    hud_.stop();
}

// The no-network view's retry: page 1 again, and the vote options.
void TamvoPostContentViewController::reloadThread() {
    followNewFloor_ = false;
    sendFloorRequest(model_.restart());
    loadQuestions();
}

void TamvoPostContentViewController::loadQuestions() {
    net::Params params;
    params.add("topicid", postId_);
    auto self = std::static_pointer_cast<TamvoPostContentViewController>(shared_from_this());
    std::weak_ptr<TamvoPostContentViewController> weak = self;
    TamvoForumManager::shareManager()->getPostList(
        params,
        [weak](const TamvoForumManager::Votes& options) {
            auto screen = weak.lock();
            if (!screen) return;
            screen->model_.setQuestions(options);
            // Only a vote thread shows the panel, so only then does the table redraw for new
            // options.
            if (screen->isVote_) screen->reloadFloors();
        },
        // The manager said why; the panel keeps the options it had.
        [](const net::Request*, const net::Error*) {});
}

void TamvoPostContentViewController::reloadFloors() {
    // The pull view's wait ends before the redraw, whichever request brought the floors.
    postTableView_->doneLoadingTableViewData();
    postTableView_->reloadData();
}

void TamvoPostContentViewController::tableViewNeedLoadNewData() {
    // Pull at the top: page 1 again after kRefreshDelay.
    startTimer(&TamvoPostContentViewController::loadHeadInfo);
}

void TamvoPostContentViewController::tableViewNeedLoadNextPageData() {
    // Pull at the bottom: the next page, or with no page left only the end of the pull view's
    // wait, after the same delay.
    startTimer(model_.hasNextPage() ? &TamvoPostContentViewController::loadFootInfo
                                    : &TamvoPostContentViewController::stopAnimation);
}

void TamvoPostContentViewController::startTimer(void (TamvoPostContentViewController::*action)()) {
    // The timer calls through a weak call, so a screen gone before kRefreshDelay has passed runs
    // nothing.
    auto call = weak_calls::call(std::static_pointer_cast<TamvoPostContentViewController>(shared_from_this()),
                                 action);
    base::Timer::schedule(kRefreshDelay, false, [call](base::Timer&) { call(); });
}

void TamvoPostContentViewController::loadHeadInfo() {
    followNewFloor_ = false;
    sendFloorRequest(model_.restart());
}

void TamvoPostContentViewController::loadFootInfo() {
    // The model is asked again when the timer fires; with no next request, only the pull view's
    // wait ends.
    if (auto request = model_.next())
        sendFloorRequest(*request);
    else
        stopAnimation();
}

void TamvoPostContentViewController::stopAnimation() {
    postTableView_->doneLoadingTableViewData();
}

void TamvoPostContentViewController::scanAllInfo(kit::Control&) {
    // One switch at a time: a second tap while its floors are on their way asks nothing.
    if (toggling_) return;
    toggling_ = true;
    followNewFloor_ = false;
    // The request returned by toggleOnlyAuthor goes out like any other floor request.
    sendFloorRequest(model_.toggleOnlyAuthor());
    // The toggle's title follows at once.
    postTableView_->reloadData();
}

void TamvoPostContentViewController::scrollViewDidScroll(kit::ScrollView&) {
    // Any scroll closes the user pop-up, then the pull view follows the offset.
    removeFriendView();
    postTableView_->tableViewDidScroll();
}

void TamvoPostContentViewController::scrollViewDidEndDragging(kit::ScrollView&, bool) {
    postTableView_->tableViewDidEndDragging();
}

int TamvoPostContentViewController::numberOfRowsInSection(kit::TableView&, int) {
    return static_cast<int>(model_.floors().size());
}

double TamvoPostContentViewController::heightForRowAtIndexPath(kit::TableView&,
                                                               const kit::IndexPath& indexPath) {
    // This is the same measure the cell lays itself out by, so the row height and the cell's
    // contents agree.
    return model_.measure(indexPath.row).rowHeight();
}

std::shared_ptr<kit::TableViewCell> TamvoPostContentViewController::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<TamvoPostContentCell>(
        tableView.dequeueReusableCellWithIdentifier(TamvoPostContentCell::kReuseIdentifier));
    const auto floor = model_.floorAt(indexPath.row);
    // A cell without a floor for its row is returned unfilled, and a fresh one is made when none
    // could be dequeued as a floor cell.
    if (!cell || !floor) return cell ? cell : makeCell();
    // The panel goes only under floor 0 of a vote thread; other rows pass null, and a reused cell
    // drops any panel it had.
    const bool panel = isVote_ && indexPath.row == 0;
    cell->showFloor(*floor, indexPath.row, model_.measure(indexPath.row), model_.isOnlyAuthor(),
                    panel ? &model_.questions() : nullptr, model_.box().barLength);
    return cell;
}
