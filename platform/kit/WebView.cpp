/*
 * Shows an HTML page in a scroll view by driving a litehtml document through a Page record that
 * holds the page text, the base URL, the document container, an HTTP client and the style sheets
 * fetched so far. A load starts in beginLoad, which cancels earlier fetches and bumps loadId_;
 * replies and queued callbacks compare their captured id with loadId_, so those of a replaced load
 * do nothing. showDocument stores the text, buildDocument parses it, and layoutDocument renders it
 * at the view's floored width and sets the content size and scale. Arriving pictures and style
 * sheets rebuild or lay out again and then call finishIfComplete, which reports did-finish on a
 * later main-queue turn once nothing is pending. A tap is replayed to litehtml as a press and
 * release, and any clicked anchor is followed afterwards.
 */
#include "kit/WebView.h"

#include <litehtml/url.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "base/Log.h"
#include "base/RunLoop.h"
#include "gfx/Context.h"
#include "kit/HtmlDocumentContainer.h"
#include "kit/TapGestureRecognizer.h"
#include "net/HttpClient.h"

namespace kit {

namespace {

// What the platform says of an address it cannot fetch.
constexpr const char* kUnsupportedURL = "不支持的URL";

// One litehtml context serves every web view; the function-local static runs the setup once, on
// first call, loading the default style sheet as its master sheet.
litehtml::context& sharedContext() {
    static litehtml::context context = [] {
        litehtml::context made;
        made.load_master_stylesheet(HtmlDocumentContainer::defaultStyleSheet());
        return made;
    }();
    return context;
}

// The scheme is lowercased so comparisons with "http", "javascript" and "file" also hold for
// "HTTP:"; an address with no scheme gives an empty string, which followLink reports as relative.
std::string webSchemeOf(const std::string& url) {
    std::string scheme = litehtml::url(url).scheme();
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return scheme;
}

// Only these two schemes are fetched over the network; any other address, including one with no
// scheme, is not remote.
bool isRemoteUrl(const std::string& url) {
    const std::string scheme = webSchemeOf(url);
    return scheme == "http" || scheme == "https";
}

// Names usable in a selector as they stand.
// Inline elements (a link in a paragraph) have no box of their own: their text has.
gfx::Rect placedRect(const litehtml::element& element) {
    const litehtml::position place = element.get_placement();
    // A non-empty placement, or a childless element, is used as it stands.
    if (!place.empty() || element.get_children_count() == 0)
        return {double(place.x), double(place.y), double(place.width), double(place.height)};
    // Otherwise the children's non-empty rectangles are united recursively; an inline link with an
    // empty placement whose text child sits at (10, 40, 60, 16) gives that rectangle.
    gfx::Rect united;
    for (int i = 0; i < static_cast<int>(element.get_children_count()); ++i) {
        const gfx::Rect child = placedRect(*element.get_child(i));
        if (!child.isEmpty()) united = united.isEmpty() ? child : united.unionWith(child);
    }
    return united.isEmpty() ? gfx::Rect{double(place.x), double(place.y), 0, 0} : united;
}

// True only for a non-empty name of letters, digits, '-' and '_', so it can go into "#name" and
// "a[name=...]" selectors without quoting.
bool isPlainName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_';
    });
}

}  // namespace

struct WebView::Page {
    // Declared before the document, so the document (which calls back into it) goes first.
    std::shared_ptr<HtmlDocumentContainer> container = std::make_shared<HtmlDocumentContainer>();
    // Rebuilt from html by every buildDocument; null before the first page.
    litehtml::document::ptr document;
    std::string html;
    std::string baseURL;
    net::HttpClient http{""};
    // Id of the page fetch in flight; 0 means none, which finishIfComplete checks.
    net::HttpClient::RequestId pageRequest = 0;
    // Style sheets by URL; an empty text for one that could not be fetched.
    std::map<std::string, std::string> styleSheets;
    // At most one fetch per URL; the document is rebuilt when this map empties.
    std::map<std::string, net::HttpClient::RequestId> styleRequests;
};

WebView::WebView(const gfx::Rect& frame) : ScrollView(frame), page_(std::make_unique<Page>()) {
    setBackgroundColor(gfx::Color::white());
}

// Pending fetches are cancelled first; the container and the document are then cleared in that
// order, before the Page's own members are destroyed.
WebView::~WebView() {
    page_->http.cancelAll();
    page_->container->reset();
    page_->document.reset();
}

// Handlers go in on the first move into a superview; beginLoad also installs them for a view
// loaded before it is placed.
void WebView::didMoveToSuperview() {
    ScrollView::didMoveToSuperview();
    installHandlers();
}

// Needs the view's own shared pointer, so not in the constructor.
void WebView::installHandlers() {
    // tap_ doubles as the installed flag, so the recognizer and both callbacks are added once.
    if (tap_) return;
    std::weak_ptr<View> weakSelf = weak_from_this();
    tap_ = std::make_shared<TapGestureRecognizer>();
    // Only a weak pointer is captured: the view owns the recognizer, which owns this action, so a
    // strong capture would keep the view alive.
    tap_->addAction([weakSelf](GestureRecognizer& recognizer) {
        if (auto self = std::static_pointer_cast<WebView>(weakSelf.lock()))
            self->handleTap(static_cast<TapGestureRecognizer&>(recognizer));
    });
    addGestureRecognizer(tap_);

    // Each picture that arrives lays the page out again and may complete the load.
    page_->container->setOnPictureArrived([weakSelf] {
        auto self = std::static_pointer_cast<WebView>(weakSelf.lock());
        if (!self) return;
        self->layoutDocument();
        self->finishIfComplete();
    });
    // litehtml asks for style sheets while it parses: a sheet already fetched (an empty text for
    // one that failed) is returned; otherwise a fetch starts and nothing is returned, so the page
    // is built without it until the rebuild.
    page_->container->setStyleSheetSource([weakSelf](const std::string& url) -> std::optional<std::string> {
        auto self = std::static_pointer_cast<WebView>(weakSelf.lock());
        if (!self) return std::nullopt;
        if (const auto found = self->page_->styleSheets.find(url); found != self->page_->styleSheets.end())
            return found->second;
        self->fetchStyleSheet(url);
        return std::nullopt;
    });
}

// Loading.

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
    // Holds the view through the delegate call, should the delegate drop its last reference.
    auto keepAlive = sharedSelf();
    if (auto d = delegate();
        d && !d->shouldStartLoadWithRequest(*this, baseURL.empty() ? "about:blank" : baseURL,
                                            WebViewNavigationType::Other))
        return;
    // beginLoad stops the previous load and reports did-start before the page is built;
    // finishIfComplete then queues did-finish unless pictures or style sheets are still coming.
    beginLoad();
    showDocument(html, baseURL);
    finishIfComplete();
}

void WebView::loadRequest(const std::string& url) {
    auto keepAlive = sharedSelf();
    if (auto d = delegate(); d && !d->shouldStartLoadWithRequest(*this, url, WebViewNavigationType::Other))
        return;
    fetchPage(url);
}

void WebView::fetchPage(const std::string& url) {
    beginLoad();
    std::weak_ptr<View> weakSelf = weak_from_this();
    const std::uint64_t id = loadId_;
    // An address that is not http or https is never fetched; the failure comes on a later turn,
    // after did-start, and only if no newer load or stopLoading intervened.
    if (!isRemoteUrl(url)) {
        base::log("web view: {} is not fetched", url);
        base::mainQueue().async([weakSelf, id] {
            auto self = std::static_pointer_cast<WebView>(weakSelf.lock());
            if (self && self->loadId_ == id && self->loading_) self->fail(kUnsupportedURL);
        });
        return;
    }
    page_->pageRequest = page_->http.get(url, {}, [weakSelf, id, url](const net::Response& response) {
        auto self = std::static_pointer_cast<WebView>(weakSelf.lock());
        // A reply for a gone view or an older load is dropped; no reply at all fails the load with
        // the error's text.
        if (!self || self->loadId_ != id) return;
        // Cleared before showDocument so finishIfComplete sees no page fetch pending.
        self->page_->pageRequest = 0;
        if (!response.hasReply()) {
            self->fail(response.error->localizedDescription);
            return;
        }
        // Whatever the status, the reply's page is what the server has to say.
        self->showDocument(response.body, url);
        self->finishIfComplete();
    });
}

// Clears both request records so they cannot hold up a later finish; with loading_ false, queued
// finish and failure calls for this load are dropped, and the delegate hears nothing.
void WebView::stopLoading() {
    page_->http.cancelAll();
    page_->pageRequest = 0;
    page_->styleRequests.clear();
    page_->container->stopPictures();
    loading_ = false;
}

void WebView::beginLoad() {
    installHandlers();
    stopLoading();
    // The bump makes replies already in flight for the old load compare unequal; loading_ is set
    // before did-start so the delegate sees isLoading() true.
    ++loadId_;
    loading_ = true;
    if (auto d = delegate()) d->webViewDidStartLoad(*this);
}

void WebView::finishIfComplete() {
    if (!loading_ || page_->pageRequest != 0 || !page_->styleRequests.empty() ||
        page_->container->pendingPictureCount() > 0)
        return;
    // Never inside the call that loaded: the caller finishes its own work first.
    std::weak_ptr<View> weakSelf = weak_from_this();
    // The queued call rechecks id and loading_: a newer load or stopLoading drops it, and a second
    // queued call for the same load finds loading_ already false, so did-finish is sent once.
    base::mainQueue().async([weakSelf, id = loadId_] {
        auto self = std::static_pointer_cast<WebView>(weakSelf.lock());
        if (!self || self->loadId_ != id || !self->loading_) return;
        self->loading_ = false;
        if (auto d = self->delegate()) d->webViewDidFinishLoad(*self);
    });
}

void WebView::fail(const std::string& error) {
    loading_ = false;
    if (auto d = delegate()) d->didFailLoadWithError(*this, error);
}

void WebView::fetchStyleSheet(const std::string& url) {
    // A URL being fetched is not asked for twice, though litehtml may request it again on each
    // build.
    if (page_->styleRequests.count(url)) return;
    std::weak_ptr<View> weakSelf = weak_from_this();
    page_->styleRequests[url] = page_->http.get(url, {}, [weakSelf, url](const net::Response& response) {
        auto self = std::static_pointer_cast<WebView>(weakSelf.lock());
        if (!self) return;
        self->page_->styleRequests.erase(url);
        // A missing reply or a status outside 200–299 stores an empty text, which the style sheet
        // source then returns instead of fetching again.
        const bool ok = response.hasReply() && response.statusCode >= 200 && response.statusCode < 300;
        self->page_->styleSheets[url] = ok ? response.body : std::string();
        // litehtml reads style sheets only while it builds a page: build it again with them.
        if (self->page_->styleRequests.empty()) self->buildDocument();
        self->finishIfComplete();
    });
}

// The page.

void WebView::showDocument(const std::string& html, const std::string& baseURL) {
    page_->html = html;
    page_->baseURL = baseURL;
    // The container is reset before each new page; the scroll position returns to the minimum
    // offset once the build has set the content size.
    page_->container->reset();
    buildDocument();
    setContentOffset(minimumContentOffset());
}

void WebView::buildDocument() {
    auto& container = *page_->container;
    page_->document.reset();
    // Base URL and viewport are set before parsing, since litehtml reads them while it builds the
    // page.
    container.setBaseURL(page_->baseURL);
    container.setViewport(bounds().size);
    page_->document = litehtml::document::createFromUTF8(page_->html.c_str(), &container, &sharedContext());
    // -1 marks the page as never laid out, so layoutSubviews cannot skip it; layoutDocument sets
    // the real width when the view has one.
    laidOutWidth_ = -1;
    layoutDocument();
}

void WebView::layoutDocument() {
    // A width of 320.6 renders at 320; with no document or a width of 0 nothing changes,
    // laidOutWidth_ included.
    const double width = std::floor(bounds().size.width);
    auto& document = page_->document;
    if (!document || width <= 0) return;
    page_->container->setViewport(bounds().size);
    // Lets litehtml match media queries against the new viewport before it renders.
    document->media_changed();
    document->render(static_cast<int>(width));
    const double pageWidth = document->width();
    // A 980-wide page in a 320-wide view with scalesPageToFit gets 320/980 ≈ 0.327 and content 320
    // wide; without it, scale 1 and content 980 wide. A narrower page keeps scale 1 and content at
    // least the view's width.
    pageScale_ = scalesPageToFit_ && pageWidth > width ? width / pageWidth : 1;
    setContentSize({std::max(width, pageWidth * pageScale_), document->height() * pageScale_});
    laidOutWidth_ = width;
    setNeedsDisplay();
}

void WebView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // Only a change of floored width renders again; a height change alone does not.
    if (std::floor(bounds().size.width) != laidOutWidth_) layoutDocument();
}

void WebView::setScalesPageToFit(bool scales) {
    if (scales == scalesPageToFit_) return;
    scalesPageToFit_ = scales;
    layoutDocument();
}

std::string WebView::url() const {
    const std::string& base = page_->container->baseURL();
    // A page loaded with an empty base reports about:blank.
    return base.empty() ? "about:blank" : base;
}

std::string WebView::title() const {
    return page_->container->caption();
}

std::string WebView::stringByEvaluatingJavaScriptFromString(std::string_view) {
    return {};  // pages are shown, never run
}

std::optional<gfx::Rect> WebView::rectOfElement(const std::string& selector) const {
    if (!page_->document || !page_->document->root()) return std::nullopt;
    // Only the first match counts; a 100×20 box at (0, 500) at scale 0.5 comes back as 50×10 at
    // (0, 250).
    const auto element = page_->document->root()->select_one(selector);
    if (!element) return std::nullopt;
    const gfx::Rect place = placedRect(*element);
    return gfx::Rect{place.origin.x * pageScale_, place.origin.y * pageScale_, place.width() * pageScale_,
                     place.height() * pageScale_};
}

std::string WebView::pageText() const {
    std::string text;
    // Empty before any page is shown.
    if (page_->document && page_->document->root()) page_->document->root()->get_text(text);
    return text;
}

void WebView::draw(gfx::Context& context) {
    if (!page_->document) return;
    const gfx::Rect visible = bounds();
    context.save();
    context.scale(pageScale_, pageScale_);
    // The context is scaled, so the visible bounds are divided back into page coordinates; floor
    // on the origin and ceil plus one on the size take in partly visible edges. Bounds (0, 300,
    // 320, 480) at scale 0.5 clip to (0, 600, 641, 961).
    const litehtml::position clip(static_cast<int>(std::floor(visible.minX() / pageScale_)),
                                  static_cast<int>(std::floor(visible.minY() / pageScale_)),
                                  static_cast<int>(std::ceil(visible.width() / pageScale_)) + 1,
                                  static_cast<int>(std::ceil(visible.height() / pageScale_)) + 1);
    // The context pointer goes through litehtml as its opaque drawing handle.
    page_->document->draw(reinterpret_cast<litehtml::uint_ptr>(&context), 0, 0, &clip);
    context.restore();
}

// Links.

void WebView::handleTap(TapGestureRecognizer& tap) {
    auto& document = page_->document;
    if (!document) return;
    const gfx::Point point = tap.locationInView(this);
    const gfx::Point offset = contentOffset();
    // Document coordinates come from the tap point; client coordinates subtract the content offset
    // to be relative to the visible area; both are divided by the scale.
    const int x = static_cast<int>(point.x / pageScale_), y = static_cast<int>(point.y / pageScale_);
    const int clientX = static_cast<int>((point.x - offset.x) / pageScale_);
    const int clientY = static_cast<int>((point.y - offset.y) / pageScale_);
    litehtml::position::vector redraw;
    // A press then release at one point lets litehtml run its click handling on the element there;
    // the whole view is redrawn rather than the returned rectangles.
    document->on_lbutton_down(x, y, clientX, clientY, redraw);
    document->on_lbutton_up(x, y, clientX, clientY, redraw);
    setNeedsDisplay();
    // Followed only now that litehtml has left its event handling.
    if (auto href = page_->container->takeClickedAnchor()) followLink(*href);
}

void WebView::followLink(const std::string& href) {
    auto keepAlive = sharedSelf();
    // Resolved against the page's base before the scheme is read.
    const std::string url = page_->container->resolve(href);
    const std::string scheme = webSchemeOf(url);
    // Empty hrefs and javascript: and file: links stop here without asking the delegate; the log
    // keeps at most 64 characters.
    if (href.empty() || scheme == "javascript" || scheme == "file") {
        base::log("web view: link not followed: {}", href.substr(0, 64));
        return;
    }
    if (auto d = delegate();
        d && !d->shouldStartLoadWithRequest(*this, url, WebViewNavigationType::LinkClicked))
        return;
    // A same-page link scrolls instead of loading, once the delegate has agreed.
    if (href.starts_with('#')) {
        scrollToAnchor(href.substr(1));
        return;
    }
    if (isRemoteUrl(url)) {
        // Starts a new load without asking the delegate again, since fetchPage skips loadRequest's
        // check.
        fetchPage(url);
        return;
    }
    base::log("web view: {} link left to the delegate", scheme.empty() ? "relative" : scheme);
}

void WebView::scrollToAnchor(const std::string& name) {
    // Names that are not plain return at once, so they never reach a selector; an id match is
    // tried before a named anchor.
    if (!page_->document || !isPlainName(name)) return;
    auto root = page_->document->root();
    auto target = root->select_one("#" + name);
    if (!target) target = root->select_one("a[name=" + name + "]");
    if (!target) return;
    const double top = target->get_placement().y * pageScale_;
    const gfx::Point low = minimumContentOffset(), high = maximumContentOffset();
    // The scaled top is clamped between the offset limits, the horizontal offset kept; max keeps
    // the range valid when the content is shorter than the view. A top of 900 where the maximum is
    // 600 scrolls to 600.
    setContentOffset({contentOffset().x, std::clamp(top, low.y, std::max(low.y, high.y))});
}

}  // namespace kit
