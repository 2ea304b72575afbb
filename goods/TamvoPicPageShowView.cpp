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
    // New tiles open on the first, centred, at once: a slide still under way
    // (an earlier layout's snap) or a snap still waiting would leave them
    // wherever it happened to stop. Setting the offset it already has ends a
    // slide; the snap that ending may ask for counts as waiting from before.
    setContentOffset(contentOffset());
    snapping_ = false;
    ++layouts_;
    if (!tiles_.empty()) scrollRectToVisible(restingRect(*tiles_.front()), false);
}

gfx::Rect TamvoPicPageShowView::restingRect(const kit::View& tile) const {
    return {tile.center().x - bounds().size.width / 2, 0, bounds().size.width, 1};
}

void TamvoPicPageShowView::snapToAnEmotion() {
    // Only tiles count: the scroll view's own indicators are no place to rest.
    if (tiles_.empty()) return;
    snapping_ = true;
    const double middle = contentOffset().x + bounds().size.width / 2;
    const kit::View* nearest = tiles_.front().get();
    for (const auto& tile : tiles_)
        if (std::fabs(tile->center().x - middle) < std::fabs(nearest->center().x - middle))
            nearest = tile.get();
    // The place the tile rests at, not a distance from where the strip is now:
    // it may still be moving by the time the scroll starts.
    const gfx::Rect resting = restingRect(*nearest);
    std::weak_ptr<kit::View> weakSelf = sharedSelf();
    base::mainQueue().async([weakSelf, resting, layout = layouts_] {
        auto self = std::static_pointer_cast<TamvoPicPageShowView>(weakSelf.lock());
        // A layout since has placed its own tiles.
        if (!self || self->layouts_ != layout) return;
        self->scrollRectToVisible(resting, true);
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
