#pragma once
// The reply to one show-order: a text, sent as typed (blanks too) with the
// post's id by 发送. An empty text is refused with a message; a member who
// is not logged in is asked to log in ("确定" posts "pushToLogin") and the
// text stays. While a reply is under way its spinner shows over the screen
// and a second 发送 is ignored. Once the server took it a toast says so and
// the screen goes back to the detail, which asks for the post again; a
// refusal says "对不起暂时无法回复" (then the manager's message for the status,
// where it has one) and keeps the text, as does a server out of reach. A
// reply without an answer is said to be not known yet and looked up among
// the post's replies (of the goods the detail names) once the server
// answers, and before it is sent again.
// The text is the member's: it empties where it stands once that member logs
// out or another logs in (a text typed before any login stays for the member who logs in).

#include <memory>
#include <string>

#include "base/Json.h"
#include "kit/AlertView.h"
#include "kit/TextView.h"
#include "kit/ViewController.h"
#include "ui/TamvoMemberInput.h"
#include "ui/TamvoTapWait.h"

namespace kit {
class Label;
}

class TamvoShowOrderReplyVC : public kit::ViewController,
                              public kit::TextViewDelegate,
                              public kit::AlertViewDelegate,
                              public TamvoMemberInput {
  public:
    static constexpr const char* kTitle = "回复";
    static constexpr const char* kSendTitle = "发送";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kLoginMessage = "您尚未登录，无法回复，是否现在登录？";
    static constexpr const char* kRefusedMessage = "对不起暂时无法回复";
    static constexpr double kMessageDuration = 1.0;
    static constexpr const char* kSendDeed = "发表回复";

    void setShowOrderItem(const base::json::Json& item);
    // The goods the show-order belongs to, for the look-up of a reply without an answer.
    void setGoodsId(std::string goodsId) { goodsId_ = std::move(goodsId); }
    const base::json::Json& showOrderItem() const { return showOrderItem_; }
    kit::TextView& replyTextView() const { return *replyTextView_; }
    bool isSending() const { return sending_.isWaiting(); }

    ~TamvoShowOrderReplyVC() override;
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void uploadBtnTapped();
    void cancelBtnTapped();
    void backViewTapped();
    void postReplyForShowOrderItem();

    // The login prompt: "确定" leads to the login screen.
    void clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) override;

    Leaving whenMemberLeaves() const override { return Leaving::empties; }

  protected:
    // The twin's own: its bar (returns its bottom) and two texts.
    virtual double addTopBar() = 0;
    virtual const char* emptyTextMessage() const = 0;
    virtual const char* acceptedMessage() const = 0;

  private:
    base::json::Json showOrderItem_ = base::json::Json::object();
    std::shared_ptr<kit::Label> titleLabel_;
    std::shared_ptr<kit::TextView> replyTextView_;
    std::string goodsId_;
    TamvoTapWait sending_;
};
