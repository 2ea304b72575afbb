#pragma once
// A row of the shop's message centre: the kind of message ("系统推送消息" or
// "物流推送消息"), its time and its text over a line at the foot of the row.

#include <memory>

#include "kit/TableViewCell.h"

namespace kit {
class Label;
}

class TamvoMessageCell : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "messagecell";
    static constexpr double kRowHeight = 75;
    static constexpr const char* kLinePicture = "VYRK_iPhone_listline_sty1_H1pix.png";

    explicit TamvoMessageCell(double lineWidth = 320);

    kit::Label& titleName() const { return *titleName_; }
    kit::Label& messageContent() const { return *messageContent_; }
    kit::Label& timeLable() const { return *timeLable_; }

    void layoutSubviews() override;

  private:
    double lineWidth_;
    std::shared_ptr<kit::Label> titleName_;
    std::shared_ptr<kit::Label> messageContent_;
    std::shared_ptr<kit::Label> timeLable_;
};

// The tablet's row: wider, with its background by its place in the list.
class TamvoMessageiPadCell final : public TamvoMessageCell {
  public:
    TamvoMessageiPadCell() : TamvoMessageCell(724) {}
};
