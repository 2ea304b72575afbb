/*
 * Checks an SVG text against the flat style. A GLib markup parser walks the elements and calls
 * StyleReader at each start and end tag, and the reader adds one fault line per problem found.
 * Faults are refused elements, filter primitives, url() paints, opacities below 1, colours outside
 * kPalette, and filled shapes that are neither given nor inherit a fill. A stack of fills is
 * pushed at each start tag and popped at each end tag, which carries inherited fills down the
 * tree. A document that fails to parse gets an "unreadable" line after the faults found before the
 * failure.
 */
#include "PictureStyle.h"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <utility>

namespace picture_style {

namespace {

// Orange, pressed orange, white, page, lines, icons, text, green and the red of badges.
const std::vector<uint32_t> kPalette = {0xFF7F00, 0xD96C00, 0xFFFFFF, 0xE6E6E6, 0xC8C8C8,
                                        0xA0A0A0, 0x5F5F5F, 0x4AB000, 0xF05B0C};

// A transparent comparator, so contains() can take the string_view element names without building
// a std::string.
const std::set<std::string, std::less<>> kColourProperties = {"fill",        "stroke",         "stop-color",
                                                              "flood-color", "lighting-color", "color"};
const std::set<std::string, std::less<>> kOpacityProperties = {"opacity", "fill-opacity", "stroke-opacity"};
// Elements whose area is filled: black when nothing gives them a fill.
const std::set<std::string, std::less<>> kFilledShapes = {"rect",    "circle",   "ellipse", "path",
                                                          "polygon", "polyline", "text"};
const std::set<std::string, std::less<>> kRefusedElements = {
    "linearGradient", "radialGradient", "pattern", "filter", "image", "mesh", "meshgradient", "hatch"};

// Strips spaces, tabs and line breaks from both ends. Text made only of these gives an empty
// string.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Succeeds only when every character is a hex digit: "ff80" gives 0xFF80, but "ff8g" gives
// nothing. An empty view also gives nothing, because from_chars finds no digits.
std::optional<uint32_t> hexValue(std::string_view digits) {
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// 0xRRGGBB of a colour written as #rgb, #rrggbb, rgb(r, g, b) or white/black.
std::optional<uint32_t> colourValue(const std::string& text) {
    // Texts come here already lower-cased by checkColour, so "#FFF" arrives as "#fff".
    if (text.size() == 4 && text[0] == '#') {
        const auto compact = hexValue(std::string_view(text).substr(1));
        if (!compact) return std::nullopt;
        uint32_t value = 0;
        // Each short digit is doubled by multiplying by 0x11. For "#f80", the digits 0xF, 0x8, 0x0
        // become 0xFF, 0x88, 0x00, giving 0xFF8800.
        for (int shift : {8, 4, 0}) value = value << 8 | ((*compact >> shift) & 0xF) * 0x11;
        return value;
    }
    if (text.size() == 7 && text[0] == '#') return hexValue(std::string_view(text).substr(1));
    if (text == "white") return 0xFFFFFF;
    if (text == "black") return 0x000000;
    int r = 0, g = 0, b = 0;
    char close = 0;
    // The spaces before each comma in the format let "rgb(74 , 176, 0)" match as well. The %c must
    // read ')', and every channel must lie in 0..255. "rgb(74, 176, 0)" gives 0x4AB000, the
    // palette green.
    if (std::sscanf(text.c_str(), "rgb(%d ,%d ,%d %c", &r, &g, &b, &close) == 4 && close == ')' &&
        std::max({r, g, b}) <= 255 && std::min({r, g, b}) >= 0)
        return static_cast<uint32_t>(r << 16 | g << 8 | b);
    return std::nullopt;
}

// Requires equal channels at or above 0xC8. #dcdcdc passes; #b4b4b4 is too dark and #e2e7ed has
// unequal channels, so both fail.
bool isNeutralLightGrey(uint32_t value) {
    const uint32_t r = value >> 16, g = value >> 8 & 0xFF, b = value & 0xFF;
    return r == g && g == b && r >= 0xC8;
}

// Made afresh for each document by styleFaults. textureTile_ widens the accepted colours to light
// neutral greys.
class StyleReader {
  public:
    explicit StyleReader(bool textureTile) : textureTile_(textureTile) {}

    // The parser has only start and end callbacks, so text and comments are ignored. Passing this
    // as user data lets the static callbacks reach the reader.
    std::vector<std::string> read(std::string_view text) {
        static const GMarkupParser parser = {&StyleReader::onStart, &StyleReader::onEnd, nullptr, nullptr,
                                             nullptr};
        GMarkupParseContext* context =
            g_markup_parse_context_new(&parser, G_MARKUP_PREFIX_ERROR_POSITION, this, nullptr);
        GError* error = nullptr;
        // end_parse must also succeed. It is what reports a document cut short, such as "<rect",
        // which parse alone may accept.
        const bool parsed =
            g_markup_parse_context_parse(context, text.data(), static_cast<gssize>(text.size()), &error) &&
            g_markup_parse_context_end_parse(context, &error);
        if (!parsed) faults_.push_back(std::string("unreadable: ") + (error ? error->message : "?"));
        g_clear_error(&error);
        g_markup_parse_context_free(context);
        // The fault list is moved out to the caller.
        return std::move(faults_);
    }

  private:
    static void onStart(GMarkupParseContext*, const gchar* element, const gchar** names, const gchar** values,
                        gpointer self, GError**) {
        static_cast<StyleReader*>(self)->start(element, names, values);
    }
    // Pops the fill that the matching start pushed. Every start pushes exactly one entry, so the
    // stack's depth follows the element depth.
    static void onEnd(GMarkupParseContext*, const gchar*, gpointer self, GError**) {
        auto* reader = static_cast<StyleReader*>(self);
        if (!reader->fills_.empty()) reader->fills_.pop_back();
    }

    void start(std::string_view element, const gchar** names, const gchar** values) {
        // The "fe" prefix catches filter primitives such as <feDropShadow> even outside a
        // <filter>.
        if (kRefusedElements.contains(element) || element.starts_with("fe"))
            fault(element, "<" + std::string(element) + "> is not drawn flat");

        // Attributes and style declarations are gathered in document order, so for fill the last
        // one seen wins.
        std::vector<std::pair<std::string, std::string>> properties;
        for (int i = 0; names[i]; ++i) {
            const std::string_view name = names[i];
            if (name == "style") {
                for (const auto& declaration : splitStyle(values[i])) properties.push_back(declaration);
            } else {
                properties.emplace_back(name, trimmed(values[i]));
            }
        }

        // A fill given here, else the one inherited; none at all fills black.
        std::optional<std::string> fill = fills_.empty() ? std::nullopt : fills_.back();
        // fill="none" counts as a given fill, so a stroke-only path is not reported as black.
        // fill="inherit" keeps the parent's value.
        for (const auto& [name, value] : properties) {
            if (kColourProperties.contains(name)) checkColour(element, name, value);
            if (kOpacityProperties.contains(name)) checkOpacity(element, name, value);
            if (name == "filter" && value != "none") fault(element, "filter \"" + value + "\"");
            if (name == "fill" && value != "inherit") fill = value;
        }
        // An element with no fill of its own that sits under <g fill="#e6e6e6"> inherits that fill
        // and passes.
        if (kFilledShapes.contains(element) && !fill) fault(element, "filled black: no fill is given");
        // Pushed for every element, not only shapes, so a group hands its fill down to its
        // children.
        fills_.push_back(fill);
    }

    // "fill: #5f5f5f; stroke:#C8C8C8" gives the pairs (fill, #5f5f5f) and (stroke, #C8C8C8). A
    // declaration without a colon is dropped.
    static std::vector<std::pair<std::string, std::string>> splitStyle(std::string_view style) {
        std::vector<std::pair<std::string, std::string>> declarations;
        while (!style.empty()) {
            const auto end = std::min(style.find(';'), style.size());
            const std::string_view declaration = style.substr(0, end);
            const auto colon = declaration.find(':');
            if (colon != std::string_view::npos)
                declarations.emplace_back(trimmed(declaration.substr(0, colon)),
                                          trimmed(declaration.substr(colon + 1)));
            // The min makes the last declaration, which has no trailing ';', empty the view and
            // end the loop.
            style.remove_prefix(std::min(end + 1, style.size()));
        }
        return declarations;
    }

    // Compares in lower case but quotes the value as written, so the fault reads "#FE4C01", not
    // "#fe4c01".
    void checkColour(std::string_view element, const std::string& name, const std::string& written) {
        const std::string value = lowered(written);
        if (value == "none" || value == "transparent" || value == "inherit") return;
        if (value.starts_with("url(")) {
            fault(element, name + " paints with " + written);
            return;
        }
        const auto colour = colourValue(value);
        if (colour && std::find(kPalette.begin(), kPalette.end(), *colour) != kPalette.end()) return;
        // Only for the texture tile: light neutral greys pass even when they are not in the
        // palette.
        if (colour && textureTile_ && isNeutralLightGrey(*colour)) return;
        fault(element, name + " " + written + " is not a palette colour");
    }

    void checkOpacity(std::string_view element, const std::string& name, const std::string& value) {
        double opacity = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), opacity);
        // 0.25 and .9 parse but are below 1. A value like "50%" stops parsing at '%' and is also a
        // fault.
        if (error == std::errc() && end == value.data() + value.size() && opacity >= 1) return;
        fault(element, name + " " + value + " lets the page show through");
    }

    // Lines take the form "<rect>: fill red is not a palette colour".
    void fault(std::string_view element, const std::string& what) {
        faults_.push_back("<" + std::string(element) + ">: " + what);
    }

    // Decides whether light neutral greys outside the palette are accepted.
    bool textureTile_;
    // Inherited fill per open element; nullopt means no fill has been given so far on that branch.
    std::vector<std::optional<std::string>> fills_;
    std::vector<std::string> faults_;
};

}  // namespace

// Each call uses a new reader, so no fills or faults carry over between documents.
std::vector<std::string> styleFaults(std::string_view svgText, bool textureTile) {
    return StyleReader(textureTile).read(svgText);
}

// Matches by suffix only, so any device prefix before "_Greytexture_bg.svg" counts as the tile.
bool isTextureTile(std::string_view fileName) {
    return fileName.ends_with("_Greytexture_bg.svg");
}

}  // namespace picture_style
