#pragma once
// What the screens of this folder share to look alike: the top bar with its
// back button, the greyed page, labels, and avatars from the forum server.

#include <memory>
#include <string>

#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Geometry.h"

namespace kit {
class Button;
class Label;
class RemoteImageView;
class View;
class ViewController;
}  // namespace kit
class TamvoNavgationView;

inline constexpr const char* kSocialPageTexture = "VYRK_iPhone4_4S_Greytexture_bg.png";
inline constexpr const char* kSocialAvatarPlaceholder = "VYRK_iPhone_forumpage_sec_bkicons_wjfx.png";
inline const gfx::Color kSocialText = gfx::Color::rgb255(0x5F, 0x5F, 0x5F);

// The page texture on `screen`'s view, and a top bar as wide as the view
// titled `title` with its "返回" button; the screen must be its NavgationDelegate.
// The bar's bottom edge.
double addSocialTopBar(kit::ViewController& screen, const std::string& title,
                       std::shared_ptr<TamvoNavgationView>* bar = nullptr);

std::shared_ptr<kit::Label> addSocialLabel(kit::View& parent, const gfx::Rect& frame, const gfx::Font& font,
                                           const gfx::Color& colour = kSocialText);
std::shared_ptr<kit::Button> addSocialButton(kit::View& parent, const gfx::Rect& frame,
                                             const std::string& title, bool orange);

// The avatar placeholder, then the picture at the forum server's root
// followed by `path` when there is one.
void showSocialAvatar(kit::RemoteImageView& view, const std::string& path);

// Pops `screen` from its navigation stack, animated.
void popSocialScreen(kit::ViewController& screen);
