// The phone goods lists against the scripted server, driven as a person
// would: sort, pull, tap a goods; and what a refused, unreadable or failed
// reply leaves on screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RecordingGoodsDetail.h"
#include "base/NotificationCenter.h"
#include "catalogue/CatalogueScreens.h"
#include "catalogue/KQPRDTBDelegate_iPhone.h"
#include "catalogue/KQSegment.h"
#include "catalogue/TamvoProductFliterVC_iPhone.h"
#include "gfx/Bitmap.h"
#include "kit/Button.h"
#include "kit/ClassRegistry.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/RemoteImageView.h"
#include "net/HttpClient.h"
#include "services/TamvoNetManager.h"
#include "services/TamvoProductManager.h"
#include "support/ScreenTest.h"
#include "ui/TamvoCommentStarView.h"
#include "ui/TamvoProductFliterCell_iPhone.h"
#include "ui/TamvoScreens.h"
#include "ui/UITableViewPull.h"

namespace goods_list_screen_test {

namespace {

// The category list is asked by GET; the keyword search is asked by POST.
constexpr const char* kGoodsListAction = "goods!goodsList.action";
constexpr const char* kGoodsSearchAction = "goods!search.action";

// A category of `total` goods; goods i costs 100 + i. Pages and price
// order as the request asks.
testing_support::FakeReply goodsListReply(const testing_support::RecordedRequest& request, int total) {
    // Reads a parameter from the query and falls back to the form body, so the same reply serves
    // GET and POST requests.
    auto value = [&](const char* name) {
        auto text = request.queryValue(name);
        return text.empty() ? request.formValue(name) : text;
    };
    // The ids start in ascending order.
    std::vector<int> ids(static_cast<size_t>(total), 0);
    for (int i = 0; i < total; ++i) ids[size_t(i)] = i;
    // Only price with desc reverses the ids; salesVolume and price asc keep the ascending order.
    if (value("page.orderBy") == "price" && value("page.order") == "desc")
        std::reverse(ids.begin(), ids.end());
    // A missing or unreadable page number gives 0 from atoi, so page 1 is served.
    const int page = std::max(1, std::atoi(value("page.pageNumber").c_str()));
    nlohmann::json goods = nlohmann::json::array();
    // Page p covers positions (p-1)*10 up to min(total, p*10)-1; with 25 goods, page 3 holds
    // positions 20 to 24 and page 4 is an empty list.
    for (int i = (page - 1) * 10; i < std::min(total, page * 10); ++i) {
        const int id = ids[size_t(i)];
        // Goods id costs 100+id, so goods 24 costs "124.00"; level id % 6 keeps the stars within 0
        // to 5.
        nlohmann::json entry{{"goodsId", std::to_string(id)},
                             {"name", "商品" + std::to_string(id)},
                             {"description", "说明" + std::to_string(id)},
                             {"price", std::to_string(100 + id) + ".00"},
                             {"commentcount", id},
                             {"level", id % 6}};
        // Only goods with an even id get a picture.
        if (id % 2 == 0) entry["imgurl"] = "/goods" + std::to_string(id) + ".png";
        goods.push_back(entry);
    }
    return testing_support::FakeReply::json(
        nlohmann::json{{"ResultStatus", 200}, {"goodsList", goods}}.dump());
}

class GoodsListPhoneTest : public testing_support::ScreenTest {
  protected:
    // The registry is cleared before the recording detail is installed and the catalogue screens
    // are registered.
    void SetUp() override {
        ScreenTest::SetUp();
        kit::ClassRegistry::shared().clear();
        catalogue_test::RecordingGoodsDetail::install();
        registerCatalogueScreens();
    }
    void TearDown() override {
        screen_.reset();
        kit::ClassRegistry::shared().clear();
        ScreenTest::TearDown();
    }
    // The handler computes each reply from its request; calling this again restores normal replies
    // after a case has scripted a failure.
    void serveCategory(int total) {
        server().handle(
            "GET", shopPath(kGoodsListAction),
            [total](const testing_support::RecordedRequest& r) { return goodsListReply(r, total); });
    }
    // Category 7 with path "1,7" is the category every list in this file asks for; the hidden bar
    // matches how the tests drive the screen.
    void showCategory() {
        screen_ = std::dynamic_pointer_cast<TamvoProductFliterVC>(
            createScreen("TamvoProductFliterVC_iPhone", "手机"));
        ASSERT_TRUE(screen_);
        screen_->setCategory_id("7");
        screen_->setPath_id("1,7");
        screen_->setTitle("手机");
        show(screen_, true);
        navigation()->setNavigationBarHidden(true);
    }
    // Counts every recorded goods list GET, whatever its page or order.
    size_t listRequests() const { return shopRequests("GET", kGoodsListAction).size(); }
    int rows() const {
        auto& table = *screen_->productTableView();
        return table.dataSource()->numberOfRowsInSection(table, 0);
    }
    // The rows shown: a list asked for anew (another sort) hides those of before until it comes.
    bool waitForRows(int count) {
        // A count alone is not enough: a list asked anew keeps the table hidden or reloading until
        // its reply is shown.
        return host().runUntil([&] {
            auto& table = *screen_->productTableView();
            return rows() == count && !table.reloading() && !table.isHidden();
        });
    }
    // Reads the name of the list model's first goods, so the list must hold at least one.
    std::string firstGoodsName() const {
        return base::json::stringValue(*screen_->list().goodsAt(0), "name");
    }
    // Button 1 is the price sort, as the order checks in the first test show.
    void tapSort(int index) {
        ASSERT_TRUE(host().tap(*screen_->segment().buttonAt(index)));
        host().settle();
    }
    void pullUp() {
        // As a pull past the last row does: the table loads until the list ends it.
        auto& table = *screen_->productTableView();
        // The pull-up needs the table's footer; without one the helper stops here.
        ASSERT_TRUE(table.footerView());
        table.reloadTableViewDataSource(*table.footerView());
        host().settle();
    }

    std::shared_ptr<TamvoProductFliterVC> screen_;
};

TEST_P(GoodsListPhoneTest, ACategorySortsByPricePagesToItsEndAndOpensAGoods) {
    // Twenty-five goods make three pages: 10, 10 and 5.
    serveCategory(25);
    showCategory();
    ASSERT_TRUE(waitForRows(10));
    // Goods 0 comes first in the sales order and costs 100, hence ￥100.00.
    EXPECT_EQ(firstGoodsName(), "商品0");
    EXPECT_TRUE(host().findByText("￥100.00"));
    // The comment count fits its label and keeps a margin from the screen's right edge.
    const double screenWidth = kit::Screen::main().bounds().size.width;
    // Each row's comment count is checked in window coordinates against the screen's right edge
    // minus 8, and its natural width must fit the label.
    for (auto* row : host().findAll<TamvoProductFliterCell_iPhone>([](auto&) { return true; })) {
        const auto& count = *row->goodsViews().favorLabel;
        ASSERT_NE(count.text().find("人)"), std::string::npos);
        EXPECT_LE(count.convertRect(count.bounds(), nullptr).maxX(), screenWidth - 8);
        EXPECT_LE(count.sizeThatFits({1000, 100}).width, count.bounds().size.width);
    }
    // The first request uses the default order, sales volume descending.
    auto first = shopRequests("GET", kGoodsListAction).front();
    EXPECT_EQ(first.queryValue("page.orderBy"), "salesVolume");
    EXPECT_EQ(first.queryValue("page.order"), "desc");

    // Price twice: ascending, then descending, and the order follows.
    tapSort(1);
    ASSERT_TRUE(host().runUntil([&] { return listRequests() == 2; }));
    ASSERT_TRUE(waitForRows(10));
    EXPECT_EQ(shopRequests("GET", kGoodsListAction).back().queryValue("page.order"), "asc");
    EXPECT_FALSE(screen_->segment().arrow()->isHidden());
    EXPECT_FALSE(screen_->segment().arrow()->isHighlighted());
    // A second price tap asks descending, so the reversed ids put 商品24 first.
    tapSort(1);
    ASSERT_TRUE(host().runUntil([&] { return listRequests() == 3 && firstGoodsName() == "商品24"; }));
    EXPECT_EQ(shopRequests("GET", kGoodsListAction).back().queryValue("page.order"), "desc");
    EXPECT_TRUE(screen_->segment().arrow()->isHighlighted());
    // The time lets the HUD of the sort go before pulling.
    host().advance(1.5);

    // Pull-up to 20 and 25, then the list says it has everything.
    pullUp();
    ASSERT_TRUE(waitForRows(20));
    pullUp();
    ASSERT_TRUE(waitForRows(25));
    EXPECT_EQ(shopRequests("GET", kGoodsListAction).back().queryValue("page.pageNumber"), "3");
    // Requests so far are the first load, asc, desc, page 2 and page 3, so five in all; this third
    // pull-up asks nothing and shows the all-loaded text.
    pullUp();
    EXPECT_EQ(hud().text, TamvoProductFliterVC::kAllLoadedText);
    host().advance(1);
    EXPECT_FALSE(screen_->productTableView()->reloading());
    EXPECT_EQ(listRequests(), 5u);

    // A goods opens its detail with its own summary; coming back asks nothing.
    auto* cell = host().find<TamvoProductFliterCell_iPhone>(
        [](TamvoProductFliterCell_iPhone& c) { return c.goodsViews().brandLabel->text() == "商品24"; });
    ASSERT_TRUE(cell);
    // Tapping 商品24 should push the recording detail that was installed in SetUp.
    ASSERT_TRUE(host().tap(*cell));
    host().advance(1);
    auto detail = std::dynamic_pointer_cast<catalogue_test::RecordingGoodsDetail>(
        navigation()->viewControllers().back());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(detail->summary);
    // The summary the detail gets is the tapped goods' own entry.
    EXPECT_EQ(base::json::stringValue(*detail->summary, "goodsId"), "24");
    EXPECT_TRUE(detail->hidesBottomBarWhenPushed());
    navigation()->popViewControllerAnimated(false);
    host().advance(1);
    // Coming back neither asks again nor loses any of the 25 rows.
    EXPECT_EQ(listRequests(), 5u);
    EXPECT_EQ(rows(), 25);
    // Back on the list, the tapped row is no longer highlighted.
    EXPECT_FALSE(screen_->productTableView()->indexPathForSelectedRow());
    EXPECT_FALSE(cell->isSelected());
}

// Goods 0 to 4 come with a picture and five stars, 5 to 9 with neither: a
// row reused further down shows nothing of the goods it showed before.
TEST_P(GoodsListPhoneTest, ARecycledRowKeepsNoPictureOrStarsOfItsPreviousGoods) {
    // One orange 60x60 PNG is served for the pictures of goods 0 to 4.
    gfx::Bitmap bitmap({60, 60}, 1);
    bitmap.context().fillRect({0, 0, 60, 60}, gfx::Color::orange());
    // Keeps only the path of the image base URL after the server's own URL, so the picture replies
    // are registered under the paths the rows will ask.
    const auto imagePrefix = TamvoNetManager::shopImageBaseUrl().substr(server().url().size());
    nlohmann::json goods = nlohmann::json::array();
    for (int id = 0; id < 10; ++id) {
        nlohmann::json entry{{"goodsId", std::to_string(id)},
                             {"name", "商品" + std::to_string(id)},
                             {"price", "100.00"},
                             {"commentcount", id},
                             {"level", id < 5 ? 5 : 0}};
        if (id < 5) {
            entry["imgurl"] = "/goods" + std::to_string(id) + ".png";
            server().reply("GET", imagePrefix + "/goods" + std::to_string(id) + ".png",
                           testing_support::FakeReply{200, bitmap.pngData(), "image/png", {}});
        }
        goods.push_back(entry);
    }
    replyShop("GET", kGoodsListAction, nlohmann::json{{"ResultStatus", 200}, {"goodsList", goods}}.dump());
    showCategory();
    ASSERT_TRUE(waitForRows(10));
    auto cellOf = [&](const std::string& name) {
        return host().find<TamvoProductFliterCell_iPhone>(
            [&](TamvoProductFliterCell_iPhone& c) { return c.goodsViews().brandLabel->text() == name; });
    };
    // Advances 0.1 s per poll until 商品0's picture has loaded and replaced the placeholder.
    ASSERT_TRUE(host().runUntil([&] {
        host().advance(0.1);
        auto* first = cellOf("商品0");
        const auto& picture = first ? first->goodsViews().productImageView : nullptr;
        return picture && picture->image() && picture->image() != picture->placeholder();
    }));
    EXPECT_EQ(cellOf("商品0")->goodsViews().commentStartView->rateNum(), 5);

    // Scrolling to row 9 makes the table reuse the cells that showed goods 0 to 4.
    screen_->productTableView()->scrollToRowAtIndexPath(kit::IndexPath::forRow(9, 0),
                                                        kit::TableViewScrollPosition::Bottom, false);
    host().settle();
    host().advance(1);
    auto shown = host().findAll<TamvoProductFliterCell_iPhone>(
        [](TamvoProductFliterCell_iPhone& c) { return host::HeadlessHost::isVisible(c); });
    int checked = 0;
    for (auto* cell : shown) {
        const auto name = cell->goodsViews().brandLabel->text();
        // The names hold one digit, so the text comparison skips exactly 商品0 to 商品4.
        if (name < "商品5") continue;
        SCOPED_TRACE(name);
        const auto& picture = *cell->goodsViews().productImageView;
        EXPECT_EQ(picture.imageURL(), "");
        EXPECT_EQ(picture.image(), picture.placeholder());
        EXPECT_EQ(cell->goodsViews().commentStartView->rateNum(), 0);
        ++checked;
    }
    // At least three of goods 5 to 9 must have been on screen and checked.
    EXPECT_GE(checked, 3);
}

TEST_P(GoodsListPhoneTest, FailuresKeepTheGoodsAndTheRightPictureShows) {
    // Fifteen goods make two pages, so a pull-up asks page 2.
    serveCategory(15);
    showCategory();
    ASSERT_TRUE(waitForRows(10));

    struct Case {
        const char* name;
        std::function<void()> script;
        bool noNetworkPicture;
    };
    // Status 999 keeps the table shown and the filter enabled; an unreadable reply and a dropped
    // connection hide the table behind the no-network picture and disable the filter.
    const Case cases[] = {
        {"status 999", [&] { replyShopStatus("GET", kGoodsListAction, 999); }, false},
        {"unreadable",
         [&] {
             server().reply("GET", shopPath(kGoodsListAction), testing_support::FakeReply::text("<html>"));
         },
         true},
        {"transport", [&] { server().dropConnection("GET", shopPath(kGoodsListAction)); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The script replaces only the next goods list reply; the pull-up below asks page 2.
        c.script();
        const size_t before = listRequests();
        pullUp();
        ASSERT_TRUE(host().runUntil(
            [&] { return listRequests() == before + 1 && !screen_->productTableView()->reloading(); }));
        host().advance(1.5);
        // The failed page changes nothing: 10 rows, page 1, another page still to ask, and no
        // spinner.
        EXPECT_EQ(rows(), 10);
        EXPECT_EQ(screen_->list().currentPage(), 1u);
        EXPECT_TRUE(screen_->list().hasNextPage());
        EXPECT_EQ(hud().kind == ProgressHUD::Kind::spinner, false);
        EXPECT_EQ(screen_->productTableView()->isHidden(), c.noNetworkPicture);
        EXPECT_EQ(screen_->filterBtn().isEnabled(), !c.noNetworkPicture);
        if (c.noNetworkPicture && std::string(c.name) == "transport")
            EXPECT_TRUE(keepScreenshot("catalogue-nonetwork-" + idiomName() + ".png"));
        // Normal replies come back before the reload, and before the next case for status 999.
        serveCategory(15);
        if (c.noNetworkPicture) {
            // The reload asks the failed page again and the goods come back.
            auto* reload = host().findByText(TamvoProductFliterVC::kReloadTitle);
            ASSERT_TRUE(reload);
            ASSERT_TRUE(host().tap(*reload));
            ASSERT_TRUE(waitForRows(15));
            EXPECT_EQ(shopRequests("GET", kGoodsListAction).back().queryValue("page.pageNumber"), "2");
            EXPECT_FALSE(screen_->productTableView()->isHidden());
            auto& table = *screen_->productTableView();
            // A header pull asks page 1 alone, so the next case starts from 10 rows on page 1
            // again.
            table.reloadTableViewDataSource(*table.headerView());
            ASSERT_TRUE(waitForRows(10));
            // 重新加载's wait lasts until every request it made has ended,
            // its rows' pictures too: the next case starts once they have.
            ASSERT_TRUE(host().runUntil([] { return net::HttpClient::requestsUnderWay() == 0; }));
            host().advance(0.5);
        }
    }
}

TEST_P(GoodsListPhoneTest, APullUpOvertakenByASortIsDroppedWhenItsReplyComesLate) {
    serveCategory(25);
    showCategory();
    ASSERT_TRUE(waitForRows(10));
    // A request holding only page number 2 gives the sales order's page 2, ids 10 to 19.
    testing_support::RecordedRequest pageTwo;
    pageTwo.query = {{"page.pageNumber", "2"}};
    // The held reply waits until release, so the sort below overtakes it.
    server().hold("GET", shopPath(kGoodsListAction), goodsListReply(pageTwo, 25));
    pullUp();
    ASSERT_TRUE(host().runUntil([&] { return listRequests() == 2; }));
    // Normal replies are restored, so the sort's request is answered at once.
    serveCategory(25);
    tapSort(1);
    // Only the held request is still under way: the price order's page 1 is shown.
    ASSERT_TRUE(host().runUntil(
        [&] { return listRequests() == 3 && net::HttpClient::requestsUnderWay() == 1 && rows() == 10; }));
    EXPECT_EQ(screen_->list().order(), "asc");
    // The held page 2 of the sales order arrives after the price order's page 1.
    server().release();
    ASSERT_TRUE(host().runUntil([] { return net::HttpClient::requestsUnderWay() == 0; }));
    host().advance(1.5);
    EXPECT_EQ(rows(), 10);
    EXPECT_EQ(screen_->list().currentPage(), 1u);
    EXPECT_EQ(firstGoodsName(), "商品0");
    EXPECT_EQ(screen_->list().order(), "asc");
}

TEST_P(GoodsListPhoneTest, AKeywordListSearchesAndAnEmptyReplyShowsTheNoGoodsPicture) {
    // A reply without goodsList counts as no goods.
    replyShop("POST", kGoodsSearchAction, R"({"ResultStatus":200})");
    screen_ = std::dynamic_pointer_cast<TamvoProductFliterVC>(createScreen("TamvoProductFliterVC", "搜索"));
    ASSERT_TRUE(screen_);
    screen_->setKeyWords("没有的东西");
    // Keyword mode asks the search action by POST, with the keyword as goods.name.
    screen_->setFilterType(GoodsList::kKeywordMode);
    show(screen_, true);
    navigation()->setNavigationBarHidden(true);
    // Waits for the no-goods picture, which comes with the table hidden and the filter button
    // hidden.
    ASSERT_TRUE(host().runUntil([&] { return !screen_->emptyProductView().isHidden(); }));
    auto request = shopRequests("POST", kGoodsSearchAction);
    ASSERT_EQ(request.size(), 1u);
    EXPECT_EQ(request.front().formValue("goods.name"), "没有的东西");
    EXPECT_TRUE(screen_->filterBtn().isHidden());
    EXPECT_TRUE(screen_->productTableView()->isHidden());
    host().advance(1.5);
    EXPECT_TRUE(keepScreenshot("catalogue-empty-" + idiomName() + ".png"));

    // The list's own search field, which shows the keyword, asks a new one (typed over it) from
    // page 1 and keeps it in the history.
    EXPECT_EQ(screen_->searchField().text(), "没有的东西");
    replyShop("POST", kGoodsSearchAction,
              R"({"ResultStatus":200,"goodsList":[{"goodsId":"5","name":"手机壳"}]})");
    ASSERT_TRUE(host().tap(screen_->searchField()));
    // Five deletions remove all five characters of the keyword, so only the typed " 手机 " is left.
    ASSERT_TRUE(host().deleteBackward(5));
    ASSERT_TRUE(host().typeText(" 手机 "));
    ASSERT_TRUE(host().pressReturn());
    ASSERT_TRUE(host().runUntil([&] { return rows() == 1; }));
    request = shopRequests("POST", kGoodsSearchAction);
    ASSERT_EQ(request.size(), 2u);
    // The keyword is sent trimmed and from page 1.
    EXPECT_EQ(request.back().formValue("goods.name"), "手机");
    EXPECT_EQ(request.back().formValue("page.pageNumber"), "1");
    EXPECT_FALSE(screen_->productTableView()->isHidden());
    // The new keyword is the newest entry in the history.
    EXPECT_EQ(TamvoProductManager::shareManager()->searchHisArray().back(), "手机");
}

TEST_P(GoodsListPhoneTest, AFilterAsksItsGoodsFromPageOneAndAClearedFilterReturnsToTheCategory) {
    serveCategory(25);
    replyShop("POST", "goods!searchOfParams.action",
              R"({"ResultStatus":200,"goodsList":[{"goodsId":"90","name":"滤后商品"}]})");
    showCategory();
    ASSERT_TRUE(waitForRows(10));
    // Page 2 is loaded first, so the filter's page 1 shows it starts the list anew.
    pullUp();
    ASSERT_TRUE(waitForRows(20));

    // Posts the parameters the filter panel would send; the list asks the goods by POST with its
    // own path "1,7" and page 1.
    base::NotificationCenter::defaultCenter().post(
        TamvoProductFliterVC_iPhone::kFilterNotification, {},
        {{"goodsCategory.id", std::string("7")}, {"goods.brand.id", std::string("3")}});
    ASSERT_TRUE(waitForRows(1));
    auto filtered = shopRequests("POST", "goods!searchOfParams.action");
    ASSERT_EQ(filtered.size(), 1u);
    EXPECT_EQ(filtered.front().formValue("goods.brand.id"), "3");
    EXPECT_EQ(filtered.front().formValue("goodsCategory.path"), "1,7");
    EXPECT_EQ(filtered.front().formValue("page.pageNumber"), "1");

    // The panel cleared to the category alone: the category again, page 1.
    base::NotificationCenter::defaultCenter().post(TamvoProductFliterVC_iPhone::kFilterNotification, {},
                                                   {{"goodsCategory.id", std::string("7")}});
    // Parameters holding the category alone bring back category mode and page 1, with no second
    // filter request.
    ASSERT_TRUE(waitForRows(10));
    EXPECT_EQ(screen_->list().filterType(), GoodsList::kCategoryMode);
    EXPECT_EQ(shopRequests("GET", kGoodsListAction).back().queryValue("page.pageNumber"), "1");
    EXPECT_EQ(shopRequests("POST", "goods!searchOfParams.action").size(), 1u);
}

// Only the phone idiom is run for these lists.
INSTANTIATE_TEST_SUITE_P(Phone, GoodsListPhoneTest, ::testing::Values(kit::Idiom::Phone),
                         ::testing_support::IdiomTestName());

}  // namespace

}  // namespace goods_list_screen_test
