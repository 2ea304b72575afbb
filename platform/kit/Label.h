#pragma once
// A label: text in one font and colour, aligned, wrapped or truncated to its
// bounds and centred vertically. It keeps its laid-out text between frames
// and lays it out again only when the text, font, width or line-break mode
// changed.

#include <optional>
#include <string>
#include <vector>

#include "gfx/TextLayout.h"
#include "kit/View.h"

namespace kit {

class Label : public View {
  public:
    explicit Label(const gfx::Rect& frame = {});

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const gfx::Font& font() const { return font_; }
    void setFont(const gfx::Font& font);
    const gfx::Color& textColor() const { return textColor_; }
    void setTextColor(const gfx::Color& color);
    const std::optional<gfx::Color>& highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(std::optional<gfx::Color> color);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    gfx::TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(gfx::TextAlignment alignment);
    // 0 means as many lines as fit.
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);
    gfx::LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(gfx::LineBreakMode mode);
    const std::optional<gfx::Color>& shadowColor() const { return textShadowColor_; }
    void setShadowColor(std::optional<gfx::Color> color);
    gfx::Size shadowOffset() const { return textShadowOffset_; }
    void setShadowOffset(gfx::Size offset);
    // One-line labels shrink their font (down to the minimum) to fit the width.
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    double minimumFontSize() const { return minimumFontSize_; }
    void setMinimumFontSize(double size);
    // Phrases kept on one line where they fit (gfx::TextLayout::setKeptTogether).
    const std::vector<std::string>& keptTogether() const { return keptTogether_; }
    void setKeptTogether(std::vector<std::string> phrases);

    // The font the text is drawn in (smaller than font() when shrunk).
    gfx::Font effectiveFont() const;
    // The rectangle the text takes within `bounds`.
    gfx::Rect textRectForBounds(const gfx::Rect& bounds) const;
    // The kept layout, for subclasses that draw over the text.
    const gfx::TextLayout& layout() const;

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void draw(gfx::Context& context) override;
    std::string displayedText() const override { return text_; }

  protected:
    // Draws the text into `rect` (subclasses may move it, as a top-aligned label does).
    virtual void drawTextInRect(gfx::Context& context, const gfx::Rect& rect);

  private:
    void configureLayout(const gfx::Rect& bounds) const;
    gfx::Color currentColor() const;

    std::string text_;
    gfx::Font font_ = gfx::Font::system(17);
    gfx::Color textColor_ = gfx::Color::black();
    std::optional<gfx::Color> highlightedTextColor_;
    bool highlighted_ = false;
    bool enabled_ = true;
    gfx::TextAlignment alignment_ = gfx::TextAlignment::left;
    int numberOfLines_ = 1;
    gfx::LineBreakMode lineBreakMode_ = gfx::LineBreakMode::tailTruncation;
    std::optional<gfx::Color> textShadowColor_;
    gfx::Size textShadowOffset_{0, -1};
    bool adjustsFontSize_ = false;
    double minimumFontSize_ = 0;
    std::vector<std::string> keptTogether_;
    mutable gfx::TextLayout layout_;
};

}  // namespace kit
