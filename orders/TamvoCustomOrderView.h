#pragma once
// One goods line of a phone order card, 310 × 83: picture, name, unit price
// and quantity; on the card's last line the postage and an arrow that
// unfolds the order's number, time, receiver and address under the line.
// A tap on a folded last line asks the list to unfold the card; a touch on
// the unfolded part asks it to fold. The list rebuilds the card either way.
// A tap on a line's goods opens them: on the picture or the name of the
// folded last line (the rest of it, the arrow among it, unfolds the card),
// anywhere on the others.

#include <functional>
#include <memory>
#include <string>

#include "kit/View.h"

namespace kit {
class Button;
class ImageView;
class Label;
class RemoteImageView;
}  // namespace kit

class CustomOrderDelegate {
  public:
    virtual ~CustomOrderDelegate() = default;
    virtual void updataCellHeight(bool expand, const std::string& orderId) = 0;
};

class TamvoCustomOrderView : public kit::View {
  public:
    static constexpr double kWidth = 310;
    static constexpr double kHeight = 83;
    static constexpr double kExpandedHeight = 80;
    static constexpr const char* kBackground = "VYRK_iPhone_shoporder_top_product_bg.png";
    static constexpr const char* kExpandedBackground = "VYRK_iPhone_shoporder_mid_bg.png";
    static constexpr const char* kArrowDown = "VYRK_iPhone_morepage_Arrow_down.png";
    static constexpr const char* kArrowUp = "VYRK_iPhone_morepage_Arrow_up.png";

    explicit TamvoCustomOrderView(const gfx::Rect& frame);

    kit::RemoteImageView& picImage() const { return *picImage_; }
    kit::Label& goodInfo() const { return *goodInfo_; }
    kit::Label& price() const { return *price_; }
    kit::Label& numLable() const { return *numLable_; }
    kit::Label& postLable() const { return *postLable_; }
    kit::Label& postPrice() const { return *postPrice_; }
    kit::Label& orderLable() const { return *orderLable_; }
    kit::Label& timeLable() const { return *timeLable_; }
    kit::Label& useName() const { return *useName_; }
    kit::Label& addressLable() const { return *addressLable_; }
    kit::ImageView& moreImage() const { return *moreImage_; }
    kit::View& moreView() const { return *moreView_; }
    kit::Button& closeButton() const { return *closeButton_; }

    const std::string& orderId() const { return orderId_; }
    void setOrderId(std::string orderId) { orderId_ = std::move(orderId); }
    void setDelegate(std::weak_ptr<CustomOrderDelegate> delegate) { delegate_ = std::move(delegate); }

    // The whole line becomes a tap that unfolds the card, but for its goods.
    void addGestureToView();
    // What a tap on the line's goods does (the list opens the goods detail).
    void setGoodsTap(std::function<void()> tap);
    // The picture and the name: where a tap opens the goods on a line that unfolds.
    static gfx::Rect goodsArea() { return {0, 0, 222, kHeight}; }
    // A finger's width around the arrow, under the name: it unfolds the card
    // though it lies inside the goods' area.
    static gfx::Rect arrowArea() { return {(kWidth - 44) / 2, kHeight - 22, 44, 22}; }
    void openFingerTwoTaps();
    void closeFingerTwoTaps();
    // Shows the unfolded part, the arrow pointing up at its bottom edge.
    void updataView();

  private:
    std::weak_ptr<TamvoCustomOrderView> weakRow();
    void ensureTap();
    void tapped(gfx::Point location);

    std::shared_ptr<kit::RemoteImageView> picImage_;
    std::shared_ptr<kit::Label> goodInfo_, price_, numLable_, postLable_, postPrice_;
    std::shared_ptr<kit::Label> orderLable_, timeLable_, useName_, addressLable_;
    std::shared_ptr<kit::ImageView> moreImage_;
    std::shared_ptr<kit::View> moreView_;
    std::shared_ptr<kit::Button> closeButton_;
    std::string orderId_;
    std::weak_ptr<CustomOrderDelegate> delegate_;
    std::function<void()> goodsTap_;
    bool unfolds_ = false;
    bool hasTap_ = false;
};
