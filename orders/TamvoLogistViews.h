#pragma once
// The views of the route screen: the header (carrier, waybill number and the
// goods of the parcel), one goods row per goods (phone TamvoLogistView,
// tablet TamvoLogistIpadView), the phone's bar "物流跟踪" (TamvoButtomView)
// and the route rows (phone TamvoLogistCell, tablet TamvoLogistIpadCell),
// the latest step on top in the highlight colour.

#include <memory>

#include "base/Json.h"
#include "kit/TableViewCell.h"
#include "kit/View.h"
#include "orders/LogistRows.h"

namespace kit {
class ImageView;
class Label;
class RemoteImageView;
}  // namespace kit

class TamvoLogistView : public kit::View {
  public:
    explicit TamvoLogistView(const gfx::Rect& frame, const char* background = kBackground);
    static constexpr const char* kBackground = "VYRK_iPhone_morepage_waybill_midbar_bg.png";

    kit::RemoteImageView& titleImageView() const { return *titleImageView_; }
    kit::Label& goodsInfo() const { return *goodsInfo_; }
    kit::Label& priceLable() const { return *priceLable_; }
    kit::Label& orderNum() const { return *orderNum_; }
    // "img_url", "price" ("¥%@"), "productname", "quantity" ("x%@") as they come.
    void fill(const base::json::Json& goods);

  private:
    std::shared_ptr<kit::RemoteImageView> titleImageView_;
    std::shared_ptr<kit::Label> goodsInfo_, priceLable_, orderNum_;
};

class TamvoLogistIpadView : public TamvoLogistView {
  public:
    static constexpr const char* kIpadBackground = "VYRK_iPadHD_morepage_waybill_midbar_bg.png";
    explicit TamvoLogistIpadView(const gfx::Rect& frame) : TamvoLogistView(frame, kIpadBackground) {}
};

class TamvoButtomView : public kit::View {
  public:
    explicit TamvoButtomView(const gfx::Rect& frame);
};

class TamvoLogistTopView : public kit::View {
  public:
    explicit TamvoLogistTopView(const gfx::Rect& frame);

    kit::ImageView* iconImage() const { return iconImage_.get(); }
    kit::Label* postName() const { return postName_.get(); }
    kit::Label* postId() const { return postId_.get(); }

    // The whole header from the shipment, at the phone's or the tablet's sizes.
    void refreshView(const base::json::Json& shipment);
    void refreshIpadView(const base::json::Json& shipment);

  private:
    void build(const base::json::Json& shipment, bool tablet);

    std::shared_ptr<kit::ImageView> iconImage_;
    std::shared_ptr<kit::Label> postName_, postId_;
};

class TamvoLogistCell : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "logistCell";

    explicit TamvoLogistCell(double width = 320);

    kit::ImageView& mainBackImage() const { return *mainBackImage_; }
    kit::Label& contentLable() const { return *contentLable_; }
    kit::Label& timeLable() const { return *timeLable_; }
    const logist_rows::RouteRow& row() const { return row_; }

    void fill(const logist_rows::RouteRow& row);

  protected:
    virtual const char* picturePrefix() const { return "VYRK_iPhone_"; }

  private:
    double width_;
    std::shared_ptr<kit::ImageView> mainBackImage_;
    std::shared_ptr<kit::Label> contentLable_, timeLable_;
    logist_rows::RouteRow row_;
};

class TamvoLogistIpadCell : public TamvoLogistCell {
  public:
    TamvoLogistIpadCell() : TamvoLogistCell(724) {}

  protected:
    const char* picturePrefix() const override { return "VYRK_iPadHD_"; }
};
