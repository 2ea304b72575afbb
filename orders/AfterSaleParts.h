#pragma once
// What the comment, show-order and reply screens share: their top bars,
// their labels and colours, the one alert they show, and how a screen
// closes whichever way it was opened (popped when pushed, else dismissed).

#include <memory>
#include <optional>
#include <string>

#include "gfx/Color.h"
#include "gfx/Font.h"
#include "kit/ViewController.h"

namespace kit {
class Label;
}
class TamvoiPadNavView;

namespace after_sale {

inline const gfx::Color kText = gfx::Color::rgb255(0x5F, 0x5F, 0x5F);
inline const gfx::Color kOrange = gfx::Color::rgb255(0xFF, 0x7F, 0x00);
inline const gfx::Color kLine = gfx::Color::rgb255(0xC8, 0xC8, 0xC8);
inline const gfx::Color kPage = gfx::Color::rgb255(0xE6, 0xE6, 0xE6);
constexpr const char* kPhoneTexture = "VYRK_iPhone4_4S_Greytexture_bg.png";
constexpr const char* kTabletTexture = "VYRK_iPadHD_Greytexture_bg.png";

// The phone's bar: title, left and (when given) right button; taps reach
// `screen` as a NavgationDelegate.
std::shared_ptr<kit::View> phoneBar(kit::ViewController& screen, const std::string& title,
                                    const std::string& leftTitle,
                                    const std::optional<std::string>& rightTitle = std::nullopt);
// The tablet's bar, `width` wide at the top of the screen: "返回" (or
// `leftTitle`) and, when given, the right button; taps reach `screen` as an
// iPadNavDelegate.
std::shared_ptr<TamvoiPadNavView> tabletBar(kit::ViewController& screen, const std::string& title,
                                            const std::optional<std::string>& rightTitle = std::nullopt,
                                            const std::optional<std::string>& leftTitle = std::nullopt);
// Puts `bar` on the screen's root view; the bar's bottom, where content starts.
double addBar(kit::ViewController& screen, const std::shared_ptr<kit::View>& bar);

std::shared_ptr<kit::Label> addLabel(kit::View& parent, const gfx::Rect& frame, const gfx::Font& font,
                                     const gfx::Color& colour, const std::string& text = {});

// "提示" / message / "确定", no delegate.
void alert(const std::string& message);

// Pops the screen when it is the top of a navigation stack with more under
// it, else dismisses it (or the navigation it came in), animated.
void close(kit::ViewController& screen);

}  // namespace after_sale
