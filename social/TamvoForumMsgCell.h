#pragma once
// A forum message row: sender, date and the text on a backing that is
// darker while the message is unread. Its height is the row's, measured once.

#include <memory>

#include "kit/TableViewCell.h"

namespace kit {
class ImageView;
class Label;
}  // namespace kit
struct ForumMessageRow;

class TamvoForumMsgCell : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "cellIdentifier";

    explicit TamvoForumMsgCell(double textWidth);

    kit::Label& userLabel() const { return *userLabel_; }
    kit::Label& dateLabel() const { return *dateLabel_; }
    kit::Label& contentLabel() const { return *contentLabel_; }
    kit::View& buttomImageView() const { return *buttomImageView_; }

    void showMessage(const ForumMessageRow& row);
    void layoutSubviews() override;

  private:
    double textWidth_;
    double textHeight_ = 0;
    std::shared_ptr<kit::View> buttomImageView_;
    std::shared_ptr<kit::Label> userLabel_;
    std::shared_ptr<kit::Label> dateLabel_;
    std::shared_ptr<kit::Label> contentLabel_;
};
