#pragma once
// The small views every forum row is made of, so the list kinds of both
// idioms draw titles, counts, pictures and post buttons alike.

#include <memory>
#include <string>

#include "gfx/Geometry.h"

namespace kit {
class Button;
class ImageView;
class Label;
class RemoteImageView;
}  // namespace kit

class TamvoCustomOrderButton;

namespace forum_rows {

inline constexpr const char* kListLine = "VYRK_iPhone_listline_sty1_H2pix.png";
inline constexpr const char* kSmallPlaceholder = "VYRK_iPhone_small.png";
inline constexpr const char* kMiddlePlaceholder = "VYRK_iPhone_middle.png";
inline constexpr const char* kPerchPlaceholder = "VYRK_iPhone_perch.png";
inline constexpr const char* kViewsIcon = "VYRK_iPhone_forumpage_listicons_liulan.png";
inline constexpr const char* kRepliesIcon = "VYRK_iPhone_forumpage_listicons_gengtie.png";

// A clear one-line label in the system font.
std::shared_ptr<kit::Label> label(const gfx::Rect& frame, double fontSize, const char* hexColour = "#5F5F5F");
// A picture that fills its frame, clipped, showing `placeholder` until it loads.
std::shared_ptr<kit::RemoteImageView> picture(const gfx::Rect& frame, const char* placeholder);
// Loads a forum picture path at low priority.
void loadPicture(kit::RemoteImageView& view, const std::string& path);
std::shared_ptr<kit::ImageView> image(const gfx::Rect& frame, const char* name);
// The vote rows' buttons: filled (the vote) or white (the comment).
void styleVoteButton(kit::Button& button, bool filled);
// An invisible tap area over one post of a row.
std::shared_ptr<TamvoCustomOrderButton> postButton(const gfx::Rect& frame);
// Author and time as one line: "name|time".
std::string userLine(const std::string& name, const std::string& time);

}  // namespace forum_rows
