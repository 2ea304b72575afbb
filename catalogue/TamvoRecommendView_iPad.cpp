/*
 * Builds one tablet recommendation tile: a white, rounded, clipped view with the remote picture
 * filling it and resizing with it, and a 36-point badge 8 points in from the top left, added later
 * so it draws above the picture. installTap adds a recogniser that calls the tap action with the
 * tile's current path.
 */
#include "catalogue/TamvoRecommendView_iPad.h"

#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/TapGestureRecognizer.h"

TamvoRecommendView_iPad::TamvoRecommendView_iPad(const gfx::Rect& frame)
    : kit::View(frame),
      productTypeImageView_(std::make_shared<kit::RemoteImageView>(bounds())),
      typeImageView_(
          std::make_shared<kit::ImageView>(gfx::Rect{kBadgeInset, kBadgeInset, kBadgeSide, kBadgeSide})) {
    setCornerRadius(kCornerRadius);
    setClipsToBounds(true);
    setBackgroundColor(gfx::Color::white());
    productTypeImageView_->setContentMode(kit::ContentMode::AspectFill);
    productTypeImageView_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    addSubview(productTypeImageView_);
    typeImageView_->setImage(gfx::Image::named(kBadgePicture));
    addSubview(typeImageView_);
}

void TamvoRecommendView_iPad::installTap() {
    auto tap = std::make_shared<kit::TapGestureRecognizer>();
    // The recogniser's closure holds the tile only weakly. sharedSelf needs a shared_ptr owner, so
    // installTap must be called after construction.
    std::weak_ptr<kit::View> weak = sharedSelf();
    tap->addAction([weak](kit::GestureRecognizer&) {
        auto tile = std::static_pointer_cast<TamvoRecommendView_iPad>(weak.lock());
        // indexPath_ is read at tap time, so a reused tile reports its latest path. If no action
        // is set, a tap does nothing.
        if (tile && tile->tapAction_) tile->tapAction_(tile->indexPath_);
    });
    addGestureRecognizer(tap);
}
