// The phone products tab against the scripted server: the categories, what
// a row opens, and a list asked again after a failed first request.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "catalogue/CatalogueScreens.h"
#include "catalogue/TamvoProductCell_iPhone.h"
#include "catalogue/TamvoProductFliterVC.h"
#include "catalogue/TamvoProductVC_iPhone.h"
#include "kit/ClassRegistry.h"
#include "kit/NavigationController.h"
#include "services/TamvoProductManager.h"
#include "support/ScreenTest.h"
#include "ui/TamvoComingSoonViewController.h"
#include "ui/TamvoScreens.h"

namespace category_screen_test {

namespace {

// The only action this file scripts besides the search in the history test.
constexpr const char* kCategoryAction = "goods!goodsCategoryList.action";

// Entry i gets id 10+i, name 分类i and path "1,(10+i)"; for example, categoriesBody(2) lists ids
// "10" and "11".
std::string categoriesBody(int count) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        list.push_back({{"id", std::to_string(10 + i)},
                        {"name", "分类" + std::to_string(i)},
                        {"metaDescription", "说明" + std::to_string(i)},
                        {"iconPath", "/icon" + std::to_string(i) + ".png"},
                        {"path", "1," + std::to_string(10 + i)}});
    return nlohmann::json{{"ResultStatus", 200}, {"goodsCategoryList", list}}.dump();
}

class CategoryPhoneTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        kit::ClassRegistry::shared().clear();
        registerCatalogueScreens();
        // The recharge is the checkout's screen: a stand-in titled as the row.
        for (const char* name : {"TamvoRechargeVC_iPhone", "TamvoRechargeVC_iPad"})
            kit::ClassRegistry::shared().registerClass(name, [] {
                auto screen = std::make_shared<kit::ViewController>();
                screen->setTitle("话费充值");
                return screen;
            });
    }
    // The screen is released before the registry is cleared and the base teardown runs.
    void TearDown() override {
        screen_.reset();
        kit::ClassRegistry::shared().clear();
        ScreenTest::TearDown();
    }
    // A failing ASSERT here leaves only this helper, so a test that calls it goes on running.
    void showCategories() {
        screen_ =
            std::dynamic_pointer_cast<TamvoProductVC_iPhone>(createScreen("TamvoProductVC_iPhone", "产品"));
        ASSERT_TRUE(screen_);
        show(screen_, true);
    }
    // Counts the category requests the server has recorded so far.
    size_t requests() const { return shopRequests("GET", kCategoryAction).size(); }
    // Counts the rows the table's data source gives for section 0; screen_ must already be set.
    int rows() const {
        return screen_->productTableView()->dataSource()->numberOfRowsInSection(*screen_->productTableView(),
                                                                                0);
    }
    // Taps the row that shows `name` and lets the push run.
    std::shared_ptr<kit::ViewController> tapRow(const std::string& name) {
        // The cell is found by its title label; null comes back if no row shows `name` or the tap
        // is refused.
        auto* cell = host().find<TamvoProductCell_iPhone>(
            [&](TamvoProductCell_iPhone& c) { return c.productTitleLabel().text() == name; });
        if (!cell || !host().tap(*cell)) return nullptr;
        // One second lets the push animation end before the top of the stack is read.
        host().advance(1);
        auto opened = navigation()->viewControllers().back();
        // If the categories are still on top, nothing was pushed.
        if (opened == screen_) return nullptr;
        // The opened screen is popped without animation and the host settles, so the next tap
        // starts from the categories again.
        navigation()->popViewControllerAnimated(false);
        host().settle();
        return opened;
    }

    std::shared_ptr<TamvoProductVC_iPhone> screen_;
};

// Four rows: rows 0 and 3 open a goods list titled as the row, and row 2 (the third) opens the
// recharge.
TEST_P(CategoryPhoneTest, ARowOpensItsGoodsListAndTheThirdAlwaysTheRecharge) {
    replyShop("GET", kCategoryAction, categoriesBody(4));
    showCategories();
    // Waits for the reply to fill all four rows; the HUD check below needs the extra second.
    ASSERT_TRUE(host().runUntil([&] { return rows() == 4; }));
    host().advance(1);
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
    EXPECT_TRUE(host().findByText("说明3"));

    struct Case {
        const char* row;
        const char* opens;
    };
    for (const auto& c : {Case{"分类0", "分类0"}, Case{"分类2", TamvoProductVC_iPhone::kRechargeTitle},
                          Case{"分类3", "分类3"}}) {
        SCOPED_TRACE(c.row);
        auto opened = tapRow(c.row);
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->title(), c.opens);
        EXPECT_TRUE(opened->hidesBottomBarWhenPushed());
    }
    // Coming back with a list asks nothing.
    screen_->viewWillAppear(false);
    host().advance(1);
    EXPECT_EQ(requests(), 1u);
}

TEST_P(CategoryPhoneTest, AFailedFirstRequestLeavesNoRowsAndTheNextAppearanceAsksAgain) {
    // The first request fails at the transport level, so no reply ever arrives.
    server().dropConnection("GET", shopPath(kCategoryAction));
    showCategories();
    // Waits for both the request and the hidden HUD, so the failure has been handled before the
    // rows are counted.
    ASSERT_TRUE(host().runUntil([&] { return requests() == 1 && hud().kind == ProgressHUD::Kind::hidden; }));
    EXPECT_EQ(rows(), 0);

    replyShop("GET", kCategoryAction, categoriesBody(2));
    // With no rows, this appearance asks again and gets the two-row reply.
    screen_->viewWillAppear(false);
    ASSERT_TRUE(host().runUntil([&] { return rows() == 2; }));
    EXPECT_EQ(requests(), 2u);
    // With two rows there is no third, so nothing opens the recharge.
    auto opened = tapRow("分类1");
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->title(), "分类1");
}

TEST_P(CategoryPhoneTest, TheSearchBarListsTheHistoryAndPushesAKeywordList) {
    replyShop("GET", kCategoryAction, categoriesBody(3));
    replyShop("POST", "goods!search.action",
              R"({"ResultStatus":200,"goodsList":[{"goodsId":"1","name":"壳"}]})");
    // Of the two history entries, typing "cafe" must match only "Café case", so the results table
    // has one row.
    TamvoProductManager::shareManager()->addItemToSearchHisArray("Café case");
    TamvoProductManager::shareManager()->addItemToSearchHisArray("cable");
    showCategories();
    ASSERT_TRUE(host().runUntil([&] { return rows() == 3; }));
    ASSERT_TRUE(host().tap(*screen_->productSearchBar()));
    ASSERT_TRUE(host().typeText("cafe"));
    host().settle();
    ASSERT_TRUE(screen_->productSearchDisplayController()->isShowingResults());
    auto& results = screen_->productSearchDisplayController()->searchResultsTableView();
    ASSERT_EQ(results.dataSource()->numberOfRowsInSection(results, 0), 1);
    EXPECT_TRUE(host().findByText("Café case"));
    // The extra time lets anything the search bar animates end before return is pressed.
    host().advance(1.5);

    // Return pushes a keyword list for the typed text and ends the search display.
    ASSERT_TRUE(host().pressReturn());
    host().advance(1);
    auto list = std::dynamic_pointer_cast<TamvoProductFliterVC>(navigation()->viewControllers().back());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->list().keyWords(), "cafe");
    EXPECT_FALSE(screen_->productSearchDisplayController()->isActive());
    // The keyword list fills from the scripted search reply.
    ASSERT_TRUE(host().runUntil([&] { return !list->list().isEmpty(); }));
}

// Only the phone idiom is run, since the screens under test are the phone's.
INSTANTIATE_TEST_SUITE_P(Phone, CategoryPhoneTest, ::testing::Values(kit::Idiom::Phone),
                         ::testing_support::IdiomTestName());

}  // namespace

}  // namespace category_screen_test
