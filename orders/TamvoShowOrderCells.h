#pragma once
// The rows of the show-order screens: a post in the list (its title, date
// and reply count) and a reply under a post (who, when, what). They lay out
// their labels from their own bounds as show_order places them (rowLayout,
// replyLayout); a reply's height comes measured with it (ReplyRow). No
// behaviour of their own.

#include <memory>

#include "kit/Label.h"
#include "kit/TableViewCell.h"
#include "orders/ShowOrderModel.h"

class TamvoShowOrderCell : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "ShowTableViewCell";

    explicit TamvoShowOrderCell(double width);
    void showRow(const show_order::Row& row);
    void layoutSubviews() override;

    std::shared_ptr<kit::Label> contentLabel, dateLabel, replyLabel;
};

class TamvoShowOrderCell_iPhone : public TamvoShowOrderCell {
  public:
    TamvoShowOrderCell_iPhone() : TamvoShowOrderCell(320) {}
};

// Clear on the tablet's page.
class TamvoShowOrderCell_iPad : public TamvoShowOrderCell {
  public:
    TamvoShowOrderCell_iPad();
};

class TamvoShowOrderReplyCell : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "cellIdentifier";

    explicit TamvoShowOrderReplyCell(double width);
    void showReply(const show_order::ReplyRow& reply);
    void layoutSubviews() override;

    std::shared_ptr<kit::Label> userLabel, dateLabel, contentLabel;
};

class TamvoShowOrderReplyCell_iPhone : public TamvoShowOrderReplyCell {
  public:
    TamvoShowOrderReplyCell_iPhone() : TamvoShowOrderReplyCell(320) {}
};

class TamvoShowOrderReplyCell_iPad : public TamvoShowOrderReplyCell {
  public:
    TamvoShowOrderReplyCell_iPad();
};
