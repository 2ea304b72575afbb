#pragma once
// Small pieces the order and logistics screens share: labels in the cards'
// fonts and colours, picture views and buttons from picture names, and the
// shop picture address of a goods line.

#include <memory>
#include <string>

#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "kit/View.h"

namespace gfx {
class Image;
}
namespace kit {
class Button;
class ImageView;
class Label;
}  // namespace kit

namespace order_parts {

inline const gfx::Color kText = gfx::Color::rgb255(0x5F, 0x5F, 0x5F);
inline const gfx::Color kGrey = gfx::Color::rgb255(0x98, 0x98, 0x98);
inline const gfx::Color kAmount = gfx::Color::rgb255(0xFE, 0x4C, 0x01);
inline const gfx::Color kHighlight = gfx::Color::rgb255(252, 63, 18);

std::shared_ptr<kit::Label> addLabel(kit::View& parent, const gfx::Rect& frame, const std::string& text,
                                     double size, bool bold = false, const gfx::Color& colour = kText);
std::shared_ptr<kit::Label> addRightLabel(kit::View& parent, const gfx::Rect& frame, const std::string& text,
                                          double size, bool bold, const gfx::Color& colour);
// A picture over `frame`, stretched with its middle row and column when larger.
std::shared_ptr<kit::ImageView> addPicture(kit::View& parent, const gfx::Rect& frame,
                                           const std::string& name);
// A picture button with a normal and a highlighted picture.
std::shared_ptr<kit::Button> makePictureButton(const gfx::Rect& frame, const std::string& normal,
                                               const std::string& highlighted);
// The goods placeholder (its view keeps it scaled to the pixels it covers).
std::shared_ptr<const gfx::Image> goodsPlaceholder();
// The shop picture address of a path ("" for none).
std::string pictureURL(const std::string& path);

}  // namespace order_parts
