#pragma once
// Laid-out text: what a label keeps between frames. The Pango layout is
// built on first use and rebuilt only after the text, font, constraints,
// line-break mode, alignment or line limit changed; measuring a kept layout
// again costs nothing. Main thread only.

#include <string>
#include <vector>

#include "gfx/Font.h"
#include "gfx/Geometry.h"

typedef struct _PangoLayout PangoLayout;

namespace gfx {

enum class LineBreakMode {
    wordWrap,          // break between words; a word longer than the line breaks between characters
    charWrap,          // break between any two characters
    clip,              // wrap like wordWrap; a single line is cut at the edge instead
    headTruncation,    // wrap; the last line that fits starts with "…"
    tailTruncation,    // wrap; the last line that fits ends with "…"
    middleTruncation,  // wrap; the last line that fits has "…" in its middle
};

enum class TextAlignment { left, center, right };

class TextLayout {
  public:
    TextLayout() = default;
    TextLayout(std::string text, Font font);
    TextLayout(const TextLayout& other);
    TextLayout& operator=(const TextLayout& other);
    TextLayout(TextLayout&& other) noexcept;
    TextLayout& operator=(TextLayout&& other) noexcept;
    ~TextLayout();

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    // 0 leaves the direction unconstrained.
    double width() const { return width_; }
    void setWidth(double width);
    double height() const { return height_; }
    void setHeight(double height);
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode mode);
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment alignment);
    // 0 shows as many lines as the height allows.
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);
    // Phrases that are never broken across lines where they fit on one
    // (a label with its value, as "热线：" with its number); a phrase wider
    // than the width still wraps.
    const std::vector<std::string>& keptTogether() const { return keptTogether_; }
    void setKeptTogether(std::vector<std::string> phrases);

    // Size of the lines shown, each side rounded up to whole points; 0 × 0 for no text.
    Size size() const;
    Size exactSize() const;
    int lineCount() const;
    // The text of each line shown, as it was broken.
    std::vector<std::string> lineTexts() const;
    // How many times the layout was (re)built: lets callers and benchmarks see the cache work.
    int buildCount() const { return buildCount_; }

    // For the drawing context: the built layout and how many of its lines show.
    PangoLayout* pangoLayout() const;
    // A single clipped line is laid out unwrapped and cut at the width when drawn.
    bool clipsToWidth() const;

  private:
    void invalidate() { dirty_ = true; }
    void build() const;
    void keepPhrasesTogether(const char* text) const;

    std::string text_;
    Font font_ = Font::system(17);
    double width_ = 0;
    double height_ = 0;
    LineBreakMode lineBreakMode_ = LineBreakMode::wordWrap;
    TextAlignment alignment_ = TextAlignment::left;
    int numberOfLines_ = 0;
    std::vector<std::string> keptTogether_;

    mutable PangoLayout* layout_ = nullptr;
    mutable bool dirty_ = true;
    mutable Size exactSize_;
    mutable int lineCount_ = 0;
    mutable int maxLines_ = 0;
    mutable int buildCount_ = 0;
};

// Size of `text` in `font` within `constraint` (0 = unconstrained), rounded up to whole points.
Size measureText(const std::string& text, const Font& font, Size constraint,
                 LineBreakMode mode = LineBreakMode::wordWrap);
// Width of `text` on one line, unwrapped.
double textWidth(const std::string& text, const Font& font);

}  // namespace gfx
