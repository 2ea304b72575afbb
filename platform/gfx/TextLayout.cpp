/*
 * Holds the text settings and lazily turns them into a PangoLayout made from the shared text
 * context. Each setter marks the object dirty only when its value really changes. Each query calls
 * build(), which applies the text, the kept-together phrases, the font, the width, wrapping,
 * alignment, ellipsizing and height, and then measures up to maxLines lines. The results go into
 * the mutable cache fields. Copies start without a layout and build their own; moves hand the
 * layout over. measureText and textWidth build a throwaway layout on each call.
 */
#include "gfx/TextLayout.h"

#include <glib.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>
#include <utility>

#include "gfx/TextSystem.h"

namespace gfx {

namespace {

// A hair below a whole point still counts as fitting: float noise must not drop a line.
constexpr double kFitSlack = 1e-6;
// Callers say "no limit" with huge numbers too (the largest float); Pango counts in ints.
constexpr double kUnbounded = 1e6;

// Only the three truncation modes ellipsize; wordWrap, charWrap and clip get none.
PangoEllipsizeMode ellipsizeMode(LineBreakMode mode) {
    switch (mode) {
        case LineBreakMode::headTruncation:
            return PANGO_ELLIPSIZE_START;
        case LineBreakMode::tailTruncation:
            return PANGO_ELLIPSIZE_END;
        case LineBreakMode::middleTruncation:
            return PANGO_ELLIPSIZE_MIDDLE;
        default:
            return PANGO_ELLIPSIZE_NONE;
    }
}

PangoAlignment pangoAlignment(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::center:
            return PANGO_ALIGN_CENTER;
        case TextAlignment::right:
            return PANGO_ALIGN_RIGHT;
        default:
            return PANGO_ALIGN_LEFT;
    }
}

}  // namespace

TextLayout::TextLayout(std::string text, Font font) : text_(std::move(text)), font_(font) {}

// layout_ and the measured fields are not copied: the copy starts null and dirty, builds its own
// Pango layout on first query, and counts builds from 0.
TextLayout::TextLayout(const TextLayout& other)
    : text_(other.text_),
      font_(other.font_),
      width_(other.width_),
      height_(other.height_),
      lineBreakMode_(other.lineBreakMode_),
      alignment_(other.alignment_),
      numberOfLines_(other.numberOfLines_),
      keptTogether_(other.keptTogether_) {}

// Builds a full copy first, then move-assigns it. The move releases this object's old layout and
// takes the copy's null one, so the copy's destructor frees nothing.
TextLayout& TextLayout::operator=(const TextLayout& other) {
    if (this != &other) {
        TextLayout copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// Takes other's Pango reference and leaves other null and dirty, so other rebuilds if it is used
// again and its destructor unrefs nothing.
TextLayout::TextLayout(TextLayout&& other) noexcept
    : text_(std::move(other.text_)),
      font_(other.font_),
      width_(other.width_),
      height_(other.height_),
      lineBreakMode_(other.lineBreakMode_),
      alignment_(other.alignment_),
      numberOfLines_(other.numberOfLines_),
      keptTogether_(std::move(other.keptTogether_)),
      layout_(std::exchange(other.layout_, nullptr)),
      dirty_(std::exchange(other.dirty_, true)),
      exactSize_(other.exactSize_),
      lineCount_(other.lineCount_),
      maxLines_(other.maxLines_),
      buildCount_(other.buildCount_) {}

TextLayout& TextLayout::operator=(TextLayout&& other) noexcept {
    if (this != &other) {
        // Drops this object's own reference before taking over other's.
        if (layout_) g_object_unref(layout_);
        text_ = std::move(other.text_);
        font_ = other.font_;
        width_ = other.width_;
        height_ = other.height_;
        lineBreakMode_ = other.lineBreakMode_;
        alignment_ = other.alignment_;
        numberOfLines_ = other.numberOfLines_;
        keptTogether_ = std::move(other.keptTogether_);
        layout_ = std::exchange(other.layout_, nullptr);
        dirty_ = std::exchange(other.dirty_, true);
        exactSize_ = other.exactSize_;
        lineCount_ = other.lineCount_;
        maxLines_ = other.maxLines_;
        buildCount_ = other.buildCount_;
    }
    return *this;
}

TextLayout::~TextLayout() {
    if (layout_) g_object_unref(layout_);
}

// Setters return early on an unchanged value, so setting the same text each frame never forces a
// rebuild.
void TextLayout::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    invalidate();
}

void TextLayout::setFont(const Font& font) {
    if (font == font_) return;
    font_ = font;
    invalidate();
}

void TextLayout::setWidth(double width) {
    // Negative widths become 0, which means unconstrained.
    width = std::max(0.0, width);
    if (width == width_) return;
    width_ = width;
    invalidate();
}

void TextLayout::setHeight(double height) {
    height = std::max(0.0, height);
    if (height == height_) return;
    height_ = height;
    invalidate();
}

void TextLayout::setLineBreakMode(LineBreakMode mode) {
    if (mode == lineBreakMode_) return;
    lineBreakMode_ = mode;
    invalidate();
}

void TextLayout::setAlignment(TextAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    invalidate();
}

void TextLayout::setNumberOfLines(int lines) {
    // A negative limit becomes 0, which means no line limit beyond the height.
    lines = std::max(0, lines);
    if (lines == numberOfLines_) return;
    numberOfLines_ = lines;
    invalidate();
}

void TextLayout::setKeptTogether(std::vector<std::string> phrases) {
    if (phrases == keptTogether_) return;
    keptTogether_ = std::move(phrases);
    invalidate();
}

Size TextLayout::exactSize() const {
    build();
    return exactSize_;
}

Size TextLayout::size() const {
    // Ceiling after the slack: 20.3 becomes 21, while 19.9999999 becomes 20.
    const Size exact = exactSize();
    // Ceil after dropping float noise, so 20.0000000001 stays 20.
    return {std::max(0.0, std::ceil(exact.width - kFitSlack)),
            std::max(0.0, std::ceil(exact.height - kFitSlack))};
}

int TextLayout::lineCount() const {
    build();
    return lineCount_;
}

std::vector<std::string> TextLayout::lineTexts() const {
    build();
    std::vector<std::string> lines;
    if (lineCount_ == 0) return lines;
    // Reads Pango's own text, because line start_index values are byte offsets into the repaired
    // UTF-8. These can differ from text_ when repairs change its length.
    const char* text = pango_layout_get_text(layout_);
    for (int i = 0; i < lineCount_; ++i) {
        PangoLayoutLine* line = pango_layout_get_line_readonly(layout_, i);
        // Stops early if Pango holds fewer lines than were counted.
        if (!line) break;
        lines.emplace_back(text + line->start_index, static_cast<size_t>(line->length));
    }
    return lines;
}

PangoLayout* TextLayout::pangoLayout() const {
    build();
    return layout_;
}

bool TextLayout::clipsToWidth() const {
    build();
    // build() runs first, so maxLines_ reflects the current height and line limit. This mirrors
    // build()'s singleClippedLine test.
    return lineBreakMode_ == LineBreakMode::clip && maxLines_ == 1 && width_ > 0;
}

void TextLayout::keepPhrasesTogether(const char* text) const {
    // Phrases only matter when a real width can wrap. Otherwise the attribute list stays null.
    const bool wraps = width_ > 0 && width_ < kUnbounded;
    PangoAttrList* attributes = nullptr;
    if (wraps) {
        const std::string_view whole(text);
        for (const auto& phrase : keptTogether_) {
            // A phrase wider than a line must still break somewhere.
            if (phrase.empty() || textWidth(phrase, font_) > width_) continue;
            // Finds every non-overlapping occurrence, resuming after each match: "ab" in "ababab"
            // is found at 0, 2 and 4.
            for (size_t at = whole.find(phrase); at != std::string_view::npos;
                 at = whole.find(phrase, at + phrase.size())) {
                // The list is made only on the first match, so a text with no phrases sets no
                // list.
                if (!attributes) attributes = pango_attr_list_new();
                PangoAttribute* noBreaks = pango_attr_allow_breaks_new(FALSE);
                noBreaks->start_index = static_cast<guint>(at);
                noBreaks->end_index = static_cast<guint>(at + phrase.size());
                pango_attr_list_insert(attributes, noBreaks);
            }
        }
    }
    // Passing null also clears attributes left by an earlier build.
    pango_layout_set_attributes(layout_, attributes);
    if (attributes) pango_attr_list_unref(attributes);
}

void TextLayout::build() const {
    if (!dirty_) return;
    dirty_ = false;
    ++buildCount_;
    // The Pango layout is made once and reused by later rebuilds.
    if (!layout_) layout_ = pango_layout_new(text_system::context());

    // Text from outside may be broken UTF-8: show what can be shown.
    gchar* valid = g_utf8_make_valid(text_.data(), static_cast<gssize>(text_.size()));
    pango_layout_set_text(layout_, valid, -1);
    keepPhrasesTogether(valid);
    g_free(valid);

    PangoFontDescription* description = text_system::describe(font_);
    pango_layout_set_font_description(layout_, description);
    pango_font_description_free(description);

    // Lines allowed by the line limit and the height.
    const double lineHeight = font_.lineHeight();
    // Example: height 50 with lineHeight 20.5 gives floor(2.44) = 2 lines, and numberOfLines 3 is
    // cut to 2. Height 10 with lineHeight 20 still allows 1.
    int maxLines = numberOfLines_ > 0 ? numberOfLines_ : INT_MAX;
    if (height_ > 0 && height_ < kUnbounded && lineHeight > 0)
        maxLines =
            std::min(maxLines, std::max(1, static_cast<int>(std::floor(height_ / lineHeight + kFitSlack))));
    maxLines_ = maxLines;

    // A single clipped line is laid out unwrapped (width -1), and its measured width is cut to
    // width_ below.
    const bool singleClippedLine = lineBreakMode_ == LineBreakMode::clip && maxLines == 1;
    const bool wraps = width_ > 0 && width_ < kUnbounded && !singleClippedLine;
    // Converted to Pango units: a width of 100 becomes 102400.
    pango_layout_set_width(layout_, wraps ? static_cast<int>(std::lround(width_ * PANGO_SCALE)) : -1);
    // charWrap breaks anywhere; every other mode breaks at words and falls back to characters for
    // an over-long word.
    pango_layout_set_wrap(layout_,
                          lineBreakMode_ == LineBreakMode::charWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout_, pangoAlignment(alignment_));

    // Ellipsizing needs a wrapping width, so an unconstrained or single clipped line never gets
    // "…".
    const PangoEllipsizeMode ellipsize = wraps ? ellipsizeMode(lineBreakMode_) : PANGO_ELLIPSIZE_NONE;
    pango_layout_set_ellipsize(layout_, ellipsize);
    if (ellipsize != PANGO_ELLIPSIZE_NONE) {
        // A positive height makes Pango wrap freely and ellipsize only the last line that
        // fits; half a line of room past the limit keeps the next line out.
        const double limit =
            maxLines == INT_MAX ? INT_MAX / 4.0 : (maxLines + 0.5) * lineHeight * PANGO_SCALE;
        pango_layout_set_height(layout_, static_cast<int>(std::min(limit, INT_MAX / 4.0)));
    } else {
        // Without ellipsizing, the height is left unlimited. Lines past maxLines are dropped from
        // the measurement below instead.
        pango_layout_set_height(layout_, -1);
    }

    // Empty text measures 0 × 0 with no lines, but the layout is still fully configured for
    // pangoLayout().
    if (text_.empty()) {
        exactSize_ = {};
        lineCount_ = 0;
        return;
    }

    // Pango may hold more lines than the limit allows when it does not ellipsize. Only the first
    // maxLines are counted.
    const int lines = std::min(pango_layout_get_line_count(layout_), maxLines);
    double width = 0, bottom = 0;
    PangoLayoutIter* iter = pango_layout_get_iter(layout_);
    for (int i = 0; i < lines; ++i) {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        // Width is the widest logical line counted. Height is the bottom of the last line counted,
        // so it includes any offset above the first line.
        width = std::max(width, logical.width / double(PANGO_SCALE));
        bottom = (logical.y + logical.height) / double(PANGO_SCALE);
        if (!pango_layout_iter_next_line(iter)) break;
    }
    pango_layout_iter_free(iter);

    // A clipped line reports at most the width it is cut to.
    if (singleClippedLine && width_ > 0) width = std::min(width, width_);  // cut at the edge
    exactSize_ = {width, bottom};
    lineCount_ = lines;
}

// Each call builds a fresh Pango layout. A constraint of 0 or less leaves that direction
// unconstrained.
Size measureText(const std::string& text, const Font& font, Size constraint, LineBreakMode mode) {
    TextLayout layout(text, font);
    layout.setWidth(constraint.width);
    layout.setHeight(constraint.height);
    layout.setLineBreakMode(mode);
    return layout.size();
}

// With no width set, the layout never wraps, so this is the width of the unbroken text.
double textWidth(const std::string& text, const Font& font) {
    return TextLayout(text, font).exactSize().width;
}

}  // namespace gfx
