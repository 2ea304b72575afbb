/*
 * Answers litehtml's host callbacks over gfx, turning its opaque drawing handle into a
 * gfx::Context and its font handles into keys of a font table. Text is measured with a per-font
 * width cache and broken into words with CJK line-break rules. Pictures are collected by resolved
 * URL, from the image downloader, from data: URLs or from the resources folder, with downloads
 * tracked in pending_ until they arrive or are cancelled. Clip rectangles pushed by set_clip form
 * a stack that every drawing callback intersects inside its own save/restore, so clips never leak
 * between calls.
 */
#include "kit/HtmlDocumentContainer.h"

#include <glib.h>
#include <litehtml/url.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "base/Folders.h"
#include "base/Log.h"
#include "base/RunLoop.h"
#include "crypto/Base64.h"
#include "gfx/Context.h"
#include "gfx/Image.h"
#include "gfx/TextLayout.h"
#include "kit/Screen.h"

namespace kit {

namespace {

// The hdc litehtml passes back is the address of a gfx::Context given to it by the caller, so this
// cast holds only while that context is alive and is the one being drawn.
gfx::Context& contextOf(litehtml::uint_ptr hdc) {
    return *reinterpret_cast<gfx::Context*>(hdc);
}

// litehtml's alpha is 0..255 while gfx takes 0..1, so 255 maps to fully opaque and 128 to about
// 0.5.
gfx::Color colorOf(const litehtml::web_color& c) {
    return gfx::Color::rgb255(c.red, c.green, c.blue, c.alpha / 255.0);
}

gfx::Rect rectOf(const litehtml::position& p) {
    return {double(p.x), double(p.y), double(p.width), double(p.height)};
}

// Casting each byte to unsigned char keeps std::tolower defined for bytes above 127, so UTF-8
// sequences pass through unchanged and only ASCII letters change.
std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string schemeOf(const std::string& url) {
    return lowercase(litehtml::url(url).scheme());
}

// Only http and https count as remote, in any letter case, since the scheme is lowercased first.
bool isRemote(const std::string& url) {
    const std::string scheme = schemeOf(url);
    return scheme == "http" || scheme == "https";
}

// Ideographs, kana, hangul, CJK punctuation and full-width forms: a line may
// break on either side of each one (unless punctuation rules say otherwise).
bool isCjk(gunichar c) {
    // Ranges are inclusive, and the last one covers code points beyond the 16-bit plane, which
    // gunichar can hold.
    return (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3100 && c <= 0x31FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

// Marks that never begin a line ("，" "。" "）" ...).
bool isClosingMark(gunichar c) {
    // Searched by code point, so each mark must be a single char32_t; combined sequences would
    // never match.
    static const std::u32string marks =
        U"，。、；：？！）」』】》〉〕］｝〗〙〛・…—～％·ー々ゝゞ\u2019\u201D";
    return marks.find(static_cast<char32_t>(c)) != std::u32string::npos;
}

// Marks that never end a line ("（" "「" "《" ...).
bool isOpeningMark(gunichar c) {
    static const std::u32string marks = U"（「『【《〈〔［｛〖〘〚\u2018\u201C";
    return marks.find(static_cast<char32_t>(c)) != std::u32string::npos;
}

// Only these five ASCII characters count as spaces; other Unicode spaces stay inside words.
bool isSpace(gunichar c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// A picture named by a data: URL ("data:image/png;base64,...").
std::shared_ptr<const gfx::Image> decodeDataURL(const std::string& url) {
    // Without a comma there is no payload, so the URL names nothing.
    const auto comma = url.find(',');
    if (comma == std::string::npos) return nullptr;
    const std::string header = lowercase(url.substr(0, comma));
    // Only base64 payloads are decoded: the header before the comma, lowercased, must end in
    // ";base64", as in "data:image/png;base64", and any other data URL yields nullptr.
    if (header.size() < 7 || header.compare(header.size() - 7, 7, ";base64") != 0) return nullptr;
    const auto bytes = crypto::base64Decode(std::string_view(url).substr(comma + 1));
    // A payload that fails to decode, or decodes to bytes that are not a picture, gives nullptr
    // rather than an error.
    return bytes ? gfx::Image::fromBytes(*bytes) : nullptr;
}

// A file of the resources folder, or nothing for a path that leaves it.
std::shared_ptr<const gfx::Image> resourcePicture(const std::string& path) {
    std::error_code error;
    // Both paths are made canonical so that ".." and symbolic links are resolved before the
    // containment test compares them component by component.
    const auto root = std::filesystem::weakly_canonical(base::resourcesDir(), error);
    if (error) return nullptr;
    const auto file =
        std::filesystem::weakly_canonical(root / std::filesystem::path(path).relative_path(), error);
    if (error) return nullptr;
    // The file lies inside only if every component of root is a leading component of file; "../x"
    // resolves above root and fails this test. The root folder itself is refused as well.
    const auto inside = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    if (inside.first != root.end() || file == root) {
        base::log("web view: picture outside the resources refused: {}", path);
        return nullptr;
    }
    return gfx::Image::fromFile(file);
}

}  // namespace

const char* HtmlDocumentContainer::defaultStyleSheet() {
    return R"css(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset,
h1, h2, h3, h4, h5, h6, noframes, ol, p, ul, center, dir, hr, menu, pre,
header, footer, section, article, aside, nav, main, figure, figcaption { display: block; }
head, script, style, title, meta, link, base, template, noscript { display: none; }
html { background-color: white; color: black; }
body { margin: 8px; font-family: "WenQuanYi Micro Hei"; font-size: 16px; line-height: 1.5; }
p, dl, blockquote, figure { margin-top: 1em; margin-bottom: 1em; }
blockquote, figure { margin-left: 24px; margin-right: 24px; }
h1 { font-size: 2em; margin: 0.67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: 0.75em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: 0.83em 0; font-weight: bold; }
h4 { font-size: 1em; margin: 1.12em 0; font-weight: bold; }
h5 { font-size: 0.83em; margin: 1.5em 0; font-weight: bold; }
h6 { font-size: 0.75em; margin: 1.67em 0; font-weight: bold; }
b, strong, th { font-weight: bold; }
i, em, cite, var, dfn, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
small { font-size: 0.83em; }
big { font-size: 1.17em; }
sub { vertical-align: sub; font-size: 0.83em; }
sup { vertical-align: super; font-size: 0.83em; }
pre, code, kbd, samp, tt { font-family: "WenQuanYi Micro Hei"; }
pre { white-space: pre; margin: 1em 0; }
center { text-align: center; }
a { color: #0645ad; text-decoration: underline; cursor: pointer; }
hr { border: 1px inset #c0c0c0; margin: 0.5em 0; }
ul, ol, menu, dir { margin: 1em 0; padding-left: 28px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul, ol ul { list-style-type: circle; margin: 0; }
ol ol, ul ol { margin: 0; }
li { display: list-item; }
dd { margin-left: 28px; }
img { display: inline-block; max-width: 100%; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 2px 4px; }
th { text-align: center; }
caption { display: table-caption; text-align: center; }
col { display: table-column; }
colgroup { display: table-column-group; }
table[border] td, table[border] th { border: 1px solid #999; }
table[border] { border: 1px solid #999; }
)css";
}

HtmlDocumentContainer::HtmlDocumentContainer() = default;

HtmlDocumentContainer::~HtmlDocumentContainer() {
    reset();
}

// An empty reference gives the base, an empty base gives the reference unchanged, and a reference
// with its own scheme is returned as written; only the remaining relative references are resolved
// through litehtml.
std::string HtmlDocumentContainer::resolveAgainst(const std::string& base, const std::string& reference) {
    if (reference.empty()) return base;
    if (base.empty()) return reference;
    const litehtml::url ref(reference);
    if (ref.has_scheme()) return reference;
    return litehtml::resolve(litehtml::url(base), ref).string();
}

// Each outstanding download is cancelled before the table is cleared, so a late callback finds
// nothing in pending_ and pictureArrived drops it.
void HtmlDocumentContainer::stopPictures() {
    for (const auto& [url, ticket] : pending_) ImageDownloader::shared().cancel(ticket);
    pending_.clear();
}

// Pictures, clips, caption and clicked anchor are dropped, but fonts and the width cache stay,
// since litehtml still owns its font handles.
void HtmlDocumentContainer::reset() {
    stopPictures();
    pictures_.clear();
    clips_.clear();
    caption_.clear();
    clickedAnchor_.reset();
}

// Fonts and text.

litehtml::uint_ptr HtmlDocumentContainer::create_font(const litehtml::tchar_t*, int size, int weight,
                                                      litehtml::font_style italic, unsigned int decoration,
                                                      litehtml::font_metrics* fm) {
    // The face name litehtml asks for is ignored; weight 600 and above picks the bold system font,
    // lighter weights the regular one, and italic changes nothing but draw_spaces.
    FontEntry entry{weight >= 600 ? gfx::Font::boldSystem(size) : gfx::Font::system(size), decoration};
    entry.ascent = static_cast<int>(std::ceil(entry.font.ascender()));
    entry.descent = static_cast<int>(std::ceil(entry.font.descender()));
    // The x-height is estimated from the size alone rather than measured from the font; it places
    // the line-through.
    entry.xHeight = static_cast<int>(std::lround(size * 0.52));
    if (fm) {
        fm->ascent = entry.ascent;
        fm->descent = entry.descent;
        fm->height = entry.ascent + entry.descent;
        fm->x_height = entry.xHeight;
        // Spaces carry the line of underlined text.
        fm->draw_spaces = italic == litehtml::fontStyleItalic || decoration != 0;
    }
    // Handles start at 1 and only grow, so 0 is never a valid font and a deleted handle is never
    // handed out again.
    const litehtml::uint_ptr handle = nextFont_++;
    fonts_.emplace(handle, entry);
    return handle;
}

void HtmlDocumentContainer::delete_font(litehtml::uint_ptr hFont) {
    fonts_.erase(hFont);
    // Cached widths of the deleted font are dropped along with it, so the cache cannot answer for
    // a handle that no longer exists.
    std::erase_if(widths_, [hFont](const auto& item) { return item.first.first == hFont; });
}

// Null text or an unknown handle measures 0. Widths are rounded to whole pixels once and then
// served from widths_, keyed by handle and exact text.
int HtmlDocumentContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) {
    const auto font = fonts_.find(hFont);
    if (!text || font == fonts_.end()) return 0;
    // Chinese text asks for the same few characters over and over.
    auto key = std::make_pair(hFont, std::string(text));
    if (const auto known = widths_.find(key); known != widths_.end()) return known->second;
    const int width = static_cast<int>(std::lround(gfx::textWidth(key.second, font->second.font)));
    widths_.emplace(std::move(key), width);
    return width;
}

void HtmlDocumentContainer::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text,
                                      litehtml::uint_ptr hFont, litehtml::web_color color,
                                      const litehtml::position& pos) {
    const auto found = fonts_.find(hFont);
    // Empty text, null text or an unknown font draws nothing.
    if (!text || !*text || found == fonts_.end()) return;
    const FontEntry& font = found->second;
    auto& context = contextOf(hdc);
    context.save();
    applyClips(context);
    // litehtml gives the line box; the baseline is its bottom less the font's descent, and the
    // layout's top is placed one ascender above that baseline.
    const double baseline = pos.bottom() - font.descent;
    const gfx::Color ink = colorOf(color);
    context.drawText(gfx::TextLayout(text, font.font), {double(pos.x), baseline - font.font.ascender()}, ink);

    if (font.decoration != litehtml::font_decoration_none) {
        gfx::StrokeStyle line;
        // Decoration lines thicken with the font: 16 pixels gives 1, 32 gives 2, and anything
        // below 16 stays at 1.
        line.width = std::max(1.0, font.font.size() / 16);
        // The line spans the box or the measured text, whichever is wider, so a box narrower than
        // its glyphs still gets a full underline.
        const double right = pos.x + std::max(pos.width, text_width(text, hFont));
        auto rule = [&](double y) { context.strokeLine({double(pos.x), y}, {right, y}, ink, line); };
        if (font.decoration & litehtml::font_decoration_underline) rule(baseline + line.width + 0.5);
        if (font.decoration & litehtml::font_decoration_linethrough) rule(baseline - font.xHeight / 2.0);
        if (font.decoration & litehtml::font_decoration_overline) rule(pos.y + line.width / 2);
    }
    context.restore();
}

int HtmlDocumentContainer::pt_to_px(int pt) const {
    // A CSS point is 4/3 of a CSS pixel; our pixels are points of the screen.
    return static_cast<int>(std::lround(pt * 4.0 / 3.0));
}

const litehtml::tchar_t* HtmlDocumentContainer::get_default_font_name() const {
    // Built once and kept static, so the returned pointer stays valid for litehtml after this call
    // returns.
    static const std::string name(gfx::Font::systemFamily);
    return name.c_str();
}

void HtmlDocumentContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
    if (text.empty()) return;
    gchar* changed = nullptr;
    switch (tt) {
        case litehtml::text_transform_uppercase:
            // GLib allocates the transformed copy, which is freed with g_free after being copied
            // into text.
            changed = g_utf8_strup(text.c_str(), -1);
            break;
        case litehtml::text_transform_lowercase:
            changed = g_utf8_strdown(text.c_str(), -1);
            break;
        case litehtml::text_transform_capitalize: {
            // Capitalize changes only the first character of the whole string; text that begins
            // with invalid UTF-8 is left as it is.
            const gunichar first = g_utf8_get_char_validated(text.c_str(), -1);
            if (first == gunichar(-1) || first == gunichar(-2)) return;
            // UTF-8 needs at most six bytes per character here, so eight zeroed bytes always leave
            // a terminating NUL.
            gchar head[8] = {};
            g_unichar_to_utf8(g_unichar_totitle(first), head);
            text = head + text.substr(g_utf8_next_char(text.c_str()) - text.c_str());
            return;
        }
        default:
            return;
    }
    text = changed;
    g_free(changed);
}

// Splits text into the words litehtml may break between and reports each space on its own. For
// "你好，世界" the words are "你", "好，", "世", "界": the comma stays with the character before it. In
// "说（注）" the words are "说" and "（注）", since an opening mark holds on to what follows.
void HtmlDocumentContainer::split_text(const char* text,
                                       const std::function<void(const litehtml::tchar_t*)>& on_word,
                                       const std::function<void(const litehtml::tchar_t*)>& on_space) {
    if (!text) return;
    std::string word;
    bool breakAfterWord = false;  // the word so far ends where a line may break
    bool opened = false;          // the word so far ends with an opening mark
    auto flush = [&] {
        if (!word.empty()) on_word(word.c_str());
        word.clear();
        breakAfterWord = false;
        opened = false;
    };
    const char* p = text;
    while (*p) {
        // Invalid UTF-8 is stepped over one byte at a time and kept in the current word as raw
        // bytes, so no input is lost and the loop always advances.
        const gunichar c = g_utf8_get_char_validated(p, -1);
        const bool valid = c != gunichar(-1) && c != gunichar(-2);
        const char* next = valid ? g_utf8_next_char(p) : p + 1;
        const std::string bytes(p, next);
        p = next;
        if (valid && isSpace(c)) {
            flush();
            on_space(bytes.c_str());
            continue;
        }
        const bool cjk = valid && isCjk(c);
        const bool closing = valid && isClosingMark(c);
        const bool opening = valid && isOpeningMark(c);
        // Every CJK character may start a line, except marks that close a phrase
        // and characters right after a mark that opens one.
        if (!word.empty() && !closing && !opened && (cjk || breakAfterWord)) flush();
        word += bytes;
        // After a CJK character or closing mark the next character may start a line, while after
        // an opening mark it may not; Latin letters clear both flags, so "ab" stays one word.
        breakAfterWord = (cjk || closing) && !opening;
        opened = opening;
    }
    // The last word is reported when the text ends.
    flush();
}

// Pictures.

std::string HtmlDocumentContainer::pictureURL(const litehtml::tchar_t* src,
                                              const litehtml::tchar_t* baseurl) const {
    const std::string reference = src ? src : "";
    // A base address given by litehtml is itself resolved against the page's base first; without
    // one the page's base is used directly.
    const std::string base = baseurl && *baseurl ? resolve(baseurl) : baseURL_;
    return resolveAgainst(base, reference);
}

std::shared_ptr<const gfx::Image> HtmlDocumentContainer::picture(const std::string& url) const {
    const auto found = pictures_.find(url);
    return found == pictures_.end() ? nullptr : found->second;
}

// A URL already known, whether as a picture, as nullptr, or as a download in flight, is not
// requested again.
void HtmlDocumentContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool) {
    const std::string url = pictureURL(src, baseurl);
    if (url.empty() || pictures_.count(url) || pending_.count(url)) return;
    const std::string scheme = schemeOf(url);
    if (scheme == "http" || scheme == "https") {
        auto& downloader = ImageDownloader::shared();
        // A picture the downloader already holds in memory is taken at once, with no callback and
        // no onPictureArrived.
        if (auto cached = downloader.imageInMemory(url)) {
            pictures_[url] = std::move(cached);
            return;
        }
        // weak_from_this is empty unless this object is owned by a shared_ptr; then the callback
        // does nothing. The weak pointer also lets a download outlive the container without
        // touching it.
        std::weak_ptr<HtmlDocumentContainer> weakSelf = weak_from_this();
        pending_[url] = downloader.load(url, [weakSelf, url](std::shared_ptr<const gfx::Image> image) {
            if (auto self = weakSelf.lock()) self->pictureArrived(url, std::move(image));
        });
    } else if (scheme == "data") {
        pictures_[url] = decodeDataURL(url);
    } else if (scheme == "file") {
        // file: URLs are confined to the resources folder too; their path is checked by
        // resourcePicture like any other.
        pictures_[url] = resourcePicture(litehtml::url(url).path());
    } else if (scheme.empty()) {
        // A page without a base address names pictures of the program's resources.
        pictures_[url] = resourcePicture(litehtml::url(url).path());
    } else {
        base::log("web view: picture with scheme {} not loaded", scheme);
        // Storing nullptr records the refusal, so the same URL is not logged and refused again.
        pictures_[url] = nullptr;
    }
}

void HtmlDocumentContainer::pictureArrived(const std::string& url, std::shared_ptr<const gfx::Image> image) {
    // A picture no longer in pending_ was cancelled by stopPictures or reset, so it is dropped and
    // the page is not told.
    if (pending_.erase(url) == 0) return;
    pictures_[url] = std::move(image);
    if (onPictureArrived_) onPictureArrived_();
}

// A picture that has not arrived, or failed, measures 0×0, so layout done before arrival gives it
// no space until the owner lays the page out again.
void HtmlDocumentContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                                           litehtml::size& sz) {
    const auto image = picture(pictureURL(src, baseurl));
    sz.width = image ? static_cast<int>(std::lround(image->size().width)) : 0;
    sz.height = image ? static_cast<int>(std::lround(image->size().height)) : 0;
}

void HtmlDocumentContainer::drawPicture(gfx::Context& context, const gfx::Image& image,
                                        const litehtml::background_paint& bg) const {
    // A size set by background-size wins; otherwise the picture's own size is used, and a zero
    // size draws nothing.
    double width = bg.image_size.width > 0 ? bg.image_size.width : image.size().width;
    double height = bg.image_size.height > 0 ? bg.image_size.height : image.size().height;
    if (width <= 0 || height <= 0) return;
    const gfx::Rect area = rectOf(bg.clip_box);
    double startX = bg.position_x, startY = bg.position_y;
    double endX = startX + width, endY = startY + height;
    const bool repeatX =
        bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_x;
    const bool repeatY =
        bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_y;
    if (repeatX) {
        // The first tile is moved back by whole tiles until it reaches the clip's left edge. With
        // position 30, left edge 0 and width 20: ceil(30/20)=2, so the start is 30−40=−10 and
        // tiles fall at −10, 10, 30 and so on to the right edge. A start left of the edge moves
        // forward the same way.
        startX -= std::ceil((startX - area.minX()) / width) * width;
        endX = area.maxX();
    }
    if (repeatY) {
        startY -= std::ceil((startY - area.minY()) / height) * height;
        endY = area.maxY();
    }
    // Without repeat each axis draws a single tile, since end is start plus one tile.
    for (double y = startY; y < endY; y += height) {
        for (double x = startX; x < endX; x += width) context.drawPicture(image, {x, y, width, height});
    }
}

void HtmlDocumentContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) {
    auto& context = contextOf(hdc);
    context.save();
    applyClips(context);
    const gfx::Rect box = rectOf(bg.clip_box);
    // One radius, the top-left horizontal one, rounds the whole clip.
    const double radius = bg.border_radius.top_left_x;
    if (radius > 0)
        context.clipToRoundedRect(box, radius);
    else
        context.clipToRect(box);
    // Fully transparent colour is skipped; the picture, if any, is drawn over the colour.
    if (bg.color.alpha > 0) context.fillRect(box, colorOf(bg.color));
    if (!bg.image.empty()) {
        if (const auto image = picture(pictureURL(bg.image.c_str(), bg.baseurl.c_str())))
            drawPicture(context, *image, bg);
    }
    context.restore();
}

void HtmlDocumentContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                                         const litehtml::position& draw_pos, bool) {
    auto& context = contextOf(hdc);
    context.save();
    applyClips(context);
    const gfx::Rect box = rectOf(draw_pos);
    // Hidden, none and zero-width borders draw nothing. Dotted borders dash in squares of the
    // border width; dashed ones draw three widths and leave two.
    auto side = [&](const litehtml::border& border, gfx::Point from, gfx::Point to, gfx::Point inward) {
        if (border.width <= 0 || border.style == litehtml::border_style_none ||
            border.style == litehtml::border_style_hidden)
            return;
        gfx::StrokeStyle style;
        style.width = border.width;
        if (border.style == litehtml::border_style_dotted)
            style.dash = {double(border.width), double(border.width)};
        if (border.style == litehtml::border_style_dashed)
            style.dash = {3.0 * border.width, 2.0 * border.width};
        // Strokes run along the middle of the border's band.
        const double half = border.width / 2.0;
        // Shifting half the width toward the inside keeps the whole stroke within the box; a
        // 4-pixel top border is stroked 2 pixels below the box's top edge.
        const gfx::Point shift{inward.x * half, inward.y * half};
        context.strokeLine({from.x + shift.x, from.y + shift.y}, {to.x + shift.x, to.y + shift.y},
                           colorOf(border.color), style);
    };
    side(borders.top, {box.minX(), box.minY()}, {box.maxX(), box.minY()}, {0, 1});
    side(borders.bottom, {box.minX(), box.maxY()}, {box.maxX(), box.maxY()}, {0, -1});
    side(borders.left, {box.minX(), box.minY()}, {box.minX(), box.maxY()}, {1, 0});
    side(borders.right, {box.maxX(), box.minY()}, {box.maxX(), box.maxY()}, {-1, 0});
    context.restore();
}

void HtmlDocumentContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) {
    auto& context = contextOf(hdc);
    context.save();
    applyClips(context);
    const gfx::Rect box = rectOf(marker.pos);
    const gfx::Color ink = colorOf(marker.color);
    // A marker picture that has not arrived yet falls back to the drawn marker of its type.
    const auto image =
        marker.image.empty() ? nullptr : picture(pictureURL(marker.image.c_str(), marker.baseurl));
    if (image) {
        // The picture is drawn at its own size from the box's top-left corner, not scaled to the
        // box.
        context.drawPicture(*image, {box.minX(), box.minY(), image->size().width, image->size().height});
    } else {
        switch (marker.marker_type) {
            case litehtml::list_style_type_none:
                break;
            case litehtml::list_style_type_circle: {
                gfx::StrokeStyle thin;
                thin.width = 1;
                // Inset by half a pixel so the one-pixel outline falls inside the box.
                context.strokeEllipse(box.inset(0.5, 0.5), ink, thin);
                break;
            }
            case litehtml::list_style_type_square:
                context.fillRect(box, ink);
                break;
            case litehtml::list_style_type_disc:
            // Any other type, such as decimal, draws a disc here.
            default:
                context.fillEllipse(box, ink);
                break;
        }
    }
    context.restore();
}

// Clipping.

void HtmlDocumentContainer::set_clip(const litehtml::position& pos,
                                     const litehtml::border_radiuses& bdr_radius, bool valid_x,
                                     bool valid_y) {
    gfx::Rect rect = rectOf(pos);
    // An axis that must not clip keeps the whole page's extent.
    constexpr double far = 1e7;
    // An axis litehtml marks as invalid is widened to 2×10⁷ pixels centred on 0, so that axis does
    // not clip in practice. When both are invalid the second step keeps the widened x from the
    // first.
    if (!valid_x) rect = {-far, rect.origin.y, 2 * far, rect.size.height};
    if (!valid_y) rect = {rect.origin.x, -far, rect.size.width, 2 * far};
    // Like the backgrounds, a clip keeps only the top-left horizontal radius.
    clips_.push_back({rect, double(bdr_radius.top_left_x)});
}

void HtmlDocumentContainer::del_clip() {
    // A del_clip without a matching set_clip is ignored rather than underflowing the stack.
    if (!clips_.empty()) clips_.pop_back();
}

void HtmlDocumentContainer::applyClips(gfx::Context& context) const {
    // Clips are intersected in push order, so drawing is limited to where every active clip
    // overlaps; callers wrap this in save/restore.
    for (const auto& clip : clips_) {
        if (clip.radius > 0)
            context.clipToRoundedRect(clip.rect, clip.radius);
        else
            context.clipToRect(clip.rect);
    }
}

// The page and its surroundings.

void HtmlDocumentContainer::set_caption(const litehtml::tchar_t* caption) {
    // A null caption clears it.
    caption_ = caption ? caption : "";
}

void HtmlDocumentContainer::set_base_url(const litehtml::tchar_t* base_url) {
    // An empty base is ignored; a relative one is resolved against the current base, so <base
    // href="sub/"> builds on the page's address.
    if (base_url && *base_url) baseURL_ = resolve(base_url);
}

void HtmlDocumentContainer::link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) {
    // Style sheets come through import_css; other links (icons, feeds) show nothing.
}

void HtmlDocumentContainer::on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) {
    // Only recorded here; the owner reads it with takeClickedAnchor after litehtml's event
    // handling has returned.
    clickedAnchor_ = url ? url : "";
}

void HtmlDocumentContainer::set_cursor(const litehtml::tchar_t* cursor) {
    cursor_ = cursor ? cursor : "";
}

void HtmlDocumentContainer::import_css(litehtml::tstring& text, const litehtml::tstring& url,
                                       litehtml::tstring& baseurl) {
    // The sheet's URL resolves against litehtml's base when given, otherwise against the page's.
    const std::string resolved = resolveAgainst(baseurl.empty() ? baseURL_ : resolve(baseurl), url);
    text.clear();
    // The text is cleared first, so a non-remote sheet or a source that has none imports as empty.
    if (!isRemote(resolved)) return;  // style sheets come only from the network
    if (styleSheetSource_) {
        if (auto sheet = styleSheetSource_(resolved)) text = std::move(*sheet);
    }
    // litehtml's base becomes the sheet's own address, so url() and @import inside it resolve
    // relative to the sheet.
    baseurl = resolved;
}

void HtmlDocumentContainer::get_client_rect(litehtml::position& client) const {
    // The client area is the viewport from the origin, truncated to whole pixels.
    client = litehtml::position(0, 0, static_cast<int>(viewport_.width), static_cast<int>(viewport_.height));
}

std::shared_ptr<litehtml::element> HtmlDocumentContainer::create_element(
    const litehtml::tchar_t*, const litehtml::string_map&, const std::shared_ptr<litehtml::document>&) {
    return nullptr;  // litehtml's own elements serve every tag
}

void HtmlDocumentContainer::get_media_features(litehtml::media_features& media) const {
    // Width and height follow the viewport, while the device sizes come from the main screen's
    // bounds.
    const gfx::Rect screen = Screen::main().bounds();
    media.type = litehtml::media_type_screen;
    media.width = static_cast<int>(viewport_.width);
    media.height = static_cast<int>(viewport_.height);
    media.device_width = static_cast<int>(screen.width());
    media.device_height = static_cast<int>(screen.height());
    media.color = 8;
    media.color_index = 0;
    media.monochrome = 0;
    // A scale of 2 reports 192 dots per inch.
    media.resolution = static_cast<int>(96 * Screen::main().scale());
}

void HtmlDocumentContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
    // Language and culture are fixed, whatever the page declares.
    language = "zh";
    culture = "zh-CN";
}

}  // namespace kit
