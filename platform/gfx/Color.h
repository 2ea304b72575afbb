#pragma once
// An RGBA colour, components 0..1, not premultiplied. A colour may instead
// carry an image pattern: filling with it tiles the image from the origin of
// the drawing space (the components then act only as a fallback).

#include <memory>
#include <optional>
#include <string_view>

namespace gfx {

class Image;

struct Color {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 1;
    std::shared_ptr<const Image> pattern;

    friend bool operator==(const Color&, const Color&) = default;

    static Color rgb(double red, double green, double blue, double alpha = 1) {
        return {red, green, blue, alpha, nullptr};
    }
    // 0..255 components, as design documents give them.
    static Color rgb255(int red, int green, int blue, double alpha = 1) {
        return rgb(red / 255.0, green / 255.0, blue / 255.0, alpha);
    }
    static Color grey(double white, double alpha = 1) { return rgb(white, white, white, alpha); }
    static Color patternImage(std::shared_ptr<const Image> image) {
        Color c = grey(0.5);
        c.pattern = std::move(image);
        return c;
    }
    // "#RRGGBB" or "RRGGBB" (blanks around are ignored, either case); anything
    // else is no colour, leaving the fallback to the caller.
    static std::optional<Color> fromHex(std::string_view text, double alpha = 1);

    static Color clear() { return rgb(0, 0, 0, 0); }
    static Color black() { return grey(0); }
    static Color darkGrey() { return grey(1.0 / 3); }
    static Color grey() { return grey(0.5); }
    static Color lightGrey() { return grey(2.0 / 3); }
    static Color white() { return grey(1); }
    static Color red() { return rgb(1, 0, 0); }
    static Color green() { return rgb(0, 1, 0); }
    static Color blue() { return rgb(0, 0, 1); }
    static Color cyan() { return rgb(0, 1, 1); }
    static Color yellow() { return rgb(1, 1, 0); }
    static Color magenta() { return rgb(1, 0, 1); }
    static Color orange() { return rgb(1, 0.5, 0); }
    static Color purple() { return rgb(0.5, 0, 0.5); }
    static Color brown() { return rgb(0.6, 0.4, 0.2); }

    Color withAlpha(double alpha) const {
        Color c = *this;
        c.a = alpha;
        return c;
    }
    bool isPattern() const { return pattern != nullptr; }
    bool isClear() const { return !pattern && a <= 0; }
};

}  // namespace gfx
