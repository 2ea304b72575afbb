#pragma once
// A scroll view that shows an HTML page: text, pictures, lists, tables,
// backgrounds and links, laid out to the view's width (litehtml, hidden
// behind this class). The page's height is the content size; a new width
// lays the page out again, and so does every picture that arrives.
//
// Loading: loadHTMLString shows the given text (relative addresses resolve
// against the base URL); loadRequest fetches an http or https page first.
// The delegate may refuse a load; it hears did-start at once, then
// did-finish on a later turn once the page and its pictures and style
// sheets are in (pictures that cannot be had count as in), or did-fail when
// the page could not be fetched. A load that another replaces ends without
// a word. Tapping a link asks the delegate (link clicked) and follows http
// and https links; links to other schemes are only reported, and
// javascript: and file: links are neither reported nor followed.
//
// There is no script engine: scripts in a page do not run.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kit/ScrollView.h"

namespace kit {

class WebView;
class TapGestureRecognizer;

enum class WebViewNavigationType { LinkClicked, Other };

class WebViewDelegate {
  public:
    virtual ~WebViewDelegate() = default;
    // False keeps the page that shows. `url` is absolute where the page had a base.
    virtual bool shouldStartLoadWithRequest(WebView& webView, const std::string& url,
                                            WebViewNavigationType navigationType) {
        return true;
    }
    virtual void webViewDidStartLoad(WebView& webView) {}
    virtual void webViewDidFinishLoad(WebView& webView) {}
    // `error` is the text to show ("未能连接到服务器。" and the like).
    virtual void didFailLoadWithError(WebView& webView, const std::string& error) {}
};

class WebView : public ScrollView {
  public:
    explicit WebView(const gfx::Rect& frame = {});
    ~WebView() override;

    // An empty base URL leaves relative addresses naming files of the
    // program's resources (pictures only).
    void loadHTMLString(const std::string& html, const std::string& baseURL = {});
    void loadRequest(const std::string& url);
    // Stops fetching the page, its pictures and style sheets; what arrived stays shown.
    void stopLoading();
    bool isLoading() const { return loading_; }
    // The address of the page shown (its base URL; "about:blank" when it has none).
    std::string url() const;
    // The page's <title>.
    std::string title() const;

    // On, a page wider than the view is shrunk to its width; off, it scrolls sideways.
    bool scalesPageToFit() const { return scalesPageToFit_; }
    void setScalesPageToFit(bool scales);
    // The shrink factor in use (1 unless scalesPageToFit shrank a wide page).
    double pageScale() const { return pageScale_; }

    // No script engine runs here: always empty.
    std::string stringByEvaluatingJavaScriptFromString(std::string_view script);

    // The scroll view that the page moves in (this view itself): its own delegate goes there.
    ScrollView& scrollView() { return *this; }

    std::shared_ptr<WebViewDelegate> delegate() const { return webDelegate_.lock(); }
    void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { webDelegate_ = std::move(delegate); }

    // Where the first element matching a CSS selector ("p", "#price", "img")
    // lies, in content coordinates; nothing when no element matches.
    std::optional<gfx::Rect> rectOfElement(const std::string& selector) const;
    // The visible text of the page, blocks and line breaks as they come.
    std::string pageText() const;

    void draw(gfx::Context& context) override;

  protected:
    void layoutSubviews() override;
    void didMoveToSuperview() override;

  private:
    struct Page;

    void installHandlers();
    // One load from start to finish; callbacks that arrive for an older one are dropped.
    void beginLoad();
    void fetchPage(const std::string& url);
    void showDocument(const std::string& html, const std::string& baseURL);
    void buildDocument();
    void layoutDocument();
    void finishIfComplete();
    void fail(const std::string& error);
    void handleTap(TapGestureRecognizer& tap);
    void followLink(const std::string& href);
    void scrollToAnchor(const std::string& name);
    void fetchStyleSheet(const std::string& url);

    std::unique_ptr<Page> page_;
    std::weak_ptr<WebViewDelegate> webDelegate_;
    std::shared_ptr<TapGestureRecognizer> tap_;
    bool loading_ = false;
    bool scalesPageToFit_ = false;
    double pageScale_ = 1;
    double laidOutWidth_ = -1;
    std::uint64_t loadId_ = 0;
};

}  // namespace kit
