#include "forum/TamvoForumRightVC_iPad.h"

#include <algorithm>
#include <any>

#include "base/Json.h"
#include "base/NotificationCenter.h"
#include "forum/TamvoPadLists.h"
#include "gfx/Color.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/Window.h"
#include "ui/TamvoMessageComposer.h"
#include "ui/TamvoRootStrip.h"
#include "ui/TamvoScreens.h"
#include "ui/TamvoThreadView.h"
#include "ui/UITableViewPull.h"

namespace {

// A number of a row dictionary, whether the server sent it as a number or a string.
long long padPaneRowNumber(const base::UserInfo& row, const char* key) {
    auto found = row.find(key);
    if (found == row.end()) return 0;
    const auto* value = std::any_cast<nlohmann::json>(&found->second);
    if (!value) return 0;
    return base::json::toInt64(*value);
}

std::string padPaneRowText(const base::UserInfo& row, const char* key) {
    auto found = row.find(key);
    if (found == row.end()) return {};
    const auto* value = std::any_cast<nlohmann::json>(&found->second);
    return value && value->is_string() ? base::json::toString(*value) : std::string();
}

// The section a thread of board `forumId` opened from the user centre names,
// and whether it is a vote thread; boards outside 1 to 9 name none.
std::pair<std::string, bool> padPaneSectionOfBoard(int forumId) {
    if (forumId < 1 || forumId > forum_lists::kCount) return {"", false};
    if (forumId <= forum_lists::kVotes + 1) return {"手机资讯区", forumId == forum_lists::kVotes + 1};
    return {forum_lists::sectionName(forumId - 1), false};
}

}  // namespace

void TamvoForumRightVC_iPad::viewWillAppear(bool animated) {
    TamvoForumHome::viewWillAppear(animated);
    // Asked until it came, then again as the tips are chosen: the pane shows
    // again after every thread, composer and message it held, and a way
    // back that asked the server would have a wait and a word to show for
    // nothing the person asked.
    if (!menuArray().is_array() || menuArray().empty()) requestMenu();
}

TamvoForumHome::Layout TamvoForumRightVC_iPad::layout() const {
    Layout place;
    place.width = kPaneWidth;
    place.stripTop = kTopBarHeight;
    place.barWidth = kPaneWidth;
    place.label = {20, 0, kPaneWidth - 20, kStripHeight};
    place.table = {0, kTableTop, kPaneWidth, kTableHeight};
    place.emptyPicture = {270, 130, 200, 200};
    place.emptyPictureName = kEmptyPicture;
    return place;
}

TamvoForumHome::Screens TamvoForumRightVC_iPad::screens() const {
    return {kThreadScreen, kVoteScreen, kComposerScreen};
}

std::shared_ptr<TamvoForum_iPhone> TamvoForumRightVC_iPad::makeList(forum_lists::Kind kind) const {
    return makePadForumList(kind);
}

void TamvoForumRightVC_iPad::buildChrome() {
    // Its new-thread button keeps clear of the root's search bar.
    auto bar = std::make_shared<TamvoStripClearBar>(gfx::Rect{0, 0, kPaneWidth, kTopBarHeight});
    bar->setBackgroundColor(gfx::Color::grey(0.97));
    auto title = std::make_shared<kit::Label>(gfx::Rect{0, 10, kPaneWidth, 34});
    title->setText("论坛");
    title->setTextAlignment(gfx::TextAlignment::center);
    title->setBackgroundColor(gfx::Color::clear());
    bar->addSubview(title);
    auto me = std::static_pointer_cast<TamvoForumRightVC_iPad>(shared_from_this());
    menuButton_ = std::make_shared<kit::Button>(gfx::Rect{12, 11, 35, 32});
    menuButton_->setBackgroundImage(gfx::Image::named("VYRK_iPhone_forumpage_bkbtn_n.png"));
    menuButton_->setBackgroundImage(gfx::Image::named("VYRK_iPhone_forumpage_bkbtn_p.png"),
                                    kit::ControlStateHighlighted);
    menuButton_->setBackgroundImage(gfx::Image::named("VYRK_iPhone_forumpage_grzlbtn_n.png"),
                                    kit::ControlStateSelected);
    menuButton_->addTarget(me, &TamvoForumRightVC_iPad::menuBtnTapped, kit::ControlEventTouchUpInside);
    bar->addSubview(menuButton_);
    auto post = std::make_shared<kit::Button>(gfx::Rect{kPaneWidth - 52, 11, 40, 33});
    post->setImage(gfx::Image::named("VYRK_iPhone_Tsbar_forum_post_btn_n.png"));
    post->setImage(gfx::Image::named("VYRK_iPhone_Tsbar_forum_post_btn_p.png"), kit::ControlStateHighlighted);
    post->addTarget(std::static_pointer_cast<TamvoForumHome>(me), &TamvoForumHome::clickButton,
                    kit::ControlEventTouchUpInside);
    bar->addSubview(post);
    view()->addSubview(bar);
}

void TamvoForumRightVC_iPad::menuBtnTapped(kit::Control& sender) {
    sender.setSelected(!sender.isSelected());
    base::NotificationCenter::defaultCenter().post(kSwitchLeft, {},
                                                   base::UserInfo{{kSwitchFlag, sender.isSelected()}});
}

kit::NavigationController* TamvoForumRightVC_iPad::threadNavigation() {
    return navigationController();
}

void TamvoForumRightVC_iPad::placeVoteView(kit::Window& overlay, kit::View& voteView) {
    // The panel belongs to the forum pane: it stands in the middle of the
    // pane's list, clear of the board menu beside it and of the root's bars.
    auto& table = forumTableView();
    auto list = table.convertRect(table.bounds(), nullptr);
    if (auto* window = table.window()) {
        list.origin.x += window->frame().origin.x - overlay.frame().origin.x;
        list.origin.y += window->frame().origin.y - overlay.frame().origin.y;
    }
    const auto size = kVotePanel.size;
    voteView.setFrame({list.midX() - size.width / 2, list.midY() - size.height / 2, size.width, size.height});
    overlay.addSubview(voteView.sharedSelf());
}

void TamvoForumRightVC_iPad::placeChooserPanel(KQPopView& popView, int board, int count,
                                               double buttonCentre) {
    auto& panel = popView.mainView();
    const double y = panel.center().y;
    // The last board's panel ends at the pane's right edge; the first stays at the left.
    if (board == count - 1)
        panel.setCenter({kPaneWidth - KQPopView::kPanelWidth / 2, y});
    else if (board > 0)
        panel.setCenter({buttonCentre, y});
}

std::vector<const char*> TamvoForumRightVC_iPad::moreNotificationNames() const {
    return {"switchPlate",   "OpenPostContent", "closePostContent", "pushFeeBook",
            "removeFeeView", "addSubMessage",   "removeSubMessage", kMenuChosen};
}

void TamvoForumRightVC_iPad::otherNotification(const base::Notification& notification) {
    const auto& name = notification.name;
    if (name == "switchPlate") {
        showListsAgain(false);
        if (const auto* row = notification.objectAs<int>()) reloadMainView(*row);
    } else if (name == "pushFeeBook") {
        showListsAgain(true);
        showFeedback();
    } else if (name == kMenuChosen) {
        showListsAgain(false);
    } else if (name == "removeFeeView") {
        hideFeedback();
    } else if (name == "OpenPostContent") {
        openPostContent(notification);
    } else if (name == "closePostContent") {
        postContentCtr_.reset();
        postContentId_ = 0;
    } else if (name == "addSubMessage") {
        openMessage(notification);
    } else if (name == "removeSubMessage") {
        sendMsgCtr_.reset();
    }
}

void TamvoForumRightVC_iPad::showListsAgain(bool keepFeedback) {
    if (!keepFeedback) hideFeedback();
    postContentCtr_.reset();
    postContentId_ = 0;
    sendMsgCtr_.reset();
    // The composers and the vote cover the whole window, the menu with it:
    // only what stands on the pane's own stack can hold it while the menu is tapped.
    auto* navigation = navigationController();
    if (navigation && navigation->topViewController().get() != this)
        navigation->popToViewController(this, false);
}

void TamvoForumRightVC_iPad::showFeedback() {
    if (feeBackCtr_) return;
    feeBackCtr_ = createScreen(kFeedbackScreen, "意见反馈");
    auto& form = feeBackCtr_->view();
    form->setFrame({0, kFeedbackHiddenY, kPaneWidth, kFeedbackHeight});
    view()->addSubview(form);
    std::weak_ptr<TamvoForumRightVC_iPad> weak =
        std::static_pointer_cast<TamvoForumRightVC_iPad>(shared_from_this());
    std::weak_ptr<kit::View> slid = form;
    kit::View::animate(
        kFeedbackSlide,
        [&] {
            form->setFrame({0, 0, kPaneWidth, kFeedbackHeight});
        },
        [weak, slid](bool) {
            auto self = weak.lock();
            auto shown = slid.lock();
            if (self && shown && self->feeBackCtr_ && self->feeBackCtr_->view() == shown)
                self->coverPane(*shown);
        });
}

void TamvoForumRightVC_iPad::coverPane(const kit::View& form) {
    // Once the form covers the whole pane, what lies beneath it no longer
    // shows: nothing there can be reached, and nothing is drawn for nothing.
    for (const auto& under : view()->subviews()) {
        if (under.get() == &form || under->isHidden()) continue;
        under->setHidden(true);
        coveredByFeedback_.push_back(under);
    }
}

void TamvoForumRightVC_iPad::uncoverPane() {
    for (const auto& covered : std::exchange(coveredByFeedback_, {}))
        if (auto under = covered.lock()) under->setHidden(false);
}

void TamvoForumRightVC_iPad::hideFeedback() {
    if (!feeBackCtr_) return;
    // The slot empties as the slide starts, so a new request during it makes a new form.
    auto form = std::exchange(feeBackCtr_, nullptr)->view();
    uncoverPane();
    kit::View::animate(
        kFeedbackSlide,
        [&] {
            form->setFrame({0, kFeedbackHiddenY, kPaneWidth, kFeedbackHeight});
        },
        [form](bool) { form->removeFromSuperview(); });
}

kit::ViewController* TamvoForumRightVC_iPad::onStack(const std::weak_ptr<kit::ViewController>& slot) const {
    auto shown = slot.lock();
    auto* navigation = navigationController();
    if (!shown || !navigation) return nullptr;
    const auto& stack = navigation->viewControllers();
    return std::find(stack.begin(), stack.end(), shown) != stack.end() ? shown.get() : nullptr;
}

kit::ViewController* TamvoForumRightVC_iPad::postContentCtr() const {
    return onStack(postContentCtr_);
}

kit::ViewController* TamvoForumRightVC_iPad::sendMsgCtr() const {
    return onStack(sendMsgCtr_);
}

void TamvoForumRightVC_iPad::openPostContent(const base::Notification& notification) {
    auto* navigation = navigationController();
    if (!navigation) return;
    const auto& row = notification.userInfo;
    const auto postId = padPaneRowNumber(row, "sectionid");
    // The same row tapped twice opens its thread once.
    auto* shown = postContentCtr();
    if (shown && postContentId_ == postId) return;
    const int forumId = static_cast<int>(padPaneRowNumber(row, "forumid"));
    const std::string title = padPaneRowText(row, "title");
    auto screen = createScreen(kThreadScreen, title);
    screen->setHidesBottomBarWhenPushed(true);
    if (auto* thread = dynamic_cast<TamvoThreadView*>(screen.get())) {
        const auto [section, isVote] = padPaneSectionOfBoard(forumId);
        thread->setPostId(postId);
        thread->setPostTitle(title);
        thread->setForumId(forumId);
        thread->setIsVote(isVote);
        if (!section.empty()) thread->setSectionString(section);
    }
    postContentCtr_ = screen;
    postContentId_ = postId;
    if (!shown) {
        navigation->pushViewController(screen, true);
        return;
    }
    // Another row takes the place of the thread shown (and of what it opened
    // over itself), so its back leads where the first one's did.
    auto stack = navigation->viewControllers();
    stack.erase(std::find_if(stack.begin(), stack.end(), [shown](const auto& c) { return c.get() == shown; }),
                stack.end());
    stack.push_back(screen);
    navigation->setViewControllers(std::move(stack), true);
}

void TamvoForumRightVC_iPad::openMessage(const base::Notification& notification) {
    auto* navigation = navigationController();
    if (sendMsgCtr() || !navigation) return;
    auto screen = createScreen(kMessageScreen, "发私信");
    if (auto* composer = dynamic_cast<TamvoMessageComposer*>(screen.get())) {
        nlohmann::json friendEntry = nlohmann::json::object();
        for (const auto& [key, value] : notification.userInfo)
            if (const auto* json = std::any_cast<nlohmann::json>(&value)) friendEntry[key] = *json;
        composer->setUserItem(friendEntry);
    }
    sendMsgCtr_ = screen;
    navigation->pushViewController(screen, true);
}
