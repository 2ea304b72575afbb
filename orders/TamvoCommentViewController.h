#pragma once
// The goods comment ("商品评价") of one goods line of a finished order: the
// line's picture, name, price and quantity with the order's time, then good,
// middle or bad, one to five stars and a text, in a scroll view under the
// bar that ends at the keyboard while one shows (nothing is lifted, so 发表
// stays where it was). 发表 checks the text and the
// rating and saves the comment behind a spinner over the form that lets
// touches through; a second 发表 while one is under way is ignored. Once the
// server took it the order list hears updata(order id, goods id) and the
// screen closes; a refusal (the manager shows its message) or a failure to
// reach the server keeps the form as it was. One without an answer is said
// to be not known yet, looked up once the server answers (the order line's
// comment mark) and before it is sent again.
// Opened by the order lists, which set the goods line, order id, time and
// delegate before the view loads.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "base/Json.h"
#include "kit/ViewController.h"
#include "orders/OrderLineForms.h"
#include "orders/TamvoOrderLineComposers.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoCommentStarView.h"
#include "ui/TamvoMemberInput.h"
#include "ui/TamvoTapWait.h"

namespace base {
struct Notification;
}
namespace kit {
class Button;
class Control;
class Label;
class RemoteImageView;
class ScrollView;
class TextView;
}  // namespace kit

class TamvoCommentViewController : public kit::ViewController,
                                   public TamvoCommentComposer,
                                   public StartViewDelegate,
                                   public TamvoMemberInput {
  public:
    static constexpr const char* kTitle = "商品评价";
    static constexpr const char* kSendTitle = "发表";
    static constexpr const char* kSendDeed = "发表评价";
    static constexpr const char* kUnselectedImage = "VYRK_iPhone_commentNosel.png";
    static constexpr const char* kSelectedImage = "VYRK_iPhone_vommentSel.png";
    static constexpr const char* kPlaceholderImage = "VYRK_iPhone_rollshow_empty.png";
    static constexpr double kCommentHeight = 257;

    void setGoodsDic(const nlohmann::json& goodsDic) override;
    void setOrderId(const std::string& orderId) override { orderId_ = orderId; }
    void setTimeString(const std::string& timeString) override { timeString_ = timeString; }
    void setDelegate(std::weak_ptr<commentDelegate> delegate) override { delegate_ = std::move(delegate); }

    ~TamvoCommentViewController() override;
    void loadView() override;
    void viewDidLoad() override;

    // The three rating buttons.
    void selectClick(kit::Control& sender);
    // The star view's choice.
    void updataNum(int stars) override { selectIndex_ = stars; }
    // 发表: checks the form and saves it.
    void send();
    void back();

    kit::View& commentView() const { return *commentView_; }
    // What lies under the bar; it ends where the keyboard begins.
    kit::ScrollView& mainScrollView() const { return *mainScrollView_; }
    kit::TextView& contentTextView() const { return *contentTextView_; }
    TamvoCommentStarView& starView() const { return *starView_; }
    kit::Button& ratingButton(int tag) const;
    kit::Label& timeLable() const { return *timeLable_; }
    bool isSending() const { return sending_.isWaiting(); }
    // Left while the comment is being saved: its spinner goes with it.
    // The order line it comments is the member's, picked or not (as are a
    // rating or stars picked): it goes with her.
    bool holdsMemberPick() const override { return true; }

  protected:
    // The twin's own: its bar (returns its bottom), where the comment area
    // goes in the scroll view under the bar, whether an empty goods id is
    // sent, and what it does on leaving.
    virtual double addTopBar() = 0;
    virtual void placeCommentView(kit::ScrollView& scroll) = 0;
    virtual bool sendsEmptyGoodsId() const = 0;

    std::shared_ptr<kit::View> commentView_;

  private:
    void buildCommentView(double width);
    void saved(const std::string& goodsId);
    // The scroll view ends at the keyboard's top while one shows: the
    // keyboard then scrolls the text into sight, and the bar with 发表 stays
    // where the finger left it.
    void keyboardWillShow(const base::Notification& notification);
    void keyboardWillHide(const base::Notification& notification);
    double restingHeight();

    base::json::Json goodsDic_ = base::json::Json::object();
    std::string orderId_, timeString_;
    std::weak_ptr<commentDelegate> delegate_;

    std::shared_ptr<kit::ScrollView> mainScrollView_;
    std::shared_ptr<kit::Label> timeLable_, goodsInfo_, goodsPrice_, goodsNum_;
    std::shared_ptr<kit::RemoteImageView> goodImage_;
    std::shared_ptr<TamvoCommentStarView> starView_;
    std::shared_ptr<kit::TextView> contentTextView_;
    std::array<std::shared_ptr<kit::Button>, 3> ratingButtons_;
    kit::Button* selectBtn_ = nullptr;
    int selectIndex_ = 0;
    TamvoTapWait sending_;
};
