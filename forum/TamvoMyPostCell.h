#pragma once
// A row of my posts and my replies (reuse identifier "postCell"): the
// thread's title, the text without its markup, and at the foot the author,
// the time and the section. It lays itself out to its width and height.

#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "kit/TableViewCell.h"

namespace kit {
class Label;
}

class TamvoMyPostCell : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "postCell";

    TamvoMyPostCell();

    // Fills the labels from a row of myTopic.action or myReplyTopic.action.
    void setRow(const nlohmann::json& row);

    kit::Label& titleLabel() const { return *titleLabel_; }
    kit::Label& contentLabel() const { return *contentLabel_; }
    kit::Label& userLabel() const { return *userLabel_; }
    kit::Label& postdateLabel() const { return *postdateLabel_; }
    kit::Label& areaLabel() const { return *areaLabel_; }

    void layoutSubviews() override;

  private:
    std::shared_ptr<kit::Label> titleLabel_;
    std::shared_ptr<kit::Label> contentLabel_;
    std::shared_ptr<kit::Label> userLabel_;
    std::shared_ptr<kit::Label> postdateLabel_;
    std::shared_ptr<kit::Label> areaLabel_;
};
