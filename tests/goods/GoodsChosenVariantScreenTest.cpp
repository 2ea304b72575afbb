// What the goods detail shows of the customer's choice, on both idioms: the
// title names only the values chosen (a variant's own name once only it is
// left), and a goods opened with an ordered product id (an order's goods
// line) shows that variant chosen.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "goods/GoodsScreens.h"
#include "goods/KQGdsCells.h"
#include "goods/TamvoGoodsVC.h"
#include "kit/Button.h"
#include "kit/ClassRegistry.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/TableView.h"
#include "support/ScreenTest.h"
#include "ui/TamvoScreens.h"
#include "ui/TamvoTourStops.h"

namespace goods_chosen_variant_screen_test {

namespace {

constexpr const char* kDetailAction = "goods!goodsDetial.action";

// The server names the goods; its variants name their values.
constexpr const char* kDetailReply = R"({"ResultStatus":200,"saleType":"common","name":"星河 S5",
  "allParams":[
    {"specid":"1","name":"颜色","specificationValueStore":[{"id":"11","name":"黑色"},{"id":"12","name":"白色"}]},
    {"specid":"2","name":"容量","specificationValueStore":[{"id":"21","name":"16GB"},{"id":"22","name":"32GB"}]}],
  "prodlist":[
    {"productId":"101","productName":"星河 S5 黑色 16GB","price":"10.00","packs":{"1":"11","2":"21"}},
    {"productId":"102","productName":"星河 S5 黑色 32GB","price":"20.00","packs":{"1":"11","2":"22"}},
    {"productId":"103","productName":"星河 S5 白色 16GB","price":"30.00","packs":{"1":"12","2":"21"}},
    {"productId":"104","productName":"星河 S5 白色 32GB","price":"40.00","packs":{"1":"12","2":"22"}}]})";

class GoodsChosenVariantScreenTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        kit::ClassRegistry::shared().clear();
        registerGoodsScreens();
        replyShop("GET", kDetailAction, kDetailReply);
        replyShop("GET", "goods!mayBelike.action", R"({"ResultStatus":200,"goodsList":[]})");
    }
    void TearDown() override {
        TamvoTourStops::clear();
        kit::ClassRegistry::shared().clear();
        ScreenTest::TearDown();
    }
    std::shared_ptr<TamvoGoodsVC> showDetail(const base::json::Json& summary) {
        const auto name = idiom() == kit::Idiom::Tablet ? "TamvoGoodsVC_iPad" : "TamvoGoodsVC_iPhone";
        auto screen = std::dynamic_pointer_cast<TamvoGoodsVC>(createScreen(name, "x"));
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        screen->setProductInfoDict(summary);
        show(std::make_shared<kit::ViewController>(), true);
        navigation()->pushViewController(screen, false);
        EXPECT_TRUE(runUntil([&] {
            host().advance(0.25);
            return !screen->isLoadingDetail();
        }));
        host().advance(1);
        return screen;
    }
    // The title of row 0, as it shows.
    std::string title(const TamvoGoodsVC& screen) {
        auto& table = *screen.goodsTableView();
        table.scrollToRowAtIndexPath(kit::IndexPath::forRow(0, 0), kit::TableViewScrollPosition::Top, false);
        host().settle();
        auto cell = std::dynamic_pointer_cast<KQTitlePriceCell>(table.cellForRowAtIndexPath({0, 0}));
        if (!cell || !host::HeadlessHost::isVisible(*cell->aTitleLabel)) return "(no title showing)";
        return cell->aTitleLabel->text();
    }
    // The value button of the open panel titled `value`.
    kit::Button* valueButton(std::string_view value) {
        return host().find<kit::Button>(
            [&](kit::Button& b) { return b.currentTitle() == value && host::HeadlessHost::isVisible(b); });
    }
    // The closed parameter row's text, as it shows, row 3 scrolled into sight.
    kit::Label* closedRow(const TamvoGoodsVC& screen) {
        screen.goodsTableView()->scrollToRowAtIndexPath(kit::IndexPath::forRow(3, 0),
                                                        kit::TableViewScrollPosition::Top, false);
        host().settle();
        return host().find<kit::Label>([](kit::Label& l) {
            return (l.text().rfind("请选择-", 0) == 0 || l.text().rfind("已选择-", 0) == 0) &&
                   host::HeadlessHost::isVisible(l);
        });
    }
    std::string closedRowText(const TamvoGoodsVC& screen) {
        auto* row = closedRow(screen);
        return row ? row->text() : "(no closed row showing)";
    }
    // Opens the panel if it is closed, then taps the value as a person does.
    bool tapValue(const TamvoGoodsVC& screen, std::string_view value) {
        screen.goodsTableView()->scrollToRowAtIndexPath(kit::IndexPath::forRow(3, 0),
                                                        kit::TableViewScrollPosition::Top, false);
        host().settle();
        if (!screen.tableDelegate()->showCustomPackDetail()) {
            auto* panel = closedRow(screen);
            if (!panel || !host().tapAt(host::HeadlessHost::screenCenter(*panel))) return false;
            host().advance(0.5);
        }
        auto* button = valueButton(value);
        if (!button || !host().tap(*button)) return false;
        host().advance(0.5);
        return true;
    }
};

TEST_P(GoodsChosenVariantScreenTest, TheTitleNamesOnlyTheValuesChosen) {
    auto screen = showDetail({{"goodsId", "1"}, {"name", "星河 S5"}});
    ASSERT_TRUE(screen);
    EXPECT_EQ(title(*screen), "星河 S5");
    struct Step {
        const char* tap;
        const char* title;
    };
    const Step steps[] = {
        {"黑色", "星河 S5 黑色"},
        {"32GB", "星河 S5 黑色 32GB"},  // one variant left: its own name
        {"黑色", "星河 S5 32GB"},       // the colour unchosen: none is named
        {"32GB", "星河 S5"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.tap);
        ASSERT_TRUE(tapValue(*screen, step.tap));
        EXPECT_EQ(title(*screen), step.title);
    }
}

TEST_P(GoodsChosenVariantScreenTest, AnOrderedProductShowsThatVariantChosen) {
    // As an order's goods line opens it: the line's name, and the product ordered.
    auto screen = showDetail({{"goodsId", "1"}, {"productId", "104"}, {"name", "星河 S5 白色 32GB"}});
    ASSERT_TRUE(screen);
    EXPECT_EQ(title(*screen), "星河 S5 白色 32GB");
    // The row under the title names the ordered values too, asking for nothing more.
    EXPECT_EQ(closedRowText(*screen), "已选择-白色、32GB");
    EXPECT_NE(host().findByText("￥40.00"), nullptr);
    auto* handOff = host().find<kit::Button>([](kit::Button& b) { return b.currentTitle() == "加入购物车"; });
    ASSERT_NE(handOff, nullptr);
    EXPECT_TRUE(handOff->isEnabled());
    // The open panel shows the ordered values chosen, and no others.
    ASSERT_TRUE(tapValue(*screen, "白色"));  // un-chooses the colour
    EXPECT_EQ(title(*screen), "星河 S5 32GB");
    ASSERT_TRUE(tapValue(*screen, "白色"));
    for (const char* chosen : {"白色", "32GB"}) {
        auto* button = valueButton(chosen);
        ASSERT_NE(button, nullptr) << chosen;
        EXPECT_TRUE(button->isSelected()) << chosen;
    }
    for (const char* other : {"黑色", "16GB"}) {
        auto* button = valueButton(other);
        ASSERT_NE(button, nullptr) << other;
        EXPECT_FALSE(button->isSelected()) << other;
    }

    // A product the goods no longer has leaves the goods unchosen.
    screen = showDetail({{"goodsId", "1"}, {"productId", "999"}, {"name", "星河 S5 金色 64GB"}});
    ASSERT_TRUE(screen);
    EXPECT_EQ(title(*screen), "星河 S5");
    EXPECT_EQ(closedRowText(*screen), "请选择-颜色、容量");
}

TAMVO_BOTH_IDIOMS(GoodsChosenVariantScreenTest);

}  // namespace

}  // namespace goods_chosen_variant_screen_test
