/*
 * Helpers that create a view, style it and add it to the given parent, returning a shared pointer
 * the caller may keep to update it later; makePictureButton alone leaves adding the button to the
 * caller.
 */
#include "orders/OrderCardParts.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "services/TamvoNetManager.h"

namespace order_parts {

std::shared_ptr<kit::Label> addLabel(kit::View& parent, const gfx::Rect& frame, const std::string& text,
                                     double size, bool bold, const gfx::Color& colour) {
    auto label = std::make_shared<kit::Label>(frame);
    // The background is cleared so the card picture beneath shows through.
    label->setFont(bold ? gfx::Font::boldSystem(size) : gfx::Font::system(size));
    label->setTextColor(colour);
    label->setBackgroundColor(gfx::Color::clear());
    label->setText(text);
    parent.addSubview(label);
    return label;
}

std::shared_ptr<kit::Label> addRightLabel(kit::View& parent, const gfx::Rect& frame, const std::string& text,
                                          double size, bool bold, const gfx::Color& colour) {
    auto label = addLabel(parent, frame, text, size, bold, colour);
    label->setTextAlignment(gfx::TextAlignment::right);
    return label;
}

std::shared_ptr<kit::ImageView> addPicture(kit::View& parent, const gfx::Rect& frame,
                                           const std::string& name) {
    auto image = gfx::Image::named(name);
    // Only a picture smaller than the frame in either direction is made stretchable; a missing
    // picture or one at least as large is set as it is.
    if (image && (image->size().width < frame.size.width || image->size().height < frame.size.height)) {
        // Caps of floor((size − 1) / 2) keep all but the middle: a 21-wide picture keeps 10 at
        // each side and stretches its one middle column, and a 1-wide picture gets cap 0.
        const double capX = std::max(0.0, std::floor((image->size().width - 1) / 2));
        const double capY = std::max(0.0, std::floor((image->size().height - 1) / 2));
        image = image->stretchable({capY, capX, capY, capX});
    }
    auto view = std::make_shared<kit::ImageView>(frame);
    view->setImage(image);
    parent.addSubview(view);
    return view;
}

std::shared_ptr<kit::Button> makePictureButton(const gfx::Rect& frame, const std::string& normal,
                                               const std::string& highlighted) {
    auto button = std::make_shared<kit::Button>(frame);
    button->setBackgroundImage(gfx::Image::named(normal), kit::ControlStateNormal);
    button->setBackgroundImage(gfx::Image::named(highlighted), kit::ControlStateHighlighted);
    return button;
}

std::shared_ptr<const gfx::Image> goodsPlaceholder() {
    return gfx::Image::named("VYRK_iPhone_rollshow_empty.png");
}

std::string pictureURL(const std::string& path) {
    // An empty path gives an empty address rather than the bare base address.
    return path.empty() ? std::string() : TamvoNetManager::shopImageBaseUrl() + path;
}

}  // namespace order_parts
