#include "ui/TopBarView.h"

#include <algorithm>

#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/Label.h"

void TopBarView::addBackground(const char* imageName) {
    background_ = std::make_shared<kit::ImageView>(bounds());
    // A bar set wider than it was made (a full-screen form) stays covered.
    background_->setAutoresizingMask(kit::FlexibleWidth);
    background_->setImage(gfx::Image::named(imageName));
    addSubview(background_);
}

kit::Button& TopBarView::addLeftButton(const gfx::Rect& frame, const char* imageName,
                                       const char* pressedImageName) {
    leftButton_ = addButton(frame, imageName, pressedImageName);
    return *leftButton_;
}

kit::Button& TopBarView::addRightButton(const gfx::Rect& frame, const char* imageName,
                                        const char* pressedImageName) {
    rightButton_ = addButton(frame, imageName, pressedImageName);
    return *rightButton_;
}

kit::Label& TopBarView::addTitle(const gfx::Rect& frame) {
    titleLable_ = std::make_shared<kit::Label>(frame);
    titleWidth_ = frame.size.width;
    titleLable_->setTextAlignment(gfx::TextAlignment::center);
    addSubview(titleLable_);
    return *titleLable_;
}

void TopBarView::layoutSubviews() {
    // Screens frame a bar wider than it was made (a pane, a whole screen).
    if (titleLable_) {
        gfx::Rect title = titleLable_->frame();
        title.origin.x = bounds().midX() - titleWidth_ / 2;
        title.size.width = titleWidth_;
        titleLable_->setFrame(title);
    }
    // Then the buttons reaching into the root's strip move aside, and the
    // title steps out from under them.
    TamvoStripClearBar::layoutSubviews();
    keepTitleClear();
}

void TopBarView::keepTitleClear() {
    if (!titleLable_ || titleLable_->isHidden()) return;
    gfx::Rect title = titleLable_->frame();
    // The room along the title's rows between the buttons at either side
    // and, in the tablet root's container, the search bar's columns.
    double left = 0;
    double right = bounds().size.width;
    for (const auto& sub : subviews()) {
        if (!dynamic_cast<kit::Control*>(sub.get()) || sub->isHidden() || sub->alpha() < 0.01) continue;
        const gfx::Rect place = sub->frame();
        if (place.maxY() <= title.minY() || place.minY() >= title.maxY() || place.size.width <= 0) continue;
        if (place.midX() < bounds().midX())
            left = std::max(left, place.maxX() + TamvoRootStrip::kGap);
        else
            right = std::min(right, place.minX() - TamvoRootStrip::kGap);
    }
    const auto edge = TamvoRootStrip::clearEdgeIn(*this);
    const auto below = TamvoRootStrip::clearTopIn(*this);
    if (edge && below && title.minY() < *below) right = std::min(right, *edge);
    // The text as drawn: centred in the label, as wide as it is (at most the label).
    const double text = std::min(titleLable_->sizeThatFits({0, 0}).width, title.size.width);
    if (title.midX() - text / 2 >= left && title.midX() + text / 2 <= right) return;
    // Centred in the room instead, cut short where the room is shorter than the text.
    title.origin.x = left;
    title.size.width = std::max(0.0, right - left);
    titleLable_->setFrame(title);
}

std::shared_ptr<kit::Button> TopBarView::addButton(const gfx::Rect& frame, const char* imageName,
                                                   const char* pressedImageName) {
    auto button = std::make_shared<kit::Button>(frame);
    button->setBackgroundImage(gfx::Image::named(imageName));
    button->setBackgroundImage(gfx::Image::named(pressedImageName), kit::ControlStateHighlighted);
    addSubview(button);
    return button;
}
