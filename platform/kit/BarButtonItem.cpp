/*
 * Builds bar button items from a title, an image or a custom view, and runs the stored action on a
 * tap unless the item is disabled or has none. An item built from a custom view keeps the Plain
 * style and has no action.
 */
#include "kit/BarButtonItem.h"

#include "gfx/Image.h"
#include "kit/View.h"

namespace kit {

BarButtonItem::BarButtonItem(std::string title, BarButtonItemStyle style, Action action)
    : title_(std::move(title)), style_(style), action_(std::move(action)) {}

BarButtonItem::BarButtonItem(std::shared_ptr<const gfx::Image> image, BarButtonItemStyle style, Action action)
    : image_(std::move(image)), style_(style), action_(std::move(action)) {}

BarButtonItem::BarButtonItem(std::shared_ptr<View> customView) : customView_(std::move(customView)) {}

void BarButtonItem::perform() {
    if (!enabled_ || !action_) return;
    // The copy keeps the callable alive while it runs, even if it calls setAction and replaces
    // action_.
    auto action = action_;  // the action may replace itself
    action(*this);
}

}  // namespace kit
