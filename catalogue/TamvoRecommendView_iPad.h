#pragma once
// One tablet recommendation tile: a picture with rounded corners under a
// fixed recommendation badge, that reports a tap with its path (section,
// row, tile).

#include <functional>
#include <memory>

#include "kit/RemoteImageView.h"
#include "kit/View.h"
#include "ui/TamvoProductFliterView_iPad.h"

class TamvoRecommendView_iPad : public kit::View {
  public:
    static constexpr double kWidth = 426;
    static constexpr double kHeight = 140;
    static constexpr double kCornerRadius = 10;
    static constexpr const char* kBadgePicture = "VYRK_iPadHD_homepage_recommend_badge.png";
    static constexpr double kBadgeSide = 36;
    static constexpr double kBadgeInset = 8;

    explicit TamvoRecommendView_iPad(const gfx::Rect& frame);

    kit::RemoteImageView& productTypeImageView() const { return *productTypeImageView_; }
    kit::ImageView& typeImageView() const { return *typeImageView_; }
    const TamvoTilePath& indexPath() const { return indexPath_; }
    void setIndexPath(const TamvoTilePath& path) { indexPath_ = path; }
    void setTapAction(std::function<void(const TamvoTilePath&)> action) { tapAction_ = std::move(action); }

    // Installs the tap recogniser; called once the tile is owned by a shared_ptr.
    void installTap();

  private:
    std::shared_ptr<kit::RemoteImageView> productTypeImageView_;
    std::shared_ptr<kit::ImageView> typeImageView_;
    TamvoTilePath indexPath_;
    std::function<void(const TamvoTilePath&)> tapAction_;
};
