#include "orders/TamvoShowOrderReplyVC.h"

#include <vector>

#include "base/NotificationCenter.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/Screen.h"
#include "orders/AfterSaleParts.h"
#include "orders/ShowOrderModel.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoProductManager.h"
#include "ui/ProgressHUD.h"

void TamvoShowOrderReplyVC::setShowOrderItem(const base::json::Json& item) {
    showOrderItem_ = item.is_object() ? item : base::json::Json::object();
}

TamvoShowOrderReplyVC::~TamvoShowOrderReplyVC() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void TamvoShowOrderReplyVC::loadView() {
    setView(std::make_shared<kit::View>(kit::Screen::main().bounds()));
}

void TamvoShowOrderReplyVC::viewDidLoad() {
    auto& root = *view();
    root.setBackgroundColor(gfx::Color::grey(0.9));
    const double top = addTopBar();
    const double width = root.bounds().size.width;
    auto self = std::static_pointer_cast<TamvoShowOrderReplyVC>(shared_from_this());
    // A tap on the background ends editing.
    auto background =
        std::make_shared<kit::Button>(gfx::Rect{0, top, width, root.bounds().size.height - top});
    background->addTarget(self, &TamvoShowOrderReplyVC::backViewTapped, kit::ControlEventTouchUpInside);
    // Made at the screen's size, then framed into its pane: the box keeps to the pane's width.
    background->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    root.addSubview(background);
    titleLabel_ =
        after_sale::addLabel(root, {10, top + 10, width - 20, 20}, gfx::Font::system(14), after_sale::kText,
                             "回复：" + base::json::stringValue(showOrderItem_, "title"));
    titleLabel_->setAutoresizingMask(kit::FlexibleWidth);
    replyTextView_ = std::make_shared<kit::TextView>(gfx::Rect{10, top + 36, width - 20, 150});
    replyTextView_->setAutoresizingMask(kit::FlexibleWidth);
    replyTextView_->setFont(gfx::Font::system(14));
    replyTextView_->setBorderWidth(1);
    replyTextView_->setBorderColor(after_sale::kLine);
    replyTextView_->setCornerRadius(5);
    replyTextView_->setDelegate(std::static_pointer_cast<kit::TextViewDelegate>(self));
    root.addSubview(replyTextView_);
}

void TamvoShowOrderReplyVC::viewDidAppear(bool) {
    replyTextView_->becomeFirstResponder();
}

void TamvoShowOrderReplyVC::backViewTapped() {
    view()->endEditing(true);
}

void TamvoShowOrderReplyVC::cancelBtnTapped() {
    after_sale::close(*this);
}

void TamvoShowOrderReplyVC::uploadBtnTapped() {
    // The send button stays usable: a second tap must not send the reply twice.
    if (sending_.isWaiting()) return;
    const auto text = replyTextView_->text();
    switch (show_order::checkReply(text, TamvoLoginManager::shareManager()->isLogin())) {
        case show_order::ReplyCheck::emptyText:
            ProgressHUD::stopWithError(emptyTextMessage(), kMessageDuration);
            return;
        case show_order::ReplyCheck::loginNeeded: {
            auto prompt = std::make_shared<kit::AlertView>(
                std::nullopt, std::string(kLoginMessage),
                std::weak_ptr<kit::AlertViewDelegate>(
                    std::static_pointer_cast<TamvoShowOrderReplyVC>(shared_from_this())),
                std::string(kCancelTitle), std::vector<std::string>{"确定"});
            prompt->show();
            return;
        }
        case show_order::ReplyCheck::send:
            replyTextView_->resignFirstResponder();
            postReplyForShowOrderItem();
            return;
    }
}

void TamvoShowOrderReplyVC::postReplyForShowOrderItem() {
    if (!sending_.begin(*view())) return;
    std::weak_ptr<TamvoShowOrderReplyVC> weak =
        std::static_pointer_cast<TamvoShowOrderReplyVC>(shared_from_this());
    // The outcome shows even when the member left the screen meanwhile; one
    // that got no answer is looked up among the post's replies.
    TamvoProductManager::shareManager()->replyShowOrderItemWith(
        show_order::replyParams(showOrderItem_, replyTextView_->text()),
        // The detail comes back first (it asks for the post again), then the
        // words, then the wait ends: neither spinner's stop takes the words along.
        [weak, accepted = std::string(acceptedMessage())](const base::json::Json& reply) {
            auto self = weak.lock();
            const bool taken = show_order::accepted(reply);
            if (self && taken) after_sale::close(*self);
            if (!taken) {
                // The manager's message for the status, where it has one, follows in its place.
                ProgressHUD::stopWithError(kRefusedMessage, kMessageDuration);
            } else {
                ProgressHUD::startWithoutActivityIndicatorViewWithStatus(accepted, kMessageDuration);
            }
            if (self) self->sending_.end();
        },
        // The wait tells it; the text stays to be sent again.
        sending_.whenFailed(TamvoTapWait::send(kSendDeed), [](const net::Request*, const net::Error*) {}),
        goodsId_);
}

void TamvoShowOrderReplyVC::clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) {
    if (buttonIndex == alertView.cancelButtonIndex()) return;
    base::NotificationCenter::defaultCenter().post("pushToLogin");
}
