/*
 * Small factories and stylers shared by the forum rows: labels with a size and hex colour, remote
 * pictures with a placeholder cropped to fill, named images, vote buttons in a filled or plain
 * look, transparent post buttons, and the name|time line. Each one returns a fresh view or styles
 * the one it is given; none adds a view to a parent.
 */
#include "forum/ForumRowViews.h"

#include <algorithm>

#include "forum/TamvoForum_iPhone.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/RemoteImageView.h"
#include "ui/TamvoCustomOrderButton.h"

namespace forum_rows {

std::shared_ptr<kit::Label> label(const gfx::Rect& frame, double fontSize, const char* hexColour) {
    auto view = std::make_shared<kit::Label>(frame);
    view->setFont(gfx::Font::system(fontSize));
    // A hex colour that does not parse gives black rather than failing.
    view->setTextColor(gfx::Color::fromHex(hexColour).value_or(gfx::Color::black()));
    view->setBackgroundColor(gfx::Color::clear());
    return view;
}

std::shared_ptr<kit::RemoteImageView> picture(const gfx::Rect& frame, const char* placeholder) {
    auto view = std::make_shared<kit::RemoteImageView>(frame);
    view->setPlaceholder(gfx::Image::named(placeholder));
    // Aspect fill with clipping crops the picture to the frame instead of letterboxing it.
    view->setContentMode(kit::ContentMode::AspectFill);
    view->setClipsToBounds(true);
    view->setBackgroundColor(gfx::Color::clear());
    return view;
}

void loadPicture(kit::RemoteImageView& view, const std::string& path) {
    // The server's pictures are far larger than their thumbnails: the view
    // keeps them scaled to its pixels, so a scrolling frame only copies them.
    view.setImageURL(path.empty() ? std::string() : TamvoForum_iPhone::pictureAddress(path),
                     kit::ImageDownloader::Priority::Low);
}

std::shared_ptr<kit::ImageView> image(const gfx::Rect& frame, const char* name) {
    auto view = std::make_shared<kit::ImageView>(gfx::Image::named(name));
    // The view is made from the image and then given the frame, so the frame passed in replaces
    // the image's own size.
    view->setFrame(frame);
    return view;
}

void styleVoteButton(kit::Button& button, bool filled) {
    button.setBackgroundImage(
        gfx::Image::named(filled ? "VYRK_iPhone_Secpage_s_obtn_n.png" : "VYRK_iPhone_Topbar_wbtn_n.png"));
    button.setBackgroundImage(
        gfx::Image::named(filled ? "VYRK_iPhone_Secpage_s_obtn_p.png" : "VYRK_iPhone_Topbar_wbtn_p.png"),
        kit::ControlStateHighlighted);
    // Filled buttons get white titles and plain ones #5F5F5F, matching their two background sets.
    button.setTitleColor(filled ? gfx::Color::white() : *gfx::Color::fromHex("#5F5F5F"));
}

std::shared_ptr<TamvoCustomOrderButton> postButton(const gfx::Rect& frame) {
    auto button = std::make_shared<TamvoCustomOrderButton>(frame);
    button->setBackgroundColor(gfx::Color::clear());
    return button;
}

std::string userLine(const std::string& name, const std::string& time) {
    // Joins the two parts with a bar: userLine("a", "10:00") gives "a|10:00". Neither part is
    // escaped, so a '|' inside the name is kept as it is.
    return name + "|" + time;
}

}  // namespace forum_rows
