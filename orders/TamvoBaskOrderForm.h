#pragma once
// The show-order composer ("商品晒单") of one goods line of a finished order:
// a title, a text and up to three pictures from the camera or the photo
// library, shown in a sideways strip of 100-point pages with a delete button
// on each. A picture wider than 1280 is halved and every picture is sent as
// a JPEG of quality 0.1. 发表 checks the title and the text and uploads the
// post behind a spinner over the form that lets touches through; a second
// 发表 while one is under way is ignored. Once the server took the post
// ("晒单成功") the screen closes and tells its delegate; a refusal or a
// failure to reach the server keeps the form. One without an answer is said
// to be not known yet, looked up once the server answers (the order line's
// show-order mark) and before it is sent again. Opened by the order lists
// with the goods line, order id and delegate.

#include <memory>
#include <string>

#include "base/Json.h"
#include "kit/ViewController.h"
#include "orders/OrderLineForms.h"
#include "orders/TamvoOrderLineComposers.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoMemberInput.h"
#include "ui/TamvoTapWait.h"

namespace kit {
class Button;
class Control;
class ScrollView;
class TextField;
class TextView;
}  // namespace kit
class TamvoImagePicker;
struct TamvoPickedImage;

class TamvoBaskOrderForm : public kit::ViewController, public TamvoBaskComposer, public TamvoMemberInput {
  public:
    static constexpr const char* kTitle = "商品晒单";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kSendTitle = "发表";
    static constexpr const char* kSendDeed = "发表晒单";
    static constexpr const char* kDeleteImage = "btn_delpic_01.png";
    static constexpr int kCameraTag = 0;
    static constexpr int kLibraryTag = 1;
    static constexpr double kStripTop = 200;
    static constexpr double kFormHeight = 400;

    void setGoodsDic(const nlohmann::json& goodsDic) override;
    void setOrderId(const std::string& orderId) override { orderId_ = orderId; }
    void setDelegate(std::weak_ptr<BaskOrderDelegate> delegate) override { delegate_ = std::move(delegate); }

    void viewDidLoad() override;

    void navBackClick();
    void navOkClick();
    // The two picture buttons (tag 0 camera, 1 photo library).
    void picSelect(kit::Control& sender);
    // A picture's delete button (tag = its position).
    void deletePicHandler(kit::Control& sender);
    void updateTableView();
    // A tap beside the inputs: both give up the keyboard.
    void hideKeybord();

    kit::View& mainView() const { return *mainView_; }
    kit::ScrollView& formScroll() const { return *formScroll_; }
    kit::TextField& titleText() const { return *titleText_; }
    kit::TextView& contentView() const { return *contentView_; }
    kit::ScrollView& baskStrip() const { return *baskTable_; }
    kit::Button& pictureButton(int tag) const { return tag == kCameraTag ? *cameraButton_ : *libraryButton_; }
    const order_line::BaskPictures& pictures() const { return pictures_; }
    bool isSending() const { return sending_.isWaiting(); }
    // Left while the post is being sent: its spinner goes with it.
    // Pictures chosen are the member's as much as the text.
    bool holdsMemberPick() const override { return pictures_.size() != 0; }

  protected:
    // The twin's own: the background, the bar and where the form goes (the
    // form's top), where the picture buttons go.
    virtual double addTopBar() = 0;
    virtual void placeButtons(const std::shared_ptr<kit::Button>& camera,
                              const std::shared_ptr<kit::Button>& library) = 0;
    // The tablet shows the picture as taken, the phone the JPEG as it will be sent.
    virtual bool showsTakenPicture() const = 0;
    // The tablet checks the count again when a picture arrives.
    virtual bool checksArrivingPicture() const = 0;

    std::shared_ptr<kit::ScrollView> formScroll_;
    std::shared_ptr<kit::View> mainView_;

  private:
    void buildForm(double top, double width);
    std::shared_ptr<kit::Button> makePictureButton(int tag, const std::string& title);
    void picked(TamvoImagePicker& picker, const std::optional<TamvoPickedImage>& picked);
    void posted();

    base::json::Json goodsDic_ = base::json::Json::object();
    std::string orderId_;
    std::weak_ptr<BaskOrderDelegate> delegate_;
    order_line::BaskPictures pictures_;
    std::shared_ptr<kit::TextField> titleText_;
    std::shared_ptr<kit::TextView> contentView_;
    std::shared_ptr<kit::ScrollView> baskTable_;
    std::shared_ptr<kit::Button> cameraButton_, libraryButton_;
    TamvoTapWait sending_;
};
