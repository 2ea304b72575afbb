#pragma once
// One of the four hub buttons of the more pages: an icon over a caption,
// and on 我的话机 a round red badge with the count of waiting orders
// (hidden at 0, "..." above 99). The tablet re-frames the three parts.

#include <memory>
#include <string>

#include "kit/Button.h"

namespace kit {
class ImageView;
class Label;
}  // namespace kit

class TamvoCustomMoreButton : public kit::Button {
  public:
    static constexpr const char* kBadgePicture = "msg_num_b.png";

    explicit TamvoCustomMoreButton(const gfx::Rect& frame = {});

    kit::ImageView& mainImage() const { return *mainImage_; }
    kit::Label& btnName() const { return *btnName_; }
    kit::ImageView& redImage() const { return *redImage_; }
    kit::Label& numLable() const { return *numLable_; }
    int buttonReadNum() const { return buttonReadNum_; }

    // The icon and the caption.
    void setContent(const std::string& iconPicture, const std::string& caption);
    // Shows `count` on the badge.
    void resetNum(int count);
    void addReadNum() { resetNum(buttonReadNum_ + 1); }

  private:
    std::shared_ptr<kit::ImageView> mainImage_;
    std::shared_ptr<kit::Label> btnName_;
    std::shared_ptr<kit::ImageView> redImage_;
    std::shared_ptr<kit::Label> numLable_;
    int buttonReadNum_ = 0;
};
