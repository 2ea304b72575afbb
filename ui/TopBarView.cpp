#include "ui/TopBarView.h"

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
    leftInset_ = frame.minX();
    return *leftButton_;
}

kit::Button& TopBarView::addRightButton(const gfx::Rect& frame, const char* imageName,
                                        const char* pressedImageName) {
    rightButton_ = addButton(frame, imageName, pressedImageName);
    rightInset_ = bounds().size.width - frame.maxX();
    return *rightButton_;
}

kit::Label& TopBarView::addTitle(const gfx::Rect& frame) {
    titleLable_ = std::make_shared<kit::Label>(frame);
    titleLable_->setTextAlignment(gfx::TextAlignment::center);
    addSubview(titleLable_);
    return *titleLable_;
}

void TopBarView::layoutSubviews() {
    const gfx::Rect area = bounds();
    if (leftButton_) {
        gfx::Rect frame = leftButton_->frame();
        frame.origin.x = area.minX() + leftInset_;
        leftButton_->setFrame(frame);
    }
    if (rightButton_) {
        gfx::Rect frame = rightButton_->frame();
        frame.origin.x = area.maxX() - rightInset_ - frame.size.width;
        rightButton_->setFrame(frame);
    }
    if (titleLable_) titleLable_->setCenter({area.midX(), titleLable_->center().y});
    // Last, so the strip sees the buttons where the bar puts them.
    TamvoStripClearBar::layoutSubviews();
}

std::shared_ptr<kit::Button> TopBarView::addButton(const gfx::Rect& frame, const char* imageName,
                                                   const char* pressedImageName) {
    auto button = std::make_shared<kit::Button>(frame);
    button->setBackgroundImage(gfx::Image::named(imageName));
    button->setBackgroundImage(gfx::Image::named(pressedImageName), kit::ControlStateHighlighted);
    addSubview(button);
    return button;
}
