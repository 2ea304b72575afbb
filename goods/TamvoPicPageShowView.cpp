#include "goods/TamvoPicPageShowView.h"

#include <cmath>

#include "base/RunLoop.h"
#include "kit/RemoteImageView.h"
#include "kit/TapGestureRecognizer.h"
#include "services/TamvoNetManager.h"

TamvoPicPageShowView::TamvoPicPageShowView(const gfx::Rect& frame) : kit::ScrollView(frame) {
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
}

void TamvoPicPageShowView::refreshView(double width) {
    snapping_ = false;
    // A second refresh replaces the tiles: stacked ones would hide the new pictures.
    for (auto& tile : tiles_) tile->removeFromSuperview();
    tiles_.clear();

    const double height = bounds().size.height;
    std::weak_ptr<kit::View> weakSelf = sharedSelf();
    for (int i = 0; i < int(imageURLArray_.size()); ++i) {
        auto tile = std::make_shared<kit::RemoteImageView>(gfx::Rect{tileX(i, width), 2, width, height - 4});
        tile->setBackgroundColor(gfx::Color::white());
        tile->setContentMode(kit::ContentMode::AspectFit);
        tile->setTag(kTileTagBase + i);
        tile->setUserInteractionEnabled(true);
        tile->setPlaceholder(placeholdImage_);
        tile->setImageURL(imageURLArray_[std::size_t(i)].empty()
                              ? std::string()
                              : TamvoNetManager::shopImageBaseUrl() + imageURLArray_[std::size_t(i)]);
        auto tap = std::make_shared<kit::TapGestureRecognizer>();
        tap->addAction([weakSelf, i](kit::GestureRecognizer&) {
            if (auto self = std::static_pointer_cast<TamvoPicPageShowView>(weakSelf.lock()))
                self->picImgDidTapped(i);
        });
        tile->addGestureRecognizer(tap);
        addSubview(tile);
        tiles_.push_back(tile);
    }
    setContentSize({contentWidth(int(imageURLArray_.size()), width), height});
    base::mainQueue().async([weakSelf] {
        if (auto self = std::static_pointer_cast<TamvoPicPageShowView>(weakSelf.lock()))
            self->snapToAnEmotion();
    });
}

void TamvoPicPageShowView::snapToAnEmotion() {
    snapping_ = true;
    // Only tiles count: the scroll view's own indicators are no place to rest.
    const double middle = contentOffset().x + bounds().size.width / 2;
    double distance = contentSize().width;
    for (const auto& tile : tiles_) {
        const double e = tile->center().x - middle;
        if (std::fabs(e) < std::fabs(distance)) distance = e;
    }
    std::weak_ptr<kit::View> weakSelf = sharedSelf();
    base::mainQueue().async([weakSelf, distance] {
        auto self = std::static_pointer_cast<TamvoPicPageShowView>(weakSelf.lock());
        if (!self) return;
        self->scrollRectToVisible({self->contentOffset().x + distance, 0, self->bounds().size.width, 1},
                                  true);
        base::mainQueue().async([weakSelf] {
            if (auto again = std::static_pointer_cast<TamvoPicPageShowView>(weakSelf.lock()))
                again->snapping_ = false;
        });
    });
}

void TamvoPicPageShowView::scrollViewDidEndDragging(kit::ScrollView&, bool willDecelerate) {
    if (!willDecelerate && !snapping_) snapToAnEmotion();
}

void TamvoPicPageShowView::scrollViewDidEndDecelerating(kit::ScrollView&) {
    if (!snapping_) snapToAnEmotion();
}

void TamvoPicPageShowView::picImgDidTapped(int index) {
    if (auto delegate = tapDelegate_.lock()) delegate->PicShowView(*this, index);
}
