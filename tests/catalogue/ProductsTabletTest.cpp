// The tablet products tab against the scripted server: the category list
// points the goods list beside it, the third row lays the recharge screen
// over it once, tiles open their own goods, and the root's keyword search.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "RecordingGoodsDetail.h"
#include "base/NotificationCenter.h"
#include "catalogue/CatalogueScreens.h"
#include "catalogue/FilterChoices.h"
#include "catalogue/TamvoCategoryVC_iPad.h"
#include "catalogue/TamvoParaDetailFliter.h"
#include "catalogue/TamvoProductFliterVC_iPad.h"
#include "catalogue/TamvoProductParaFliter.h"
#include "catalogue/TamvoProductVC_iPad.h"
#include "kit/Button.h"
#include "kit/ClassRegistry.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "net/HttpClient.h"
#include "support/ScreenTest.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoProductFliterCell_iPad.h"
#include "ui/TamvoScreens.h"
#include "ui/UITableViewPull.h"

namespace products_tablet_test {

namespace {

// Shop action names, given relative to the shop: `replyShop`, `shopRequests` and `shopPath` below
// take them in this form.
constexpr const char* kTabletCategoryAction = "goods!goodsCategoryList.action";
constexpr const char* kTabletGoodsListAction = "goods!goodsList.action";
constexpr const char* kTabletSearchAction = "goods!search.action";

// Builds a category list reply whose row r has id 10+r and path "1,<id>". With `count` 5 the ids
// run "10" to "14". The goods handler names goods after that id, so a tap on row 3 ends with goods
// named "c13商品0".
std::string tabletCategories(int count) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        list.push_back({{"id", std::to_string(10 + i)},
                        {"name", "分类" + std::to_string(i)},
                        {"metaDescription", "说明" + std::to_string(i)},
                        {"iconPath", "/icon.png"},
                        {"path", "1," + std::to_string(10 + i)}});
    // ResultStatus 200 is the success status these replies carry; a status such as 999 is answered
    // through `replyShopStatus` in the last test.
    return nlohmann::json{{"ResultStatus", 200}, {"goodsCategoryList", list}}.dump();
}

// Seven goods of the asked category, named after it.
testing_support::FakeReply tabletGoods(const std::string& prefix) {
    nlohmann::json goods = nlohmann::json::array();
    // Goods i costs 10*(i+1), so prices run "10.00" to "70.00". Its level is i % 6, so goods 6
    // wraps back to level 0. The id is prefix-i, which the tile test checks as "c11-3".
    for (int i = 0; i < 7; ++i)
        goods.push_back({{"goodsId", prefix + "-" + std::to_string(i)},
                         {"name", prefix + "商品" + std::to_string(i)},
                         {"description", "说明"},
                         {"price", std::to_string(10 * (i + 1)) + ".00"},
                         {"commentcount", i},
                         {"level", i % 6}});
    // Wrapped as a JSON reply so the handlers below can return it for any category or keyword.
    return testing_support::FakeReply::json(
        nlohmann::json{{"ResultStatus", 200}, {"goodsList", goods}}.dump());
}

// Each test creates its own tablet products screen into `screen_`. The fixture fixes the server's
// answers before any screen exists, so the first requests a screen makes already find them.
class ProductsTabletTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Empties the registry before anything is registered, so classes registered by an earlier
        // test cannot answer `createScreen` here. The goods detail and catalogue screens are
        // registered after it.
        kit::ClassRegistry::shared().clear();
        catalogue_test::RecordingGoodsDetail::install();
        registerCatalogueScreens();
        // The recharge is the checkout's screen: a stand-in titled as the row.
        for (const char* name : {"TamvoRechargeVC_iPhone", "TamvoRechargeVC_iPad"})
            kit::ClassRegistry::shared().registerClass(name, [] {
                // A bare view controller titled as the row, registered under both recharge class
                // names, so the category list can make and overlay a recharge screen without the
                // checkout code.
                auto screen = std::make_shared<kit::ViewController>();
                screen->setTitle("话费充值");
                return screen;
            });
        // Five categories, so rows 0 to 4 exist for the taps in the tests.
        replyShop("GET", kTabletCategoryAction, tabletCategories(5));
        // Echoes the asked `goodsCategory.id` into the goods names. The first shown name therefore
        // tells which category's page was answered: id 11 gives "c11商品0".
        server().handle("GET", shopPath(kTabletGoodsListAction),
                        [](const testing_support::RecordedRequest& r) {
                            return tabletGoods("c" + r.queryValue("goodsCategory.id"));
                        });
        // A keyword search is a POST whose form field `goods.name` is echoed with a "k" prefix.
        // Keyword 手机 gives "k手机商品0".
        server().handle("POST", shopPath(kTabletSearchAction), [](const testing_support::RecordedRequest& r) {
            return tabletGoods("k" + r.formValue("goods.name"));
        });
    }
    void TearDown() override {
        // The screen is dropped first, then the registrations, and only then does the base fixture
        // tear down.
        screen_.reset();
        kit::ClassRegistry::shared().clear();
        ScreenTest::TearDown();
    }
    TamvoProductFliterVC_iPad& list() { return *screen_->productList(); }
    // Rows come from the table's data source for section 0. Seven goods at two tiles per row give
    // 4 rows, since 7/2 rounds up.
    int listRows() {
        auto& table = *list().productTableView();
        return table.dataSource()->numberOfRowsInSection(table, 0);
    }
    std::string firstName() {
        // Empty when no goods is loaded yet. Wait conditions can therefore poll it before the
        // first page arrives without dereferencing a missing goods.
        const auto* goods = list().list().goodsAt(0);
        return goods ? base::json::stringValue(*goods, "name") : std::string();
    }
    // Calls the category table's delegate as a tap on `row` would, then settles the host so the
    // work that selection starts can run. It always returns true.
    bool tapCategory(int row) {
        auto& table = *screen_->leftViewController()->productTableView();
        table.delegate()->didSelectRowAtIndexPath(table, kit::IndexPath::forRow(row, 0));
        host().settle();
        return true;
    }

    std::shared_ptr<TamvoProductVC_iPad> screen_;
};

TEST_P(ProductsTabletTest, ACategoryFillsTheTilesTheThirdRowLaysTheRechargeOverOnceAndATileOpensItsGoods) {
    screen_ = std::dynamic_pointer_cast<TamvoProductVC_iPad>(createScreen("TamvoProductVC_iPad", "产品"));
    ASSERT_TRUE(screen_);
    show(screen_, false);
    // Waits for category 0 (id "10") to fill the goods list after the screen appears.
    ASSERT_TRUE(host().runUntil([&] { return listRows() == 4 && firstName() == "c10商品0"; },
                                testing_support::kPatience));
    // The category list announces its row 0 choice once on load; that post is what points the
    // goods list at id "10".
    EXPECT_EQ(postCount(TamvoCategoryVC_iPad::kCategorySelectNotification), 1);
    // Seven goods: four rows, the last right tile hidden.
    host().advance(1);
    auto tiles = host().findAll<TamvoProductFliterCell_iPad>();
    ASSERT_FALSE(tiles.empty());
    EXPECT_TRUE(host().findByText("c10商品6"));

    // Row 2 twice: one recharge overlay; row 3 takes it away and loads its goods.
    tapCategory(2);
    // A second tap on the same row must not stack another overlay; the count below checks this.
    tapCategory(2);
    auto charge = screen_->leftViewController()->chargeVC();
    ASSERT_TRUE(charge);
    int overlays = 0;
    // Counts how often the recharge view appears among the goods list view's direct subviews.
    for (const auto& sub : list().view()->subviews()) overlays += sub == charge->view();
    EXPECT_EQ(overlays, 1);
    tapCategory(3);
    // Choosing a normal row takes the overlay out of the view tree.
    EXPECT_EQ(charge->view()->superview(), nullptr);
    ASSERT_TRUE(host().runUntil([&] { return firstName() == "c13商品0"; }, testing_support::kPatience));
    EXPECT_EQ(screen_->leftViewController()->lastSelectedRow(), 3);
    // A category switch asks from the first page.
    EXPECT_EQ(shopRequests("GET", kTabletGoodsListAction).back().queryValue("page.pageNumber"), "1");
    tapCategory(2);
    EXPECT_EQ(screen_->leftViewController()->chargeVC(), charge) << "made once and kept";
    // Row 1 takes the overlay off and loads category id 11 for the tile checks.
    tapCategory(1);

    // The right tile of the second row is goods 3.
    ASSERT_TRUE(host().runUntil([&] { return firstName() == "c11商品0"; }, testing_support::kPatience));
    host().advance(1);
    // A hidden tile may still carry old text, so only a visible one showing goods 3 counts.
    auto* tile = host().find<TamvoProductFliterView_iPad>([](TamvoProductFliterView_iPad& t) {
        return t.goodsViews().brandLabel->text() == "c11商品3" && !t.isHidden();
    });
    ASSERT_TRUE(tile);
    // At two tiles per row, goods 3 sits in row 3/2 = 1 and column 3%2 = 1 of section 0.
    EXPECT_EQ(tile->indexPath(), (TamvoTilePath{0, 1, 1}));
    ASSERT_TRUE(host().tap(*tile));
    host().advance(1);
    auto pane = screen_->rightViewController();
    auto detail =
        std::dynamic_pointer_cast<catalogue_test::RecordingGoodsDetail>(pane->viewControllers().back());
    ASSERT_TRUE(detail);
    EXPECT_EQ(base::json::stringValue(*detail->summary, "goodsId"), "c11-3");
    // While a detail is shown the category list refuses taps; the tap on row 4 below answers with
    // an alert instead of loading.
    EXPECT_FALSE(screen_->leftViewController()->isCanClick());
    tapCategory(4);
    EXPECT_TRUE(visibleAlert());
    // A goods put in the cart returns the pane to the list.
    base::NotificationCenter::defaultCenter().post(TamvoProductFliterVC_iPad::kAddedToCartNotification);
    host().advance(1);
    // Only the goods list is left on the pane's stack.
    EXPECT_EQ(pane->viewControllers().size(), 1u);
    EXPECT_TRUE(screen_->leftViewController()->isCanClick());
}

TEST_P(ProductsTabletTest, TheFilterPanelOpensBesideThePaneAndItsChoiceAsksTheMatchingGoods) {
    // One brand entry and one attribute whose `propertyIndex` is 3 and whose values are "3G" and
    // "4G".
    replyShop("GET", "goods!allParams.action",
              R"({"ResultStatus":200,"brandlist":[{"brand_name":"甲","brand_id":"b1"}],
                  "attributeList":[{"name":"网络","propertyIndex":3,"list":["3G","4G"]}]})");
    replyShop("POST", "goods!searchOfParams.action",
              R"({"ResultStatus":200,"goodsList":[{"goodsId":"9","name":"滤后商品"}]})");
    screen_ = std::dynamic_pointer_cast<TamvoProductVC_iPad>(createScreen("TamvoProductVC_iPad", "产品"));
    show(screen_, false);
    ASSERT_TRUE(host().runUntil([&] { return firstName() == "c10商品0"; }, testing_support::kPatience));
    auto& panel = *list().paraFliter();
    // The category list's choice reached the panel, which asked its parameters.
    ASSERT_TRUE(
        host().runUntil([&] { return panel.choices()->rowCount() == 2; }, testing_support::kPatience));
    EXPECT_EQ(panel.category_id(), "10");
    host().advance(1);
    ASSERT_FALSE(list().filterBtn().isHidden());
    // The screen's centre before the panel opens; opening slides it left by the panel's width.
    const double centreX = screen_->view()->center().x;
    ASSERT_TRUE(host().tap(list().filterBtn()));
    host().advance(1);
    EXPECT_TRUE(list().isParaFliterOpen());
    EXPECT_EQ(screen_->view()->center().x, centreX - TamvoProductFliterVC_iPad::kPanelWidth);
    // The goods table takes no touches while the panel is open.
    EXPECT_FALSE(list().productTableView()->isUserInteractionEnabled());

    auto& rows = *panel.paraFliterTableView();
    // Row 1 is the attribute row; selecting it pushes that attribute's value list.
    rows.delegate()->didSelectRowAtIndexPath(rows, kit::IndexPath{1, 0});
    host().advance(1);
    auto values = std::dynamic_pointer_cast<TamvoParaDetailFliter_iPad>(
        panel.navigationController()->viewControllers().back());
    ASSERT_TRUE(values);
    // Value row 1 is "4G", the second entry of the attribute's list.
    values->paraTableView()->delegate()->didSelectRowAtIndexPath(*values->paraTableView(),
                                                                 kit::IndexPath{1, 0});
    host().advance(1);
    EXPECT_TRUE(host().findByText("4G"));

    ASSERT_TRUE(host().tap(panel.doneButton()));
    ASSERT_TRUE(host().runUntil([&] { return firstName() == "滤后商品"; }, testing_support::kPatience));
    host().advance(1);
    EXPECT_FALSE(list().isParaFliterOpen());
    EXPECT_EQ(screen_->view()->center().x, centreX);
    EXPECT_TRUE(list().productTableView()->isUserInteractionEnabled());
    // Exactly one filtered request is made. The form field name ends in the attribute's
    // `propertyIndex` (3), giving `goods.goodsAttributeValue3`, and it carries the current
    // category id.
    auto asked = shopRequests("POST", "goods!searchOfParams.action");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front().formValue("goods.goodsAttributeValue3"), "4G");
    EXPECT_EQ(asked.front().formValue("goodsCategory.id"), "10");
}

TEST_P(ProductsTabletTest, TheRootsKeywordSearchShowsTheKeywordsGoodsWithoutTheFilterButton) {
    screen_ = std::dynamic_pointer_cast<TamvoProductVC_iPad>(createScreen("TamvoProductVC_iPad", "产品"));
    show(screen_, false);
    ASSERT_TRUE(host().runUntil([&] { return firstName() == "c10商品0"; }, testing_support::kPatience));
    // The same notification the root's search posts, carrying the keyword under "name".
    base::NotificationCenter::defaultCenter().post(TamvoProductFliterVC_iPad::kSearchActionNotification, {},
                                                   {{"name", std::string("手机")}});
    ASSERT_TRUE(host().runUntil([&] { return firstName() == "k手机商品0"; }, testing_support::kPatience));
    // Keyword results have no parameters to filter, so the filter button stays hidden.
    EXPECT_TRUE(list().filterBtn().isHidden());
    EXPECT_EQ(list().list().filterType(), GoodsList::kKeywordMode);
}

TEST_P(ProductsTabletTest, AnEmptyListAfterAFailedFirstRequestIsAskedAgainOnTheNextAppearance) {
    // The first category request fails at the transport level.
    server().dropConnection("GET", shopPath(kTabletCategoryAction));
    screen_ = std::dynamic_pointer_cast<TamvoProductVC_iPad>(createScreen("TamvoProductVC_iPad", "产品"));
    show(screen_, false);
    auto categories = screen_->leftViewController();
    ASSERT_TRUE(host().runUntil(
        [&] {
            // Waits for the failed request and for the HUD to be taken down again.
            return shopRequests("GET", kTabletCategoryAction).size() == 1 &&
                   hud().kind == ProgressHUD::Kind::hidden;
        },
        testing_support::kPatience));
    EXPECT_TRUE(categories->categories().empty());
    EXPECT_EQ(postCount(TamvoCategoryVC_iPad::kCategorySelectNotification), 0) << "no row 0 to point at";

    replyShop("GET", kTabletCategoryAction, tabletCategories(3));
    // With the category list still empty, the next appearance asks again. This time it receives
    // three categories and loads the goods for id "10".
    categories->viewWillAppear(false);
    ASSERT_TRUE(host().runUntil([&] { return firstName() == "c10商品0"; }, testing_support::kPatience));
    EXPECT_EQ(categories->categories().size(), 3u);
}

// As on the phone: a refused page keeps the goods, an unreadable or lost one
// shows the no-network picture, a late page of an earlier category is dropped,
// and the busy HUD ends every time.
TEST_P(ProductsTabletTest, RefusedLostAndLatePagesEndTheBusyHudAsOnThePhone) {
    screen_ = std::dynamic_pointer_cast<TamvoProductVC_iPad>(createScreen("TamvoProductVC_iPad", "产品"));
    ASSERT_TRUE(screen_);
    show(screen_, false);
    ASSERT_TRUE(host().runUntil([&] { return listRows() == 4 && firstName() == "c10商品0"; },
                                testing_support::kPatience));
    // Reinstalls the echoing goods handler, since each case's script replaces it with a refusal,
    // an HTML body or a dropped connection.
    const auto serveGoods = [&] {
        server().handle("GET", shopPath(kTabletGoodsListAction),
                        [](const testing_support::RecordedRequest& r) {
                            return tabletGoods("c" + r.queryValue("goodsCategory.id"));
                        });
    };
    const auto goodsRequests = [&] { return shopRequests("GET", kTabletGoodsListAction).size(); };
    struct Case {
        const char* name;
        std::function<void()> script;
        bool noNetworkPicture;
    };
    // Each case gives the expected outcome: the refusal keeps the table shown, while unreadable or
    // lost pages hide it for the no-network picture.
    const Case cases[] = {
        {"status 999", [&] { replyShopStatus("GET", kTabletGoodsListAction, 999); }, false},
        {"unreadable",
         [&] {
             server().reply("GET", shopPath(kTabletGoodsListAction),
                            testing_support::FakeReply::text("<html>"));
         },
         true},
        {"transport", [&] { server().dropConnection("GET", shopPath(kTabletGoodsListAction)); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.script();
        const auto before = goodsRequests();
        tapCategory(3);
        // Every page asked is answered before the count is read: one tap, one request.
        ASSERT_TRUE(host().runUntil(
            [&] { return goodsRequests() >= before + 1 && net::HttpClient::requestsUnderWay() == 0; },
            testing_support::kPatience))
            << "still under way " << net::HttpClient::requestsUnderWay();
        EXPECT_EQ(goodsRequests(), before + 1);
        // 1.5 seconds lets the HUD and the pull view finish their animations before their state is
        // read.
        host().advance(1.5);
        EXPECT_NE(hud().kind, ProgressHUD::Kind::spinner);
        EXPECT_FALSE(list().productTableView()->reloading());
        EXPECT_EQ(list().productTableView()->isHidden(), c.noNetworkPicture);
        if (!c.noNetworkPicture) {
            EXPECT_EQ(firstName(), "c10商品0");
        }
        while (visibleAlert()) pressAlertButton(0);
        serveGoods();
        // A refused page keeps category 0's goods in sight, so they tell
        // nothing of this tap's page: the wait is for its request, answered.
        const auto beforeBack = goodsRequests();
        tapCategory(0);
        ASSERT_TRUE(host().runUntil(
            [&] {
                return goodsRequests() == beforeBack + 1 && net::HttpClient::requestsUnderWay() == 0 &&
                       firstName() == "c10商品0" && !list().productTableView()->isHidden();
            },
            testing_support::kPatience));
        host().advance(1.5);
    }

    // Category 3's page comes back after category 4's: category 4 stays.
    server().hold("GET", shopPath(kTabletGoodsListAction), tabletGoods("c13"));
    const auto before = goodsRequests();
    tapCategory(3);
    ASSERT_TRUE(host().runUntil([&] { return goodsRequests() == before + 1; }, testing_support::kPatience));
    // Requests after the held one are answered normally again, so category 4's page arrives first.
    serveGoods();
    tapCategory(4);
    ASSERT_TRUE(host().runUntil([&] { return firstName() == "c14商品0"; }, testing_support::kPatience));
    // Category 3's page now arrives after category 4's page is shown; the checks below expect it
    // to be dropped.
    server().release();
    ASSERT_TRUE(
        host().runUntil([] { return net::HttpClient::requestsUnderWay() == 0; }, testing_support::kPatience));
    host().advance(1.5);
    EXPECT_EQ(firstName(), "c14商品0");
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
    EXPECT_FALSE(list().productTableView()->reloading());
}

// The suite runs only under the tablet idiom; `IdiomTestName` names the instance by that idiom.
INSTANTIATE_TEST_SUITE_P(Tablet, ProductsTabletTest, ::testing::Values(kit::Idiom::Tablet),
                         ::testing_support::IdiomTestName());

}  // namespace

}  // namespace products_tablet_test
