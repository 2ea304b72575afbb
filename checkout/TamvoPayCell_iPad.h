#pragma once
// A row of the tablet settlement: one order line.

#include <memory>

#include "kit/TableViewCell.h"

class TamvoCartCustomView;

class TamvoPayCell_iPad : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "moreCellIdentifier";
    static constexpr double kWidth = 564;

    TamvoPayCell_iPad();
    TamvoCartCustomView& lineView() const { return *lineView_; }

  private:
    std::shared_ptr<TamvoCartCustomView> lineView_;
};
