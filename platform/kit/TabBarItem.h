#pragma once
// One tab of a tab bar: a title, images for the selected and unselected
// state, image insets, a badge and the title colours.

#include <memory>
#include <optional>
#include <string>

#include "gfx/Color.h"
#include "gfx/Geometry.h"

namespace gfx {
class Image;
}

namespace kit {

class TabBarItem {
  public:
    TabBarItem() = default;
    TabBarItem(std::string title, std::shared_ptr<const gfx::Image> image, int tag = 0)
        : title_(std::move(title)), image_(std::move(image)), tag_(tag) {}

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // A plain image is tinted by the bar; finished images are drawn as given.
    const std::shared_ptr<const gfx::Image>& image() const { return image_; }
    void setImage(std::shared_ptr<const gfx::Image> image) { image_ = std::move(image); }
    void setFinishedImages(std::shared_ptr<const gfx::Image> selected,
                           std::shared_ptr<const gfx::Image> unselected);
    const std::shared_ptr<const gfx::Image>& finishedSelectedImage() const { return finishedSelected_; }
    const std::shared_ptr<const gfx::Image>& finishedUnselectedImage() const { return finishedUnselected_; }
    bool hasFinishedImages() const { return finishedSelected_ || finishedUnselected_; }

    const gfx::EdgeInsets& imageInsets() const { return imageInsets_; }
    void setImageInsets(const gfx::EdgeInsets& insets) { imageInsets_ = insets; }

    const std::optional<std::string>& badgeValue() const { return badge_; }
    void setBadgeValue(std::optional<std::string> badge) { badge_ = std::move(badge); }

    // Title colours; an item without its own takes the one set for every item.
    gfx::Color titleColor(bool selected) const;
    void setTitleColor(std::optional<gfx::Color> color, bool selected);
    static void setDefaultTitleColor(std::optional<gfx::Color> color, bool selected);

  private:
    std::string title_;
    std::shared_ptr<const gfx::Image> image_;
    std::shared_ptr<const gfx::Image> finishedSelected_;
    std::shared_ptr<const gfx::Image> finishedUnselected_;
    gfx::EdgeInsets imageInsets_;
    std::optional<std::string> badge_;
    std::optional<gfx::Color> selectedTitleColor_;
    std::optional<gfx::Color> titleColor_;
    int tag_ = 0;
};

}  // namespace kit
