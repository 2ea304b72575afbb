#pragma once
// One goods line of a tablet order card, 720 × 83: picture, name, quantity
// over unit price; on the card's first line also the postage and the
// receiver with the delivery address. A tap on the line opens its goods.

#include <functional>
#include <memory>

#include "kit/View.h"

namespace kit {
class Label;
class RemoteImageView;
}  // namespace kit

class TamvoiPadOrderView : public kit::View {
  public:
    static constexpr double kWidth = 720;
    static constexpr double kHeight = 83;
    static constexpr const char* kBackground = "VYRK_iPadHD_shoporder_mid_bg.png";

    explicit TamvoiPadOrderView(const gfx::Rect& frame);

    kit::RemoteImageView& picImage() const { return *picImage_; }
    kit::Label& goodInfo() const { return *goodInfo_; }
    kit::Label& price() const { return *price_; }
    kit::Label& numLable() const { return *numLable_; }
    kit::Label& postLable() const { return *postLable_; }
    kit::Label& postPrice() const { return *postPrice_; }
    kit::Label& useName() const { return *useName_; }
    kit::Label& useName1() const { return *useName1_; }
    kit::Label& addresslable() const { return *addresslable_; }
    // The postage and receiver block, shown on the first line only.
    void setShowsOrderFacts(bool shows);
    // What a tap on the line does (the list opens the goods detail).
    void setGoodsTap(std::function<void()> tap);

  private:
    std::shared_ptr<kit::RemoteImageView> picImage_;
    std::shared_ptr<kit::Label> goodInfo_, price_, numLable_, postLable_, postPrice_, useName_, useName1_,
        addresslable_;
};
