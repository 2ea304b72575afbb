#pragma once
// A phone home recommendation: one picture across the row.

#include <memory>

#include "kit/RemoteImageView.h"
#include "kit/TableViewCell.h"

class TamvoRecommendCell_iPhone : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "TamvoRecommendCell_iPhone";
    static constexpr double kRowHeight = 144;
    static constexpr double kSideInset = 8;

    TamvoRecommendCell_iPhone();

    kit::RemoteImageView& showImageView() const { return *showImageView_; }
    // An empty path clears the picture, so a reused row never keeps another's.
    void showPicture(const std::string& url);

    void layoutSubviews() override;

  private:
    std::shared_ptr<kit::RemoteImageView> showImageView_;
};
