/*
 * Stores client uploads and server-drawn pictures as files under one data folder, and maps
 * relative paths back to files. The constructor creates the uploads and pictures folders, so both
 * writers can assume they exist. saveUpload picks the extension from the content's leading bytes
 * and writes the file under a generated name. drawPicture renders a filled box with a border and
 * wrapped, centred text through cairo and Pango into a PNG. Both return paths relative to the data
 * folder, which fileFor turns back into files while refusing any path that could leave it.
 */
#include "server/core/Pictures.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <fstream>
#include <stdexcept>

#include "server/core/Api.h"
#include "server/core/Sessions.h"

namespace server {

namespace {

// The extension for the picture kinds we accept, from the leading bytes.
std::string_view pictureExtension(std::string_view bytes) {
    // An empty or short input matches no prefix, so it falls through to the empty result.
    auto startsWith = [&](std::string_view magic) { return bytes.substr(0, magic.size()) == magic; };
    if (startsWith("\x89PNG\r\n\x1a\n")) return ".png";
    if (startsWith("\xff\xd8\xff")) return ".jpg";
    if (startsWith("GIF87a") || startsWith("GIF89a")) return ".gif";
    return {};
}

bool isServerName(const std::string& name) {
    // Only lowercase letters, digits, '_', '-' and '/' pass, with no leading '/' and no "..", so
    // the name cannot climb out of pictures/.
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return false;
    for (char c : name) {
        bool allowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '/';
        if (!allowed) return false;
    }
    return true;
}

}  // namespace

Pictures::Pictures(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {
    std::filesystem::create_directories(uploadsDir());
    std::filesystem::create_directories(picturesDir());
}

std::string Pictures::saveUpload(std::string_view bytes) {
    auto extension = pictureExtension(bytes);
    if (extension.empty()) throw ApiError(kBadRequest, "不支持的图片格式");
    // The client's file name is never used; the stored name is randomHex(12) plus the detected
    // extension.
    std::string name = randomHex(12) + std::string(extension);
    std::ofstream out(uploadsDir() / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write surfaces here as a server error, not as the 400 given for an unknown
    // format.
    if (!out) throw std::runtime_error("cannot store upload");
    return "uploads/" + name;
}

std::string Pictures::drawPicture(const std::string& name, const std::string& label, std::uint32_t rgb,
                                  int width, int height) {
    if (!isServerName(name)) throw std::invalid_argument("bad picture name " + name);
    std::string relative = "pictures/" + name + ".png";
    auto file = dataDir_ / relative;
    // Names may contain '/', so their subfolders are created first.
    std::filesystem::create_directories(file.parent_path());

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    // Each 8-bit channel is scaled to 0..1; for example, 0x3366CC gives 0.2, 0.4 and 0.8.
    double red = ((rgb >> 16) & 0xff) / 255.0, green = ((rgb >> 8) & 0xff) / 255.0,
           blue = (rgb & 0xff) / 255.0;
    cairo_set_source_rgb(cr, red, green, blue);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 6);
    // The 6-wide stroke is centred on a rectangle inset by 12, so the border covers pixels 9 to 15
    // from each edge.
    cairo_rectangle(cr, 12, 12, width - 24, height - 24);
    cairo_stroke(cr);

    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("WenQuanYi Micro Hei");
    // The font size is a tenth of the height, which is 40 px at the default 400; Pango sizes are
    // given in PANGO_SCALE units.
    pango_font_description_set_absolute_size(font, height / 10.0 * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    // Text wraps within the width minus 48 and starts at x = 24, leaving 24 on each side. Its
    // measured height centres it vertically: a picture 400 high with 80 of text starts the text at
    // 160.
    pango_layout_set_width(layout, (width - 48) * PANGO_SCALE);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_text(layout, label.c_str(), -1);
    int textWidth = 0, textHeight = 0;
    pango_layout_get_pixel_size(layout, &textWidth, &textHeight);
    cairo_move_to(cr, 24, (height - textHeight) / 2.0);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(font);
    g_object_unref(layout);

    // The write status is kept so that the context and surface are freed before any throw.
    cairo_status_t status = cairo_surface_write_to_png(surface, file.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write picture " + relative);
    return relative;
}

std::filesystem::path Pictures::fileFor(std::string_view relativePath) const {
    std::filesystem::path relative(relativePath);
    // An empty or absolute path, or one with any ".." component, yields an empty path. For
    // example, "uploads/a.png" maps under the data folder, while "uploads/../x" does not.
    if (relativePath.empty() || relative.is_absolute()) return {};
    for (const auto& part : relative) {
        if (part == "..") return {};
    }
    return dataDir_ / relative;
}

}  // namespace server
