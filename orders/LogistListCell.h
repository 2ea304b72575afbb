#pragma once
// A row of the shipments list, 100 high: the carrier's picture and name,
// the order number, a line about the parcel and its date, over "logistback".
// LogistListCell_ipad is the same row at the tablet's width.

#include <memory>

#include "kit/TableViewCell.h"
#include "orders/LogistRows.h"

namespace kit {
class ImageView;
class Label;
}  // namespace kit

class LogistListCell : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "logistCell";
    static constexpr double kRowHeight = 100;
    static constexpr const char* kCarrierPicture = "VYRK_iPhone_losistLOGO.png";

    explicit LogistListCell(double width = 320);

    kit::ImageView& titleImageView() const { return *titleImageView_; }
    kit::Label& logistName() const { return *logistName_; }
    kit::Label& logistOrder() const { return *logistOrder_; }
    kit::Label& logistInfo() const { return *logistInfo_; }
    kit::Label& timeLable() const { return *timeLable_; }

    void fill(const logist_rows::ShipmentRow& row);

  private:
    std::shared_ptr<kit::ImageView> titleImageView_;
    std::shared_ptr<kit::Label> logistName_, logistOrder_, logistInfo_, timeLable_;
};

class LogistListCell_ipad : public LogistListCell {
  public:
    LogistListCell_ipad() : LogistListCell(724) {}
};
