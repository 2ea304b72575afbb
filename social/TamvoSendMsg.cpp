#include "social/TamvoSendMsg.h"

#include "base/NotificationCenter.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/TapGestureRecognizer.h"
#include "services/TamvoFriendManager.h"
#include "services/TamvoMemberWatch.h"
#include "social/FriendListModel.h"
#include "social/SocialViews.h"
#include "ui/ProgressHUD.h"

TamvoSendMsg::~TamvoSendMsg() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void TamvoSendMsg::viewDidLoad() {
    auto self = std::static_pointer_cast<TamvoSendMsg>(shared_from_this());
    auto& root = *view();
    std::shared_ptr<TamvoNavgationView> bar;
    const double top = addSocialTopBar(*this, kTitle, &bar);
    const double width = root.bounds().size.width;
    // 发送 at the bar's right end; on the tablet the bar keeps it clear of the root's search bar.
    auto& send = bar->rightButton();
    send.setTitle(std::string("发送"));
    send.setHidden(false);
    send.setFrame({width - 50, 10, 45, 30});
    send.setAutoresizingMask(kit::FlexibleLeftMargin);

    auto to = addSocialLabel(root, {12, top + 12, 60, 22}, gfx::Font::system(15));
    to->setText("收件人:");
    userLabel_ = addSocialLabel(root, {72, top + 12, width - 84, 22}, gfx::Font::system(15));
    userLabel_->setAutoresizingMask(kit::FlexibleWidth);
    userLabel_->setText(base::json::stringValue(userItem_, kNickNameKey));

    msgTextView_ = std::make_shared<kit::TextView>(gfx::Rect{10, top + 44, width - 20, 130});
    msgTextView_->setBackgroundColor(gfx::Color::white());
    msgTextView_->setFont(gfx::Font::system(15));
    msgTextView_->setTextColor(kSocialText);
    msgTextView_->setBorderColor(gfx::Color::rgb255(0xC8, 0xC8, 0xC8));
    msgTextView_->setBorderWidth(1);
    msgTextView_->setCornerRadius(5);
    msgTextView_->setAutoresizingMask(kit::FlexibleWidth);
    msgTextView_->setDelegate(self);
    root.addSubview(msgTextView_);

    auto tap = std::make_shared<kit::TapGestureRecognizer>();
    tap->addTarget(self, &TamvoSendMsg::backViewDidTapped);
    root.addGestureRecognizer(tap);
}

bool TamvoSendMsg::holdsMemberPick() const {
    return userItem_.contains(TamvoMessageComposer::kFriendUserIdKey);
}

void TamvoSendMsg::forgetMemberInput() {
    userItem_ = base::json::Json::object();
    userLabel_->setText("");
    msgTextView_->setText("");
    if (navigationController()) close();
}

void TamvoSendMsg::viewDidAppear(bool) {
    // The box takes the keys as the composer opens; back from another tab
    // or screen the keyboard stays down until a tap asks for it.
    if (opened_) return;
    opened_ = true;
    msgTextView_->becomeFirstResponder();
}

void TamvoSendMsg::backViewDidTapped(kit::TapGestureRecognizer&) {
    view()->endEditing(true);
}

void TamvoSendMsg::sendBtnTapped(kit::Control&) {
    const std::string text = msgTextView_->text();
    if (text.empty()) {
        ProgressHUD::stopWithError(kEmpty);
        return;
    }
    const auto addressee = socialEntryId(userItem_, kFriendUserIdKey);
    // One message at a time: a second tap would send it twice.
    if (!addressee || !sending_.begin(*view())) return;
    net::Params params;
    params.add("frinduserid", *addressee);
    params.add("msg", text);  // as typed: blanks too
    std::weak_ptr<TamvoSendMsg> weak = std::static_pointer_cast<TamvoSendMsg>(shared_from_this());
    // Told whether or not the composer is still there; an open one keeps the text.
    TamvoFriendManager::shareManager()->sendMsgToFriendWith(
        params, sending_.whenDone([weak](const nlohmann::json* reply) {
            // A refusal's words are the manager's.
            if (!reply || base::json::intValue(*reply, "ResultStatus") != 200) return;
            // The message went: say so even when the composer was closed meanwhile.
            ProgressHUD::stopWithSuccess(kSent);
            auto self = weak.lock();
            if (self && self->navigationController()) self->close();
        }),
        sending_.whenFailed(TamvoTapWait::sendUnchecked(TamvoFriendManager::kMessageDeed),
                            [](const net::Request*, const net::Error*) {}));
}

void TamvoSendMsg::backBtnTapped(kit::Control&) {
    close();
}

void TamvoSendMsg::close() {
    view()->endEditing(true);
    member_watch::leave(*this);
}

void TamvoSendMsg_iPad::close() {
    TamvoSendMsg::close();
    base::NotificationCenter::defaultCenter().post("removeSubMessage");
}
