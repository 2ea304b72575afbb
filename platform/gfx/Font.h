#pragma once
// A font of the one system family, regular or bold, sized in points: a
// 16-point font is 16 points tall at scale 1. Every machine measures with
// the same installed CJK family, so layouts agree everywhere.

#include <string_view>

namespace gfx {

class Font {
  public:
    static constexpr std::string_view systemFamily = "WenQuanYi Micro Hei";

    static Font system(double size) { return Font(size, false); }
    static Font boldSystem(double size) { return Font(size, true); }

    double size() const { return size_; }
    bool isBold() const { return bold_; }
    Font withSize(double size) const { return Font(size, bold_); }

    // Height of one laid-out line, and the parts above and below the baseline.
    double lineHeight() const;
    double ascender() const;
    double descender() const;

    friend bool operator==(const Font&, const Font&) = default;

  private:
    Font(double size, bool bold) : size_(size > 0 ? size : 0), bold_(bold) {}

    double size_;
    bool bold_;
};

// Height of one line in `font`.
inline double lineHeight(const Font& font) {
    return font.lineHeight();
}

}  // namespace gfx
