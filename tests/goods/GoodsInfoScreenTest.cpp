// The goods information pages in the headless host against the scripted
// server: each tab's page wrapped in head and foot, the parameters from the
// detail, pages that cannot be read, and a slow earlier tab, on both idioms.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/Resources.h"
#include "goods/GoodsScreens.h"
#include "goods/TamvoGoodsInfoVC.h"
#include "kit/ClassRegistry.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/SegmentedControl.h"
#include "kit/WebView.h"
#include "services/TamvoNetManager.h"
#include "support/ScreenTest.h"
#include "ui/TamvoScreens.h"
#include "ui/TamvoTourStops.h"

namespace goods_info_screen_test {

namespace {

// The page paths are where the scripted server serves them. The params reply names them without
// the "/qelmart" prefix, and the screen reaches them through TamvoNetManager::shopImageBaseUrl(),
// which the first test checks.
constexpr const char* kInfoParamsAction = "goods!goodsParams.action";
constexpr const char* kInfoIntroPage = "/qelmart/pages/goods-1-intro.html";
constexpr const char* kInfoPackPage = "/qelmart/pages/goods-1-packlist.html";

class GoodsInfoScreenTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        kit::ClassRegistry::shared().clear();
        registerGoodsScreens();
        // The params reply names three pages, one per fetched tab. Each page is served as a bare
        // fragment, so any head or foot in the shown page must come from the screen itself.
        replyShop("GET", kInfoParamsAction, R"({"ResultStatus":200,"goodsParams":{
            "name":"星河 S3","imgurl":"/img/s3.png","price":"1999.00","marketPrice":"2599.00",
            "goodsdesurl":"/pages/goods-1-intro.html","packlisturl":"/pages/goods-1-packlist.html",
            "saleservice":"/pages/goods-1-service.html"}})");
        serveInfoPage(kInfoIntroPage, "<h3>商品介绍</h3><p>大屏</p>");
        serveInfoPage(kInfoPackPage, "<h3>包装清单</h3><ul><li>主机 ×1</li></ul>");
        serveInfoPage("/qelmart/pages/goods-1-service.html", "<h3>售后服务</h3><p>全国联保</p>");
    }
    void TearDown() override {
        TamvoTourStops::clear();
        kit::ClassRegistry::shared().clear();
        ScreenTest::TearDown();
    }
    void serveInfoPage(const std::string& path, const std::string& fragment) {
        server().reply("GET", path, testing_support::FakeReply::text(fragment));
    }
    // Picks the twin class for the idiom and hands it product "1" and one spec whose second value
    // holds angle brackets. It pushes the screen without animation over a plain root controller,
    // then waits for the intro text because tab 0 is shown first. A failed cast is recorded as a
    // failure and yields null, which callers assert on.
    std::shared_ptr<TamvoGoodsInfoVC> showPages() {
        const auto twin = idiom() == kit::Idiom::Tablet ? "TamvoGoodsInfoVC_iPad" : "TamvoGoodsInfoVC_iPhone";
        auto screen = std::dynamic_pointer_cast<TamvoGoodsInfoVC>(createScreen(twin, "x"));
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        screen->setProduct_id("1");
        screen->setAllParams(base::json::Json::parse(
            R"([{"name":"颜色","specificationValueStore":[{"name":"黑"},{"name":"<白>"}]}])"));
        show(std::make_shared<kit::ViewController>(), true);
        navigation()->pushViewController(screen, false);
        EXPECT_TRUE(waitForPage(*screen, "大屏"));
        return screen;
    }
    // Advances the host clock 0.1 s per round until the shown page contains `text`; runUntil
    // bounds how many rounds are tried.
    bool waitForPage(const TamvoGoodsInfoVC& screen, const std::string& text) {
        return runUntil([&] {
            host().advance(0.1);
            return screen.shownPage().find(text) != std::string::npos;
        });
    }
    // Taps the middle of segment `tab`, taking the control as four equal segments. For tab 2 and a
    // width of 320, x = 2.5 * 320 / 4 = 200. The 0.5 s advance lets the tap take effect before the
    // caller checks anything.
    void tapTab(const TamvoGoodsInfoVC& screen, int tab) {
        auto& tabs = screen.segmentedControl();
        const auto size = tabs.bounds().size;
        host().tapAt(host::HeadlessHost::screenPoint(tabs, {(tab + 0.5) * size.width / 4, size.height / 2}));
        host().advance(0.5);
    }
    // A missing resource reads as an empty string; the first test asserts head and foot are
    // non-empty so that this cannot pass unnoticed.
    std::string resource(const char* name) { return base::resourceBytes(name).value_or(""); }
    std::string head() const {
        return base::resourceBytes(idiom() == kit::Idiom::Tablet ? "headhtml_iPad.txt"
                                                                 : "headhtml_iPhone.txt")
            .value_or("");
    }
};

// The whole shown page must equal head + fragment + foot, with nothing added between them. The
// price labels are checked with the "￥" prefix the screen adds to the reply's bare numbers.
TEST_P(GoodsInfoScreenTest, EachTabShowsItsOwnPageWrappedInHeadAndFoot) {
    auto screen = showPages();
    ASSERT_TRUE(screen);
    const auto foot = resource("foothtml.txt");
    ASSERT_FALSE(head().empty());
    ASSERT_FALSE(foot.empty());
    EXPECT_EQ(screen->shownPage(), head() + "<h3>商品介绍</h3><p>大屏</p>" + foot);
    EXPECT_NE(head().find("charset=\"utf-8\""), std::string::npos);
    EXPECT_EQ(screen->paramWebView().url(),
              TamvoNetManager::shopImageBaseUrl() + "/pages/goods-1-intro.html");
    EXPECT_NE(host().findByText("星河 S3"), nullptr);
    EXPECT_NE(host().findByText("￥1999.00"), nullptr);
    EXPECT_NE(host().findByText("￥2599.00"), nullptr);
    // Lets the screen finish before the tab taps, so the taps land on a settled control.
    settle();

    tapTab(*screen, 2);
    ASSERT_TRUE(waitForPage(*screen, "主机 ×1"));
    tapTab(*screen, 3);
    ASSERT_TRUE(waitForPage(*screen, "全国联保"));
    tapTab(*screen, 1);
    // Tab 1 is never fetched: its table is built from the allParams handed in, with values joined
    // by "、" and escaped, so "<白>" shows as "&lt;白&gt;".
    EXPECT_NE(screen->shownPage().find("<th>颜色</th><td>黑、&lt;白&gt;</td>"), std::string::npos);
}

// Two failing answers for the packing list: a 404, and a 200 whose body holds raw bytes. In each
// round, the intro must stay shown and no HUD text may appear.
TEST_P(GoodsInfoScreenTest, APageThatCannotBeReadLeavesTheShownOne) {
    auto screen = showPages();
    ASSERT_TRUE(screen);
    for (auto reply : {testing_support::FakeReply::text("<p>没有</p>", 404),
                       testing_support::FakeReply::text(std::string("<p>\xC3\x28</p>"))}) {
        server().reply("GET", kInfoPackPage, reply);
        tapTab(*screen, 2);
        ASSERT_TRUE(runUntil([&] {
            host().advance(0.1);
            return server().requests("GET", kInfoPackPage).size() >= 1u;
        }));
        host().advance(1);
        settle();
        EXPECT_NE(screen->shownPage().find("大屏"), std::string::npos);
        EXPECT_EQ(hud().text, "");
        tapTab(*screen, 0);
        ASSERT_TRUE(waitForPage(*screen, "大屏"));
        // Clearing the log makes the next round's wait for at least one request count only that
        // round's request.
        server().clearLog();
    }
}

// hold keeps the next intro reply back until release(). showPages already made one intro request,
// so the tab 0 tap makes the second, hence ">= 2". The late intro then arrives while the packing
// list is selected and must not replace it.
TEST_P(GoodsInfoScreenTest, ASlowEarlierTabNeverReplacesTheSelectedOne) {
    auto screen = showPages();
    ASSERT_TRUE(screen);
    server().hold("GET", kInfoIntroPage, testing_support::FakeReply::text("<p>迟到的介绍</p>"));
    tapTab(*screen, 3);
    ASSERT_TRUE(waitForPage(*screen, "全国联保"));
    tapTab(*screen, 0);
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.1);
        return server().requests("GET", kInfoIntroPage).size() >= 2u;
    }));
    tapTab(*screen, 2);
    ASSERT_TRUE(waitForPage(*screen, "主机 ×1"));
    server().release();
    host().advance(1);
    settle();
    host().advance(1);
    EXPECT_NE(screen->shownPage().find("主机 ×1"), std::string::npos);
    EXPECT_EQ(screen->shownPage().find("迟到的介绍"), std::string::npos);
}

// Popping back must re-request the params, one request on first show and one on return. It must
// also refetch the still-selected tab 2, whose content was replaced meanwhile.
TEST_P(GoodsInfoScreenTest, ComingBackAsksThePathsAgainAndReloadsTheSelectedTab) {
    auto screen = showPages();
    ASSERT_TRUE(screen);
    tapTab(*screen, 2);
    ASSERT_TRUE(waitForPage(*screen, "主机 ×1"));
    serveInfoPage(kInfoPackPage, "<h3>包装清单</h3><ul><li>充电器 ×1</li></ul>");
    navigation()->pushViewController(std::make_shared<kit::ViewController>(), false);
    settle();
    navigation()->popViewControllerAnimated(false);
    ASSERT_TRUE(waitForPage(*screen, "充电器 ×1"));
    EXPECT_EQ(shopRequests("GET", kInfoParamsAction).size(), 2u);
    EXPECT_EQ(screen->segmentedControl().selectedSegmentIndex(), 2);
}

// Runs every test in this fixture once per idiom.
TAMVO_BOTH_IDIOMS(GoodsInfoScreenTest);

}  // namespace

}  // namespace goods_info_screen_test
