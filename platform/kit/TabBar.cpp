/*
 * Lays the tab buttons out in equal-width columns, one button per item, and draws only the
 * optional background image itself; each button draws its image, title and badge. setItems
 * rebuilds the buttons and wires each one to tapped through a weak pointer to the bar. tapped asks
 * the delegate before it selects and notifies. setSelectedItem only updates each button's selected
 * flag and redraws.
 */
#include "kit/TabBar.h"

#include <algorithm>

#include "gfx/Context.h"
#include "gfx/Image.h"
#include "gfx/TextLayout.h"

namespace kit {

namespace {

constexpr double imageSide = 30;
constexpr double titleHeight = 14;
const gfx::Font& tabTitleFont() {
    static const gfx::Font font = gfx::Font::system(10);
    return font;
}

}  // namespace

// TabBarButton ---------------------------------------------------------------

TabBarButton::TabBarButton(std::shared_ptr<TabBarItem> item) : item_(std::move(item)) {}

std::shared_ptr<const gfx::Image> TabBarButton::currentImage() const {
    if (item_->hasFinishedImages())
        return isSelected() ? item_->finishedSelectedImage() : item_->finishedUnselectedImage();
    return item_->image();
}

gfx::Rect TabBarButton::imageRect() const {
    auto image = currentImage();
    // A tab without an image still reserves a 30-point square.
    const gfx::Size size = image ? image->size() : gfx::Size{imageSide, imageSide};
    // Without a title the image is centred vertically; with a title it sits 4 points from the top,
    // leaving the bottom for the title.
    const double top = item_->title().empty() ? (bounds().size.height - size.height) / 2 : 4;
    gfx::Rect rect{(bounds().size.width - size.width) / 2, top, size.width, size.height};
    // Insets move the image: top and bottom of opposite signs shift it.
    const auto& in = item_->imageInsets();
    // Example: a 30x30 rect at y 4 with top 2 and bottom -2 becomes y 6 with height 30, so it
    // moves down at the same size; equal positive insets on opposite sides shrink it instead.
    return {rect.origin.x + in.left, rect.origin.y + in.top, rect.size.width - in.left - in.right,
            rect.size.height - in.top - in.bottom};
}

gfx::Color TabBarButton::currentTitleColor() const {
    return item_->titleColor(isSelected());
}

void TabBarButton::draw(gfx::Context& context) {
    if (auto image = currentImage()) context.drawPicture(*image, imageRect());
    if (!item_->title().empty()) {
        gfx::TextLayout layout;
        layout.setFont(tabTitleFont());
        layout.setText(item_->title());
        layout.setWidth(bounds().size.width);
        layout.setAlignment(gfx::TextAlignment::center);
        // The title's top sits titleHeight plus 2 points above the bottom edge.
        context.drawText(layout, {0, bounds().size.height - titleHeight - 2}, currentTitleColor());
    }
    if (const auto& badge = item_->badgeValue()) {
        gfx::TextLayout layout;
        layout.setFont(tabTitleFont());
        layout.setText(*badge);
        // The pill is at least 18 wide, otherwise the text width plus 4 points on each side. Its
        // left edge is 6 points right of the button's centre, and its 9-point radius rounds the
        // 18-point height fully.
        const double w = std::max(18.0, layout.size().width + 8);
        const gfx::Rect pill{bounds().size.width / 2 + 6, 1, w, 18};
        context.fillRoundedRect(pill, 9, gfx::Color::rgb255(230, 40, 40));
        layout.setWidth(w);
        layout.setAlignment(gfx::TextAlignment::center);
        // Centres the badge text vertically within the 18-point pill.
        context.drawText(layout, {pill.origin.x, pill.origin.y + (18 - layout.size().height) / 2},
                         gfx::Color::white());
    }
}

// TabBar ---------------------------------------------------------------------

TabBar::TabBar(const gfx::Rect& frame) : View(frame) {
    setBackgroundColor(gfx::Color::grey(0.12));
    // The hairline along the top is the bar's last subview.
    topLine_ = std::make_shared<View>(gfx::Rect{0, 0, frame.size.width, 0.5});
    topLine_->setBackgroundColor(gfx::Color::grey(0.35));
    topLine_->setAutoresizingMask(FlexibleWidth);
    addSubview(topLine_);
}

void TabBar::setItems(std::vector<std::shared_ptr<TabBarItem>> items) {
    // Removing null items keeps buttons_ aligned with items_ index for index, which indexOfItem
    // and buttonForItem rely on.
    for (auto& button : buttons_) button->removeFromSuperview();
    buttons_.clear();
    items_ = std::move(items);
    std::erase(items_, nullptr);
    // The selection survives only if the very same shared pointer is among the new items.
    if (std::find(items_.begin(), items_.end(), selected_) == items_.end()) selected_.reset();
    for (auto& item : items_) {
        auto button = std::make_shared<TabBarButton>(item);
        button->setSelected(item == selected_);
        // The action holds the bar only weakly, so the button does not keep its own bar alive.
        std::weak_ptr<View> weakSelf = weak_from_this();
        TabBarButton* raw = button.get();
        button->addAction(
            [weakSelf, raw](Control&) {
                if (auto self = std::static_pointer_cast<TabBar>(weakSelf.lock())) self->tapped(*raw);
            },
            ControlEventTouchUpInside);
        // Placing each button below the hairline keeps the line drawn on top.
        insertSubviewBelow(button, topLine_.get());
        buttons_.push_back(button);
    }
    setNeedsLayout();
    setNeedsDisplay();
}

int TabBar::indexOfItem(const TabBarItem* item) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return int(i);
    return -1;
}

int TabBar::selectedIndex() const {
    return indexOfItem(selected_.get());
}

TabBarButton* TabBar::buttonForItem(const TabBarItem* item) const {
    const int index = indexOfItem(item);
    return index < 0 ? nullptr : buttons_[size_t(index)].get();
}

void TabBar::setSelectedItem(const TabBarItem* item) {
    const int index = indexOfItem(item);
    // Takes the bar's own shared pointer for the item. An unknown or null item clears the
    // selection.
    selected_ = index < 0 ? nullptr : items_[size_t(index)];
    for (auto& button : buttons_) button->setSelected(button->item() == selected_);
    setNeedsDisplay();
}

void TabBar::setBackgroundImage(std::shared_ptr<const gfx::Image> image) {
    background_ = std::move(image);
    setNeedsDisplay();
}

void TabBar::tapped(TabBarButton& button) {
    auto item = button.item();
    // keep holds a reference to the bar across the delegate calls.
    auto keep = sharedSelf();
    auto delegate = delegate_.lock();
    // With no delegate every tap selects. A refusal stops both the selection and didSelectItem.
    if (delegate && !delegate->shouldSelectItem(*this, *item)) return;
    setSelectedItem(item.get());
    if (delegate) delegate->didSelectItem(*this, *item);
}

void TabBar::layoutSubviews() {
    if (buttons_.empty()) return;
    // Example: a 320-wide bar with 4 buttons gives 80-point columns at x 0, 80, 160 and 240, each
    // the full height.
    const double width = bounds().size.width / double(buttons_.size());
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setFrame({width * double(i), 0, width, bounds().size.height});
}

void TabBar::draw(gfx::Context& context) {
    if (background_) context.drawPicture(*background_, bounds());
}

}  // namespace kit
