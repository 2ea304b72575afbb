/*
 * Stores a tab's finished images and works out its title colour in three steps. The first is the
 * item's own colour for the asked state, then a default shared by every item, and last a fixed
 * white when selected or 60% grey otherwise.
 */
#include "kit/TabBarItem.h"

#include "gfx/Image.h"

namespace kit {

namespace {

// Function-local statics hold one shared slot per state. Returning a reference lets
// setDefaultTitleColor write the same slot that titleColor reads; an empty optional means no
// default.
std::optional<gfx::Color>& defaultColor(bool selected) {
    static std::optional<gfx::Color> normal;
    static std::optional<gfx::Color> highlighted;
    return selected ? highlighted : normal;
}

}  // namespace

void TabBarItem::setFinishedImages(std::shared_ptr<const gfx::Image> selected,
                                   std::shared_ptr<const gfx::Image> unselected) {
    finishedSelected_ = std::move(selected);
    finishedUnselected_ = std::move(unselected);
}

gfx::Color TabBarItem::titleColor(bool selected) const {
    // An empty optional falls through, so setTitleColor(std::nullopt, s) puts the item back on the
    // shared default.
    if (const auto& own = selected ? selectedTitleColor_ : titleColor_) return *own;
    if (const auto& shared = defaultColor(selected)) return *shared;
    return selected ? gfx::Color::white() : gfx::Color::grey(0.6);
}

void TabBarItem::setTitleColor(std::optional<gfx::Color> color, bool selected) {
    (selected ? selectedTitleColor_ : titleColor_) = color;
}

void TabBarItem::setDefaultTitleColor(std::optional<gfx::Color> color, bool selected) {
    defaultColor(selected) = color;
}

}  // namespace kit
