#pragma once
// The composers' picture strip: a plain horizontal strip, 90 points high,
// one 100-point slot a picture, each an 80 × 80 thumbnail (aspect fill,
// clipped) with a delete button (tag: the slot) at its top right corner.

#include <functional>
#include <memory>
#include <vector>

#include "kit/ScrollView.h"

namespace gfx {
class Image;
}
namespace kit {
class Button;
class Control;
}  // namespace kit

class TamvoPictureStrip : public kit::ScrollView {
  public:
    static constexpr double kHeight = 90;
    static constexpr double kSlotWidth = 100;
    static constexpr double kThumbnailSide = 80;
    static constexpr double kDeleteSide = 22;
    static constexpr const char* kDeletePicture = "btn_delpic_01.png";

    explicit TamvoPictureStrip(const gfx::Rect& frame);

    // The delete button of a slot was tapped; the strip changes nothing itself.
    void setDeleteHandler(std::function<void(int slot)> handler) { deleteHandler_ = std::move(handler); }
    // Shows these pictures, one slot each, from the left.
    void reloadData(const std::vector<std::shared_ptr<const gfx::Image>>& pictures);
    int slotCount() const { return static_cast<int>(slots_.size()); }
    // The delete button of a slot, as a person finds it.
    kit::Button* deleteButton(int slot) const;

  private:
    void deleteTapped(kit::Control& sender);

    std::function<void(int)> deleteHandler_;
    std::vector<std::shared_ptr<kit::View>> slots_;
    std::vector<std::shared_ptr<kit::Button>> deleteButtons_;
};
