// The thread's actions: the collect star, reply and quote, the user pop-up
// with its friend request and private message, the login prompt and back.

#include "base/Json.h"
#include "base/NotificationCenter.h"
#include "forum/ForumNoNetworkView.h"
#include "forum/TamvoPostContentViewController.h"
#include "forum/TamvoReplyComposer.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/NavigationController.h"
#include "services/TamvoForumManager.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoPostItem.h"
#include "services/TamvoServerBack.h"
#include "ui/TamvoMessageComposer.h"
#include "ui/TamvoScreens.h"
#include "ui/WeakCalls.h"

namespace {

void threadAlert(const std::string& message) {
    auto alert = std::make_shared<kit::AlertView>(std::string("提示"), message,
                                                  std::weak_ptr<kit::AlertViewDelegate>(),
                                                  std::string("确定"), std::vector<std::string>{});
    alert->show();
}

}  // namespace

void TamvoPostContentViewController::updateLoginView(const base::Notification& notification) {
    if (notification.name != "userLogin") return;
    updateCollectView();
    if (!noNetworkView_->isHidden()) reloadThread();
}

void TamvoPostContentViewController::updateCollectView() {
    // Logged out there is no mark to know: the star's tap asks her to log in.
    if (!TamvoLoginManager::shareManager()->isLogin()) {
        TamvoServerBack::forget(this);
        collectButton_->setHidden(false);
    }
    net::Params params;
    params.add("topicid", postId_);
    auto self = std::static_pointer_cast<TamvoPostContentViewController>(shared_from_this());
    TamvoForumManager::shareManager()->getPostCollect(
        params, weak_calls::call(self, &TamvoPostContentViewController::collectAnswered),
        // A refusal leaves the star as it shows; no answer leaves it unknown.
        [weak = std::weak_ptr(self)](const net::Request*, const net::Error* error) {
            if (auto screen = weak.lock(); screen && error) screen->collectUnknown();
        });
}

void TamvoPostContentViewController::collectAnswered(const nlohmann::json& reply) {
    showCollected(base::json::boolValue(reply, "iscollect"));
}

// Her mark could not be read: the star does not show one the server may not
// hold (a tap on it would ask for the change she did not mean), and the mark
// is asked again as soon as the server answers. Logged out, the star stays:
// its tap asks her to log in.
void TamvoPostContentViewController::collectUnknown() {
    if (!TamvoLoginManager::shareManager()->isLogin()) return;
    collectButton_->setHidden(true);
    TamvoServerBack::atNextAnswer(
        this, weak_calls::call(std::static_pointer_cast<TamvoPostContentViewController>(shared_from_this()),
                               &TamvoPostContentViewController::updateCollectView));
}

void TamvoPostContentViewController::showCollected(bool collected) {
    TamvoServerBack::forget(this);
    collectButton_->setHidden(false);
    model_.setCollected(collected);
    collectButton_->setBackgroundImage(gfx::Image::named(collected ? kStarFull : kStarEmpty));
    collectButton_->setTag(collected ? 1 : 0);
}

bool TamvoPostContentViewController::loggedInOrPrompt() {
    if (TamvoLoginManager::shareManager()->isLogin()) return true;
    auto alert = std::make_shared<kit::AlertView>(
        std::string("提示"), std::string(TamvoForumManager::kLoginMessage),
        std::weak_ptr<kit::AlertViewDelegate>(
            std::static_pointer_cast<TamvoPostContentViewController>(shared_from_this())),
        std::string("确定"), std::vector<std::string>{"取消"});
    alert->setTag(kLoginAlertTag);
    alert->show();
    return false;
}

void TamvoPostContentViewController::clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) {
    if (alertView.tag() == kLoginAlertTag && buttonIndex == 0)
        base::NotificationCenter::defaultCenter().post("pushToLogin");
}

void TamvoPostContentViewController::collectClick(kit::Control&) {
    if (!loggedInOrPrompt()) return;
    // The spinner lets taps through: a second tap waits for the first answer.
    if (!collecting_.begin(*view())) return;
    // The manager shows "收藏成功" or "取消收藏" itself, and the star follows
    // what the server did through kCollectChanged, as every screen showing
    // the thread does. One left without an answer is looked up by the manager,
    // and a tap meanwhile looks before anything is sent again.
    auto& manager = *TamvoForumManager::shareManager();
    const bool collected = collectButton_->tag() != 0;
    auto ended = collecting_.whenFailed(
        TamvoTapWait::send(collected ? TamvoForumManager::kUncollectDeed : TamvoForumManager::kCollectDeed),
        [](const net::Request*, const net::Error*) {});
    if (collected)
        manager.cancelPostCollect(postId_, collecting_.whenDone([] {}), ended);
    else
        manager.postCollect(postId_, collecting_.whenDone([] {}), ended);
}

void TamvoPostContentViewController::replyClick() {
    if (!loggedInOrPrompt()) return;
    openReplyComposer(nullptr, model_.replyForumId());
}

void TamvoPostContentViewController::referenceClick(kit::Control& sender) {
    if (!loggedInOrPrompt()) return;
    auto floor = model_.floorAt(sender.tag());
    if (floor) openReplyComposer(floor, floor->forumId());
}

void TamvoPostContentViewController::openReplyComposer(const std::shared_ptr<TamvoPostItem>& quoted,
                                                       int forumId) {
    auto composer = createScreen(replyComposerName(), "回复");
    if (auto* reply = dynamic_cast<TamvoReplyComposer*>(composer.get())) {
        reply->setPostId(postId_);
        reply->setPostTitle(postTitle_);
        reply->setForumId(forumId);
        if (quoted) {
            reply->setPostItem(quoted);
            reply->setIsYinYong(true);
        }
    }
    showReplyComposer(composer);
}

void TamvoPostContentViewController::removeFriendView() {
    if (friendView_ && friendView_->superview()) friendView_->removeFromSuperview();
}

void TamvoPostContentViewController::addFriendView(kit::Control& sender) {
    removeFriendView();
    auto floor = model_.floorAt(sender.tag());
    if (!floor) return;
    friendId_ = floor->userId();
    friendName_ = floor->userName();
    const auto* parent = sender.superview();
    const double x = sender.frame().maxX();
    const double y =
        parent ? parent->convertPoint(sender.frame().origin, view().get()).y : sender.frame().minY();
    friendView_->setFrame({x, y, kPopUpWidth, kPopUpHeight});
    view()->addSubview(friendView_);
}

void TamvoPostContentViewController::addFriendClick(kit::Control&) {
    // Logged out, the pop-up stays under the prompt.
    if (!loggedInOrPrompt()) return;
    removeFriendView();
    if (!befriending_.begin(*view())) return;
    net::Params params;
    params.add("userid", friendId_);
    // Every answer's message is the manager's alert. One left without an
    // answer goes again only as she chooses once the server answers.
    TamvoForumManager::shareManager()->applyFriend(
        params, befriending_.whenDone([] {}),
        befriending_.whenFailed(TamvoTapWait::sendUnchecked(TamvoForumManager::kApplyDeed),
                                [](const net::Request*, const net::Error*) {}));
}

void TamvoPostContentViewController::sendMessage(kit::Control&) {
    removeFriendView();
    if (!loggedInOrPrompt()) return;
    if (friendId_ == TamvoLoginManager::shareManager()->bbsId()) {
        threadAlert(kOwnMessage);
        return;
    }
    base::json::Json userItem = base::json::Json::object();
    userItem[TamvoMessageComposer::kFriendUserIdKey] = friendId_;
    if (!friendName_.empty()) userItem[TamvoMessageComposer::kNickNameKey] = friendName_;
    auto composer = createScreen(messageComposerName(), kMessageTitle);
    if (auto* message = dynamic_cast<TamvoMessageComposer*>(composer.get())) message->setUserItem(userItem);
    sendMsgCtr_ = composer;
    if (auto* navigation = navigationController()) navigation->pushViewController(composer, true);
}

void TamvoPostContentViewController::backClick() {
    removeFriendView();
    leave();
}

void TamvoPostContentViewController::leave() {
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
