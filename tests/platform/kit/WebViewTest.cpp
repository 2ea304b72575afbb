/*
 * Drives a WebView inside a window on a headless host, with pages served by a fake HTTP server. It
 * checks layout of CJK text, pictures, stylesheets and media queries, link taps and the delegate's
 * say over them, and how loads start, finish and fail. It also covers replacing a load still under
 * way, scrolling and scale to fit, scripts that stay inert, and a rendered screenshot. The Journal
 * delegate records each start, finish and failure and every navigation query, and the fixture
 * waits on ended() to know a load is over. tapElement turns an element's rect into a screen tap
 * through the host.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/Folders.h"
#include "gfx/Bitmap.h"
#include "gfx/Image.h"
#include "host/HeadlessHost.h"
#include "kit/ImageDownloader.h"
#include "kit/WebView.h"
#include "kit/Window.h"
#include "support/FakeHttpServer.h"
#include "support/TestFixture.h"

namespace web_view_test {

namespace {

using gfx::Rect;
using kit::WebView;
using kit::WebViewNavigationType;
using testing_support::FakeHttpServer;
using testing_support::FakeReply;

// A picture of one colour, `width` × `height` pixels.
std::string png(double width, double height, gfx::Color color = gfx::Color::orange()) {
    gfx::Bitmap bitmap({width, height}, 1);
    bitmap.context().fillRect({0, 0, width, height}, color);
    return bitmap.pngData();
}

// A 200 reply with the PNG content type and no extra headers. The picture's known size lets tests
// check how it is scaled.
FakeReply pngReply(double width, double height) {
    return FakeReply{200, png(width, height), "image/png", {}};
}

const std::string kChinese =
    "这款手机采用全新设计的金属机身，握持手感舒适，屏幕显示细腻清晰。电池续航持久，支持快速充电，"
    "日常使用一整天毫无压力。后置双摄像头拍照效果出色，夜景模式下也能拍出明亮清晰的照片。";

// A delegate that keeps everything it is told: events holds load outcomes, and asked holds each
// navigation with its type. allow is the answer to every query, so a test flips it to refuse the
// next navigation.
class Journal : public kit::WebViewDelegate {
  public:
    std::vector<std::string> events;
    std::vector<std::pair<std::string, WebViewNavigationType>> asked;
    bool allow = true;

    bool shouldStartLoadWithRequest(WebView&, const std::string& url, WebViewNavigationType type) override {
        asked.emplace_back(url, type);
        return allow;
    }
    void webViewDidStartLoad(WebView&) override { events.push_back("start"); }
    void webViewDidFinishLoad(WebView&) override { events.push_back("finish"); }
    void didFailLoadWithError(WebView&, const std::string& error) override {
        events.push_back("fail " + error);
    }
    // A load has ended when the last event is a finish or a failure. An empty journal, or a start
    // as the last event, means the test keeps waiting.
    bool ended() const {
        return !events.empty() && (events.back() == "finish" || events.back().starts_with("fail"));
    }
};

class WebViewTest : public testing_support::TamvoTest {
  protected:
    void SetUp() override {
        TamvoTest::SetUp();
        // The shared image downloader is reset on both sides of each test, so its state from one
        // test does not reach the next.
        kit::ImageDownloader::shared().reset();
        host_ = std::make_unique<host::HeadlessHost>();
        window_ = std::make_shared<kit::Window>();
        web_ = std::make_shared<WebView>(Rect{0, 20, 320, 548});
        journal_ = std::make_shared<Journal>();
        web_->setDelegate(journal_);
        window_->addSubview(web_);
        window_->makeKeyAndVisible();
        host_->settle();
    }
    void TearDown() override {
        web_.reset();
        window_.reset();
        host_.reset();
        kit::ImageDownloader::shared().reset();
        TamvoTest::TearDown();
    }
    // Returns runUntil's result, false when the journal never shows an end; callers turn that into
    // a failed assertion.
    bool waitForEnd() {
        return runUntil([&] { return journal_->ended(); });
    }
    // Taps the centre of the element's rect, mapped from the web view's coordinates to the screen.
    // Returns false when the selector matches nothing, and otherwise whatever the host's tap
    // returns.
    bool tapElement(const std::string& selector) {
        const auto rect = web_->rectOfElement(selector);
        if (!rect) return false;
        const gfx::Point local{rect->midX(), rect->midY()};
        return host_->tapAt(host::HeadlessHost::screenPoint(*web_, local));
    }

    FakeHttpServer server_;
    std::unique_ptr<host::HeadlessHost> host_;
    std::shared_ptr<kit::Window> window_;
    std::shared_ptr<WebView> web_;
    std::shared_ptr<Journal> journal_;
};

TEST_F(WebViewTest, ChineseTextWrapsBetweenCharactersAndAPictureArrivesScaledToTheWidth) {
    server_.reply("GET", "/goods/wide.png", pngReply(640, 200));
    web_->loadHTMLString(
        "<h1>商品介绍</h1><p id=\"text\">" + kChinese + "</p><img id=\"pic\" src=\"wide.png\">",
        server_.url("/goods/"));
    // loadHTMLString reports start before it returns, while finish waits for the picture to be
    // fetched.
    EXPECT_EQ(journal_->events, (std::vector<std::string>{"start"}));

    // No spaces to break at, yet the text stays inside the view over several lines.
    const auto text = web_->rectOfElement("#text");
    ASSERT_TRUE(text);
    // At least four lines of 16-point text, with the content never wider than the view's 320.
    EXPECT_GE(text->height(), 4 * 16.0);
    EXPECT_EQ(web_->contentSize().width, 320);
    const double heightBefore = web_->contentSize().height;

    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(journal_->events, (std::vector<std::string>{"start", "finish"}));
    const auto picture = web_->rectOfElement("#pic");
    ASSERT_TRUE(picture);
    // 304 is 320 minus the two 8-point margins. The height follows the picture's ratio: 304 × 200
    // / 640 = 95.
    EXPECT_EQ(picture->width(), 320 - 2 * 8);  // the body's margins
    EXPECT_NEAR(picture->height(), (320 - 2 * 8) * 200.0 / 640, 1);
    EXPECT_GE(web_->contentSize().height, picture->maxY());
    // Once the picture arrives, the content must grow by more than half its height, which shows
    // the page was laid out again.
    EXPECT_GT(web_->contentSize().height, heightBefore + picture->height() / 2);
    EXPECT_EQ(web_->contentSize().width, 320);

    // A narrower view lays the text out again over more lines.
    web_->setFrame({0, 20, 200, 548});
    host_->settle();
    // text still holds the rect measured at width 320, so this compares the new height with the
    // old one.
    EXPECT_GT(web_->rectOfElement("#text")->height(), text->height());
    EXPECT_LE(web_->rectOfElement("#pic")->width(), 200);
}

// Lines of a box four 16-point characters wide.
TEST_F(WebViewTest, LinesBreakBetweenKanaAndHangulButNeverBeforeAClosingMark) {
    const std::pair<std::string, int> cases[] = {
        {"一二三四五六七八", 2}, {"一二三四，五六七", 3},  // "四，" moves down together
        {"一二三（四五六七", 3},                           // "（四" likewise
        {"あいうえおかきく", 2}, {"가나다라마바사아", 2}, {"ＡＢＣＤＥＦＧＨ", 2}, {"abc def", 1},
    };
    // 64 / 16 gives 4 characters a line, so eight characters make two 20-point lines. A closing
    // comma may not start a line and an opening bracket may not end one, so each pulls its
    // neighbour onto the next line and a third line appears. The Latin words fit on one line.
    for (const auto& [text, lines] : cases) {
        SCOPED_TRACE(text);
        web_->loadHTMLString("<div id=\"box\" style=\"width: 64px; font-size: 16px; line-height: 20px\">" +
                             text + "</div>");
        EXPECT_EQ(web_->rectOfElement("#box")->height(), lines * 20);
        EXPECT_EQ(web_->contentSize().width, 320);
    }
}

TEST_F(WebViewTest, LinkTapAsksTheDelegateWithItsAbsoluteAddressAndIsFollowed) {
    server_.reply("GET", "/goods/next.html", FakeReply::text("<title>第二页</title><p>包装清单</p>"));
    web_->loadHTMLString("<p><a id=\"next\" href=\"next.html\">下一页</a></p>",
                         server_.url("/goods/info.html"));
    ASSERT_TRUE(waitForEnd());
    // The first load also asks the delegate, so the list is cleared to keep only the tap's query.
    journal_->asked.clear();

    ASSERT_TRUE(tapElement("#next"));
    ASSERT_EQ(journal_->asked.size(), 1u);
    // The relative href is resolved against the base address /goods/info.html.
    EXPECT_EQ(journal_->asked[0].first, server_.url("/goods/next.html"));
    EXPECT_EQ(journal_->asked[0].second, WebViewNavigationType::LinkClicked);
    // Four events: the first load's start and finish, then those of the link's load.
    ASSERT_TRUE(runUntil([&] { return journal_->events.size() == 4; }));
    EXPECT_EQ(journal_->events, (std::vector<std::string>{"start", "finish", "start", "finish"}));
    EXPECT_EQ(web_->title(), "第二页");
    EXPECT_EQ(web_->url(), server_.url("/goods/next.html"));
    EXPECT_NE(web_->pageText().find("包装清单"), std::string::npos);
}

// allow is true before each case so the page itself loads; only the tap runs with the case's
// answer. The delegate is asked only about the refused page and the tel link, never about the
// javascript or file links. In no case does the page change or any request reach the server.
TEST_F(WebViewTest, LinksThatAreRefusedOrUnsafeLeaveThePage) {
    struct Case {
        const char* href;
        bool allow;
        bool delegateAsked;
    };
    const Case cases[] = {
        {"next.html", false, true},            // the delegate refuses
        {"tel:4008001234", true, true},        // reported, left to the delegate
        {"javascript:alert(1)", true, false},  // no script engine
        {"file:///etc/passwd", true, false},   // no local files
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.href);
        journal_->allow = true;
        web_->loadHTMLString(std::string("<p>原页</p><a id=\"link\" href=\"") + c.href + "\">链接</a>",
                             server_.url("/goods/"));
        ASSERT_TRUE(waitForEnd());
        journal_->asked.clear();
        journal_->events.clear();
        journal_->allow = c.allow;

        ASSERT_TRUE(tapElement("#link"));
        // One second of host time gives any load started by the tap time to report in the journal.
        host_->advance(1);
        EXPECT_EQ(journal_->asked.size(), c.delegateAsked ? 1u : 0u);
        EXPECT_TRUE(journal_->events.empty());
        EXPECT_FALSE(web_->isLoading());
        EXPECT_NE(web_->pageText().find("原页"), std::string::npos);
    }
    EXPECT_EQ(server_.requestCount(), 0u);
}

// Twenty long paragraphs make the page tall enough to scroll. The anchor reaches the delegate as
// an absolute address with its fragment, but the page scrolls instead of loading. The offset
// becomes the top of #end, capped at the largest offset, with no events and no request.
TEST_F(WebViewTest, LinkToAnAnchorScrollsThePageWithoutLoading) {
    std::string html = "<a id=\"jump\" href=\"#end\">看参数</a>";
    for (int i = 0; i < 20; ++i) html += "<p>" + kChinese + "</p>";
    html += "<p id=\"end\">参数</p>";
    web_->loadHTMLString(html, server_.url("/goods/"));
    ASSERT_TRUE(waitForEnd());
    journal_->events.clear();
    ASSERT_TRUE(tapElement("#jump"));
    EXPECT_EQ(journal_->asked.back().first, server_.url("/goods/#end"));
    const auto end = web_->rectOfElement("#end");
    EXPECT_EQ(web_->contentOffset().y, std::min(end->minY(), web_->maximumContentOffset().y));
    EXPECT_GT(web_->contentOffset().y, 0);
    EXPECT_TRUE(journal_->events.empty());
    EXPECT_EQ(server_.requestCount(), 0u);
}

TEST_F(WebViewTest, LoadRequestFinishesWithThePageOrFailsWithTheReason) {
    // No reply is set up for /missing.png, so that picture fails while the page still finishes.
    server_.reply("GET", "/page.html", FakeReply::text("<p>售后服务</p><img src=\"/missing.png\">"));
    web_->loadRequest(server_.url("/page.html"));
    EXPECT_TRUE(web_->isLoading());
    ASSERT_TRUE(waitForEnd());
    // A picture that cannot be had does not hold the page back.
    EXPECT_EQ(journal_->events, (std::vector<std::string>{"start", "finish"}));
    // The page's own load is the first query and carries type Other, unlike a link tap.
    EXPECT_EQ(journal_->asked.at(0).second, WebViewNavigationType::Other);
    EXPECT_NE(web_->pageText().find("售后服务"), std::string::npos);
    EXPECT_FALSE(web_->isLoading());

    // Port 1 refuses the connection, and a file address is not supported. Each gives start, then
    // fail with the reason as its text, and the page already shown stays.
    const std::pair<std::string, std::string> failures[] = {
        {"http://127.0.0.1:1/page.html", "fail 未能连接到服务器。"},
        {"file:///etc/hosts", "fail 不支持的URL"},
    };
    for (const auto& [url, event] : failures) {
        SCOPED_TRACE(url);
        journal_->events.clear();
        web_->loadRequest(url);
        ASSERT_TRUE(waitForEnd());
        EXPECT_EQ(journal_->events, (std::vector<std::string>{"start", event}));
        EXPECT_NE(web_->pageText().find("售后服务"), std::string::npos);  // the page it showed stays
    }

    // A refused load changes nothing.
    journal_->events.clear();
    journal_->allow = false;
    web_->loadHTMLString("<p>别的</p>");
    EXPECT_TRUE(journal_->events.empty());
    // With no base address given, the query names about:blank.
    EXPECT_EQ(journal_->asked.back().first, "about:blank");
    EXPECT_NE(web_->pageText().find("售后服务"), std::string::npos);
}

// The server holds the slow reply until release. The quick HTML load starts and finishes. The slow
// reply, let through afterwards and given a second, adds no finish or failure, so its start is the
// only trace it leaves.
TEST_F(WebViewTest, ALaterLoadReplacesOneStillUnderWay) {
    server_.hold("GET", "/slow.html", FakeReply::text("<p>慢的</p>"));
    web_->loadRequest(server_.url("/slow.html"));
    // Waiting for the request makes sure the slow load is under way before it is replaced.
    ASSERT_TRUE(server_.waitForRequests(1));
    web_->loadHTMLString("<p>快的</p>");
    ASSERT_TRUE(waitForEnd());
    server_.release();
    host_->advance(1);
    EXPECT_EQ(journal_->events, (std::vector<std::string>{"start", "start", "finish"}));
    EXPECT_NE(web_->pageText().find("快的"), std::string::npos);
}

TEST_F(WebViewTest, StyleSheetsOfThePageApplyOnceFetched) {
    // /css/page.css is where the relative href css/page.css points from the base /.
    server_.reply("GET", "/css/page.css", FakeReply{200, "#box { height: 300px; }", "text/css", {}});
    web_->loadHTMLString("<link rel=\"stylesheet\" href=\"css/page.css\"><div id=\"box\">盒子</div>",
                         server_.url("/"));
    ASSERT_TRUE(waitForEnd());
    // The sheet is fetched during the load, so the height of 300 is checked only after the load
    // has ended.
    EXPECT_EQ(web_->rectOfElement("#box")->height(), 300);
}

TEST_F(WebViewTest, MediaQueriesSeeTheViewsWidth) {
    web_->loadHTMLString(
        "<style>#box { height: 10px } @media (max-width: 480px) { #box { height: 40px } }</style>"
        "<div id=\"box\"></div>");
    // The 320-wide view matches max-width 480, giving 40. At 700 wide, after settling, the rule no
    // longer applies and the base height of 10 returns.
    EXPECT_EQ(web_->rectOfElement("#box")->height(), 40);
    web_->setFrame({0, 20, 700, 548});
    host_->settle();
    EXPECT_EQ(web_->rectOfElement("#box")->height(), 10);
}

// A picture counts as shown when its rect is wider than zero. The first file in the resources'
// images folder is shown, and so is an inline data address. A temporary file reached by a file
// address, or by a relative path of ../ steps, gives zero width.
TEST_F(WebViewTest, PicturesNeverComeFromFilesOutsideTheResources) {
    const auto outside = tempDir() / "private.png";
    ASSERT_TRUE(gfx::Bitmap({30, 30}, 1).writePng(outside));
    const auto inside = base::resourcesDir() / "images";
    std::string resourcePicture;
    // Takes the first directory entry, whatever it is, as the resource picture.
    for (const auto& entry : std::filesystem::directory_iterator(inside)) {
        resourcePicture = "images/" + entry.path().filename().string();
        break;
    }
    ASSERT_FALSE(resourcePicture.empty());

    const std::pair<std::string, bool> cases[] = {
        {resourcePicture, true},
        {"file://" + outside.string(), false},
        {"../../../../../../.." + outside.string(), false},
        {"data:image/"
         "png;base64,"
         "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==",
         true},
    };
    for (const auto& [src, shown] : cases) {
        SCOPED_TRACE(src);
        // The width is read right after loading, without waiting for an end, so these pictures
        // must already be placed when the load call returns.
        web_->loadHTMLString("<img id=\"pic\" src=\"" + src + "\">");
        const auto rect = web_->rectOfElement("#pic");
        ASSERT_TRUE(rect);
        EXPECT_EQ(rect->width() > 0, shown);
    }
}

// Forty paragraphs are taller than three 548-point screens. The drag pulls the content up by 350
// points, and three seconds of host time let the scroll finish. The offset must pass 300 yet stay
// within the maximum.
TEST_F(WebViewTest, ScrollsThroughALongPageAndShrinksAWidePageOnlyWhenAsked) {
    std::string html;
    for (int i = 0; i < 40; ++i) html += "<p>第" + std::to_string(i) + "段：" + kChinese + "</p>";
    web_->loadHTMLString(html);
    EXPECT_GT(web_->contentSize().height, 3 * 548);
    host_->drag({160, 500}, {160, 150}, 0.3, 10);
    host_->advance(3);
    EXPECT_GT(web_->contentOffset().y, 300);
    EXPECT_LE(web_->contentOffset().y, web_->maximumContentOffset().y);

    // A new page starts at its top.
    const std::string wide =
        "<table id=\"t\" style=\"width: 640px\"><tr><td>规格</td><td>参数</td></tr></table>";
    web_->loadHTMLString(wide);
    // Loading a page resets the offset to its minimum.
    EXPECT_EQ(web_->contentOffset().y, web_->minimumContentOffset().y);
    EXPECT_GE(web_->contentSize().width, 640);
    // Scale to fit shrinks the 640-wide table, plus the body's margins, into 320, a scale below
    // one half. The content width and the table's shown width then stay within 320.
    web_->setScalesPageToFit(true);
    EXPECT_EQ(web_->contentSize().width, 320);
    EXPECT_LT(web_->pageScale(), 0.5);
    EXPECT_LE(web_->rectOfElement("#t")->width(), 320);
}

// The inline script never runs: evaluation yields an empty string, and the page keeps its first
// text.
TEST_F(WebViewTest, ScriptsDoNotRun) {
    web_->loadHTMLString(
        "<p id=\"p\">原文</p><script>document.getElementById('p').innerHTML='改了';</script>");
    EXPECT_EQ(web_->stringByEvaluatingJavaScriptFromString("document.title"), "");
    EXPECT_NE(web_->pageText().find("原文"), std::string::npos);
    EXPECT_EQ(web_->pageText().find("改了"), std::string::npos);
}

// A goods information page at phone width, for people to look at; kept when
// $TAMVO_SCREENSHOT_DIR is set.
TEST_F(WebViewTest, RendersAGoodsInformationPage) {
    // The page's relative images/phone.png resolves against its base address to this path.
    server_.reply("GET", "/qelmart/images/phone.png", pngReply(600, 300));
    const std::string page =
        "<html><head><title>商品介绍</title><style>body{color:#333} h2{color:#e4393c} "
        "td{border-bottom:1px solid #ddd}</style></head><body>"
        "<h2>VY手机 X1 商品介绍</h2><p>" +
        kChinese +
        "</p><img id=\"pic\" src=\"images/phone.png\">"
        "<table width=\"100%\"><tr><th>规格</th><th>参数</th></tr><tr><td>屏幕</td><td>6.1英寸</td></tr>"
        "<tr><td>内存</td><td>8GB+256GB</td></tr></table>"
        "<ul><li>全国联保</li><li>七天无理由退货</li></ul><p><a href=\"#top\">返回顶部</a></p></body></html>";
    web_->loadHTMLString(page, server_.url("/qelmart/"));
    ASSERT_TRUE(waitForEnd());
    host_->settle();
    // The screen is rendered only after the load has ended and the host has settled, so the
    // fetched picture is in the image.
    const auto path = tempDir() / "webview.png";
    ASSERT_TRUE(host_->renderScreen(path));
    testing_support::keepScreenshot(path);

    // The picture's own colour shows where the page put it.
    const auto shot = gfx::Image::fromFile(path);
    ASSERT_TRUE(shot);
    const auto pic = web_->rectOfElement("#pic");
    ASSERT_TRUE(pic);
    const gfx::Point centre = host::HeadlessHost::screenPoint(*web_, {pic->midX(), pic->midY()});
    // Screen points are doubled to index pixels, since the rendered image holds two pixels per
    // point. The picture's centre must show png()'s fill colour, r 1, g 0.5, b 0, within 0.02.
    const gfx::Color seen = shot->pixel(static_cast<int>(centre.x * 2), static_cast<int>(centre.y * 2));
    EXPECT_NEAR(seen.r, 1, 0.02);
    EXPECT_NEAR(seen.g, 0.5, 0.02);
    EXPECT_NEAR(seen.b, 0, 0.02);
    EXPECT_EQ(web_->title(), "商品介绍");
}

}  // namespace

}  // namespace web_view_test
