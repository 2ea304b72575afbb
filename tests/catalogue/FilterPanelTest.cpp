// The phone filter panel against the scripted server, driven as a person
// would: open it from a category list, choose an attribute value and a
// brand, and the list asks the matching goods; clear brings the category
// back; a list that leaves with the panel open puts the tabs back.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "base/NotificationCenter.h"
#include "catalogue/CatalogueScreens.h"
#include "catalogue/FilterChoices.h"
#include "catalogue/TamvoParaDetailFliter.h"
#include "catalogue/TamvoProductFliterVC_iPhone.h"
#include "catalogue/TamvoProductParaFliter.h"
#include "kit/Button.h"
#include "kit/ClassRegistry.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/Window.h"
#include "support/ScreenTest.h"
#include "ui/TamvoScreens.h"
#include "ui/UITableViewPull.h"

namespace filter_panel_test {

namespace {

constexpr const char* kFilterPanelListAction = "goods!goodsList.action";
constexpr const char* kFilterPanelParamsAction = "goods!allParams.action";
constexpr const char* kFilterPanelSearchAction = "goods!searchOfParams.action";

// Two attributes (row 2's property index is 7) and four brands.
constexpr const char* kFilterPanelParams = R"({"ResultStatus":200,
  "brandlist":[{"brand_name":"甲","brand_id":"b1"},{"brand_name":"乙","brand_id":"b2"},
               {"brand_name":"丙","brand_id":"b3"},{"brand_name":"丁","brand_id":"b4"}],
  "attributeList":[{"name":"网络","propertyIndex":3,"list":["3G","4G"]},
                   {"name":"颜色","propertyIndex":7,"list":["黑","白","红"]}]})";

TEST(FilterChoicesTest, ChoicesBecomeParametersAndNewRowsDropThem) {
    FilterChoices choices;
    choices.setParameters(nlohmann::json::parse(kFilterPanelParams));
    ASSERT_EQ(choices.rowCount(), 3);
    EXPECT_EQ(choices.rowTitle(0), "品牌");
    EXPECT_EQ(choices.chosenText(2), "");
    choices.toggleValue(2, 1);
    choices.setBrandIdxNum(3);
    EXPECT_EQ(choices.chosenText(2), "白");
    EXPECT_EQ(choices.chosenText(0), "丁");
    EXPECT_EQ(choices.params("7"), (nlohmann::json{{"goodsCategory.id", "7"},
                                                   {"goods.goodsAttributeValue7", "白"},
                                                   {"goods.brand.id", "b4"}}));
    // A second tap undoes the value; the brand stays until clear.
    choices.toggleValue(2, 1);
    EXPECT_EQ(choices.chosenText(2), "");
    EXPECT_EQ(choices.params("7").size(), 2u);
    choices.clear();
    EXPECT_EQ(choices.params("7"), (nlohmann::json{{"goodsCategory.id", "7"}}));

    // Another category's rows: an index made for the old lists is not used on the new ones.
    choices.toggleValue(2, 2);
    choices.setParameters(
        nlohmann::json{{"attributeList", {{{"name", "尺寸"}, {"propertyIndex", 1}, {"list", {"大"}}}}}});
    EXPECT_EQ(choices.rowCount(), 2);
    EXPECT_TRUE(choices.selectedIndexDict().empty());
    EXPECT_EQ(choices.params("8"), (nlohmann::json{{"goodsCategory.id", "8"}}));
    // No reply at all: the brand row alone, with no brands.
    choices.setParameters(nlohmann::json());
    EXPECT_EQ(choices.rowCount(), 1);
    EXPECT_TRUE(choices.valuesOf(0).empty());
}

class FilterPanelPhoneTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        kit::ClassRegistry::shared().clear();
        registerCatalogueScreens();
        replyShop("GET", kFilterPanelListAction,
                  R"({"ResultStatus":200,"goodsList":[{"goodsId":"1","name":"分类商品"}]})");
        replyShop("GET", kFilterPanelParamsAction, kFilterPanelParams);
        replyShop("POST", kFilterPanelSearchAction,
                  R"({"ResultStatus":200,"goodsList":[{"goodsId":"9","name":"滤后商品"}]})");
    }
    void TearDown() override {
        list_.reset();
        kit::ClassRegistry::shared().clear();
        ScreenTest::TearDown();
    }
    void showCategory() {
        list_ = std::dynamic_pointer_cast<TamvoProductFliterVC_iPhone>(
            createScreen("TamvoProductFliterVC_iPhone", "手机"));
        ASSERT_TRUE(list_);
        list_->setCategory_id("7");
        list_->setPath_id("1,7");
        show(list_, true);
        navigation()->setNavigationBarHidden(true);
        ASSERT_TRUE(host().runUntil([&] { return host().findByText("分类商品") != nullptr; }));
    }
    TamvoProductParaFliter& panel() const { return *list_->paraFliter(); }
    void tapPanelRow(int row) {
        auto& table = *panel().paraFliterTableView();
        table.delegate()->didSelectRowAtIndexPath(table, kit::IndexPath{row, 0});
        host().advance(1);
    }
    // Taps the value of the value list on top of the panel.
    void chooseValue(int index) {
        auto valueList = std::dynamic_pointer_cast<TamvoParaDetailFliter>(
            panel().navigationController()->viewControllers().back());
        ASSERT_TRUE(valueList);
        auto& table = *valueList->paraTableView();
        table.delegate()->didSelectRowAtIndexPath(table, kit::IndexPath{index, 0});
        host().advance(1);
        EXPECT_EQ(panel().navigationController()->viewControllers().size(), 1u);
    }
    void openPanel() {
        host().advance(1);
        ASSERT_TRUE(host().tap(list_->filterBtn()));
        host().advance(1);
        ASSERT_TRUE(list_->isParaFliterOpen());
        ASSERT_TRUE(host().runUntil([&] { return panel().choices()->rowCount() == 3; }));
        // The panel's spinner goes once its rows came.
        host().advance(1);
    }

    std::shared_ptr<TamvoProductFliterVC_iPhone> list_;
};

TEST_P(FilterPanelPhoneTest, AValueAndABrandAskTheMatchingGoodsAndClearReturnsToTheCategory) {
    showCategory();
    EXPECT_FALSE(list_->filterBtn().isHidden());
    openPanel();
    EXPECT_EQ(navigation()->view()->transform().tx, -TamvoProductFliterVC_iPhone::kPanelWidth);
    ASSERT_TRUE(list_->coverWindow());
    EXPECT_TRUE(list_->coverWindow()->isKeyWindow());
    EXPECT_EQ(shopRequests("GET", kFilterPanelParamsAction).front().queryValue("id"), "7");

    tapPanelRow(2);
    chooseValue(1);
    tapPanelRow(0);
    chooseValue(3);
    // The panel shows the choices on its rows.
    EXPECT_TRUE(host().findByText("白"));
    EXPECT_TRUE(host().findByText("丁"));
    // The brand list ticks the chosen brand only.
    tapPanelRow(0);
    auto brands = std::dynamic_pointer_cast<TamvoParaDetailFliter>(
        panel().navigationController()->viewControllers().back());
    ASSERT_TRUE(brands);
    auto& brandTable = *brands->paraTableView();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(
            brandTable.dataSource()->cellForRowAtIndexPath(brandTable, kit::IndexPath{i, 0})->accessoryType(),
            i == 3 ? kit::TableViewCellAccessoryType::Checkmark : kit::TableViewCellAccessoryType::None);
    ASSERT_TRUE(host().tap(brands->backButton()));
    host().advance(1);

    ASSERT_TRUE(host().tap(panel().doneButton()));
    ASSERT_TRUE(host().runUntil([&] { return host().findByText("滤后商品") != nullptr; }));
    EXPECT_FALSE(list_->isParaFliterOpen());
    EXPECT_EQ(navigation()->view()->transform().tx, 0);
    EXPECT_FALSE(list_->coverWindow());
    auto filtered = shopRequests("POST", kFilterPanelSearchAction);
    ASSERT_EQ(filtered.size(), 1u);
    EXPECT_EQ(filtered.front().formValue("goods.goodsAttributeValue7"), "白");
    EXPECT_EQ(filtered.front().formValue("goods.brand.id"), "b4");
    EXPECT_EQ(filtered.front().formValue("page.pageNumber"), "1");

    // Clear, then done: the category's own goods again.
    const size_t categoryAsks = shopRequests("GET", kFilterPanelListAction).size();
    openPanel();
    ASSERT_TRUE(host().tap(panel().clearButton()));
    EXPECT_FALSE(host().findByText("丁"));
    ASSERT_TRUE(host().tap(panel().doneButton()));
    ASSERT_TRUE(host().runUntil([&] { return host().findByText("分类商品") != nullptr; }));
    EXPECT_EQ(shopRequests("GET", kFilterPanelListAction).size(), categoryAsks + 1);
    EXPECT_EQ(shopRequests("POST", kFilterPanelSearchAction).size(), 1u);
}

TEST_P(FilterPanelPhoneTest, ATapOnTheCoverClosesAndLeavingWithThePanelOpenPutsTheTabsBack) {
    showCategory();
    openPanel();
    ASSERT_TRUE(host().tapAt(gfx::Point{30, 300}));
    host().advance(1);
    EXPECT_FALSE(list_->isParaFliterOpen());
    EXPECT_EQ(navigation()->view()->transform().tx, 0);

    openPanel();
    auto other = std::make_shared<kit::ViewController>();
    navigation()->pushViewController(other, false);
    host().advance(1);
    EXPECT_FALSE(list_->isParaFliterOpen());
    EXPECT_EQ(navigation()->view()->transform().tx, 0);
    EXPECT_FALSE(list_->coverWindow());
    for (const auto& window : kit::Window::windows())
        EXPECT_FALSE(!window->isHidden() && window->frame().origin.x < 0) << "a cover window stayed up";
    // Nor does the panel stay in the window under the next screen.
    EXPECT_FALSE(list_->paraFliter()->navigationController()->view()->superview());
}

TEST_P(FilterPanelPhoneTest, AStackSetAnewWithThePanelOpenPutsTheTabsBack) {
    showCategory();
    openPanel();
    // The list is off the stack before it hears it is leaving, so it must
    // remember what it slid rather than look for it again.
    navigation()->setViewControllers({std::make_shared<kit::ViewController>()}, false);
    host().advance(1);
    EXPECT_FALSE(list_->isParaFliterOpen());
    EXPECT_EQ(navigation()->view()->transform().tx, 0);
    EXPECT_FALSE(list_->coverWindow());
}

INSTANTIATE_TEST_SUITE_P(Phone, FilterPanelPhoneTest, ::testing::Values(kit::Idiom::Phone),
                         ::testing_support::IdiomTestName());

}  // namespace

}  // namespace filter_panel_test
