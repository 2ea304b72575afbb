#pragma once
// What litehtml asks of its host, answered over gfx: fonts of the one system
// family, text measured and drawn through Pango, colours, borders,
// backgrounds, list markers, pictures and clipping. Private to the web view
// (only WebView.cpp includes it), so litehtml stays out of kit's headers.
//
// Pictures come through the image downloader (http and https), from data:
// URLs, or from the program's resources folder; nothing else on disk is read.
// Each arrival is reported through onPictureArrived, once per picture, so the
// owner can lay the page out again. Main thread only.

#include <litehtml/litehtml.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gfx/Font.h"
#include "gfx/Geometry.h"
#include "kit/ImageDownloader.h"

namespace gfx {
class Context;
class Image;
}  // namespace gfx

namespace kit {

class HtmlDocumentContainer final : public litehtml::document_container,
                                    public std::enable_shared_from_this<HtmlDocumentContainer> {
  public:
    // The style sheet every page starts from: block layout, margins, lists and
    // tables as readers expect, pictures never wider than their box.
    static const char* defaultStyleSheet();
    static constexpr int defaultFontSize = 16;

    HtmlDocumentContainer();
    ~HtmlDocumentContainer();

    // The visible area in document pixels (1 pixel = 1 point); media queries see its width.
    void setViewport(gfx::Size size) { viewport_ = size; }
    gfx::Size viewport() const { return viewport_; }
    // Relative addresses of the page resolve against this (the page's own <base> may change it).
    void setBaseURL(std::string url) { baseURL_ = std::move(url); }
    const std::string& baseURL() const { return baseURL_; }
    std::string resolve(const std::string& reference) const { return resolveAgainst(baseURL_, reference); }
    static std::string resolveAgainst(const std::string& base, const std::string& reference);

    // The text of a style sheet that <link> or @import names, or nothing when it is not at hand.
    void setStyleSheetSource(std::function<std::optional<std::string>(const std::string& url)> source) {
        styleSheetSource_ = std::move(source);
    }
    void setOnPictureArrived(std::function<void()> handler) { onPictureArrived_ = std::move(handler); }

    // Stops waiting for pictures and forgets them (a new page comes).
    void reset();
    // Stops waiting for pictures; those at hand stay.
    void stopPictures();
    int pendingPictureCount() const { return static_cast<int>(pending_.size()); }
    const std::string& caption() const { return caption_; }
    const std::string& cursor() const { return cursor_; }
    // The href of the anchor clicked since the last call, taken (litehtml reports it
    // from inside its own event handling, where the page must not be replaced).
    std::optional<std::string> takeClickedAnchor() { return std::exchange(clickedAnchor_, std::nullopt); }

    // litehtml::document_container
    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr hFont) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override { return defaultFontSize; }
    const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                    bool redraw_on_ready) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                        litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                      const litehtml::position& draw_pos, bool root) override;
    void set_caption(const litehtml::tchar_t* caption) override;
    void set_base_url(const litehtml::tchar_t* base_url) override;
    void link(const std::shared_ptr<litehtml::document>& doc, const litehtml::element::ptr& el) override;
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
    void set_cursor(const litehtml::tchar_t* cursor) override;
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url,
                    litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool valid_x,
                  bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(
        const litehtml::tchar_t* tag_name, const litehtml::string_map& attributes,
        const std::shared_ptr<litehtml::document>& doc) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;
    void split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& on_word,
                    const std::function<void(const litehtml::tchar_t*)>& on_space) override;

  private:
    struct FontEntry {
        gfx::Font font;
        unsigned decoration = 0;
        int ascent = 0;
        int descent = 0;
        int xHeight = 0;
    };
    struct Clip {
        gfx::Rect rect;
        double radius = 0;
    };

    std::string pictureURL(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl) const;
    std::shared_ptr<const gfx::Image> picture(const std::string& url) const;
    void pictureArrived(const std::string& url, std::shared_ptr<const gfx::Image> image);
    void applyClips(gfx::Context& context) const;
    void drawPicture(gfx::Context& context, const gfx::Image& image,
                     const litehtml::background_paint& bg) const;

    gfx::Size viewport_;
    std::string baseURL_;
    std::string caption_;
    std::string cursor_;
    std::optional<std::string> clickedAnchor_;
    std::function<std::optional<std::string>(const std::string&)> styleSheetSource_;
    std::function<void()> onPictureArrived_;

    std::map<litehtml::uint_ptr, FontEntry> fonts_;
    litehtml::uint_ptr nextFont_ = 1;
    std::map<std::pair<litehtml::uint_ptr, std::string>, int> widths_;

    // By resolved URL; a picture that could not be had is kept as nullptr (asked once).
    std::map<std::string, std::shared_ptr<const gfx::Image>> pictures_;
    std::map<std::string, ImageDownloader::Ticket> pending_;
    std::vector<Clip> clips_;
};

}  // namespace kit
