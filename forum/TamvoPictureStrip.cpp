/*
 * Builds the composer's horizontal, paging picture strip. reloadData rebuilds every slot view from
 * the given pictures, and each slot gets a thumbnail and a delete button tagged with its slot
 * index. A tap on that button reaches deleteTapped, which only passes the index on to the handler
 * the owner set.
 */
#include "forum/TamvoPictureStrip.h"

#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ImageView.h"

TamvoPictureStrip::TamvoPictureStrip(const gfx::Rect& frame) : kit::ScrollView(frame) {
    setBackgroundColor(gfx::Color::clear());
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setPagingEnabled(true);
    setAlwaysBounceVertical(false);
}

void TamvoPictureStrip::reloadData(const std::vector<std::shared_ptr<const gfx::Image>>& pictures) {
    // Old slots are removed from the view first, so reloading with fewer pictures leaves no stale
    // thumbnails behind.
    for (auto& slot : slots_) slot->removeFromSuperview();
    slots_.clear();
    deleteButtons_.clear();
    for (std::size_t index = 0; index < pictures.size(); ++index) {
        auto slot = std::make_shared<kit::View>(gfx::Rect{kSlotWidth * index, 0, kSlotWidth, kHeight});
        slot->setBackgroundColor(gfx::Color::clear());
        // The thumbnail is centred in its slot: x is (100 − 80) / 2 = 10 and y is (90 − 80) / 2 =
        // 5.
        auto thumbnail = std::make_shared<kit::ImageView>(gfx::Rect{(kSlotWidth - kThumbnailSide) / 2,
                                                                    (kHeight - kThumbnailSide) / 2,
                                                                    kThumbnailSide, kThumbnailSide});
        thumbnail->setImage(pictures[index]);
        thumbnail->setContentMode(kit::ContentMode::AspectFill);
        thumbnail->setClipsToBounds(true);
        thumbnail->setBorderWidth(2);
        thumbnail->setBorderColor(gfx::Color::clear());
        slot->addSubview(thumbnail);
        const auto corner = thumbnail->frame();
        // The button straddles the thumbnail's top right corner. With the thumbnail spanning x 10
        // to 90 at y 5, the 22-point button sits at x 90 − 11 − 4 = 75 and y 5 − 11 + 4 = −2.
        auto remove = std::make_shared<kit::Button>(gfx::Rect{corner.maxX() - kDeleteSide / 2 - 4,
                                                              corner.origin.y - kDeleteSide / 2 + 4,
                                                              kDeleteSide, kDeleteSide});
        remove->setImage(gfx::Image::named(kDeletePicture));
        remove->setBackgroundColor(gfx::Color::clear());
        remove->setTag(static_cast<int>(index));
        remove->addTarget(std::static_pointer_cast<TamvoPictureStrip>(sharedSelf()),
                          &TamvoPictureStrip::deleteTapped, kit::ControlEventTouchUpInside);
        slot->addSubview(remove);
        addSubview(slot);
        slots_.push_back(slot);
        deleteButtons_.push_back(remove);
    }
    // The content is never narrower than the strip itself; three pictures give 300 points of
    // content.
    setContentSize({std::max(bounds().size.width, kSlotWidth * pictures.size()), kHeight});
}

kit::Button* TamvoPictureStrip::deleteButton(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(deleteButtons_.size())) return nullptr;
    return deleteButtons_[static_cast<std::size_t>(slot)].get();
}

void TamvoPictureStrip::deleteTapped(kit::Control& sender) {
    if (deleteHandler_) deleteHandler_(sender.tag());
}
