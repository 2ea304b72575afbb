#pragma once
// A row of the collections (reuse identifier "collectCell"): the thread's
// title, its text without markup, and "author|time". The phone's row; the
// tablet's (TamvoCollectCell) differs only in pinning its text to the top.

#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "kit/TableViewCell.h"

namespace kit {
class Label;
}

class TamvoCollectCell_iPhone : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "collectCell";

    TamvoCollectCell_iPhone();

    void setRow(const nlohmann::json& row);

    kit::Label& titleLabel() const { return *titleLabel_; }
    kit::Label& contentLabel() const { return *contentLabel_; }
    kit::Label& postInfoLabel() const { return *postInfoLabel_; }

    void layoutSubviews() override;

  protected:
    std::shared_ptr<kit::Label> titleLabel_;
    std::shared_ptr<kit::Label> contentLabel_;
    std::shared_ptr<kit::Label> postInfoLabel_;
};
