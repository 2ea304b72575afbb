#pragma once
// Writes one private message to one forum friend (userItem: "frienduserid"
// and, optionally, "nickName"). "发送成功" closes it; the tablet composer
// posts "removeSubMessage" whenever it closes. While a message is on its way
// the spinner shows over the composer (its 返回 stays live) and a second
// tap on send sends nothing; one the server could not be asked for (refused,
// an error page) says it was not sent and keeps the text for another try;
// one left without an answer in time may have arrived, so it is never said
// to be unsent: once the server answers again she is told so and chooses
// whether it goes again (services/TamvoFriendManager). The addressee is the member's
// friend and the words theirs: once that member logs out or another logs
// in, the composer forgets both and closes.

#include <memory>

#include "base/Json.h"
#include "kit/TextView.h"
#include "kit/ViewController.h"
#include "ui/TamvoMemberInput.h"
#include "ui/TamvoMessageComposer.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoTapWait.h"

namespace kit {
class Label;
class TapGestureRecognizer;
}  // namespace kit

class TamvoSendMsg : public kit::ViewController,
                     public TamvoMessageComposer,
                     public kit::TextViewDelegate,
                     public NavgationDelegate,
                     public TamvoMemberInput {
  public:
    static constexpr const char* kTitle = "发私信";
    static constexpr const char* kSent = "发送成功";
    static constexpr const char* kEmpty = "请输入信息";

    void setUserItem(const base::json::Json& userItem) override { userItem_ = userItem; }
    const base::json::Json& userItem() const { return userItem_; }
    kit::TextView& msgTextView() const { return *msgTextView_; }
    kit::Label& userLabel() const { return *userLabel_; }
    bool isSending() const { return sending_.isWaiting(); }

    ~TamvoSendMsg() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void sendBtnTapped(kit::Control& sender);
    void backBtnTapped(kit::Control& sender);
    void backViewDidTapped(kit::TapGestureRecognizer& recognizer);
    void navBackClick(kit::Button& sender) override { backBtnTapped(sender); }
    void navOkClick(kit::Button& sender) override { sendBtnTapped(sender); }

    bool holdsMemberPick() const override;
    // Nothing of it may go out in the next member's name, even before it has
    // gone; in a stack it closes as its back does (the tablet tells its pane).
    void forgetMemberInput() override;

  protected:
    // Leaves the stack; the tablet tells its forum pane.
    virtual void close();

  private:
    base::json::Json userItem_ = base::json::Json::object();
    std::shared_ptr<kit::TextView> msgTextView_;
    std::shared_ptr<kit::Label> userLabel_;
    TamvoTapWait sending_;
    // Whether it has shown once (the box took the keys then).
    bool opened_ = false;
};

class TamvoSendMsg_iPhone final : public TamvoSendMsg {};

class TamvoSendMsg_iPad final : public TamvoSendMsg {
  protected:
    void close() override;
};
