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
    return *leftButton_;
}

kit::Button& TopBarView::addRightButton(const gfx::Rect& frame, const char* imageName,
                                        const char* pressedImageName) {
    rightButton_ = addButton(frame, imageName, pressedImageName);
    return *rightButton_;
}

kit::Label& TopBarView::addTitle(const gfx::Rect& frame) {
    titleLable_ = std::make_shared<kit::Label>(frame);
    titleLable_->setTextAlignment(gfx::TextAlignment::center);
    addSubview(titleLable_);
    return *titleLable_;
}

void TopBarView::layoutSubviews() {
    // Screens frame a bar wider than it was made (a pane, a whole screen).
    if (titleLable_) titleLable_->setCenter({bounds().midX(), titleLable_->center().y});
    // Then the buttons reaching into the root's strip move aside.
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
