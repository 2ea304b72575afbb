// A member's order names the variant bought: its goods line opens the goods
// detail with that variant chosen, over the sample server, reached by taps
// from the 更多 tab on both idioms.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/Json.h"
#include "goods/KQGdsCells.h"
#include "goods/TamvoGoodsVC.h"
#include "kit/Label.h"
#include "orders/MoreTabSteps.h"
#include "server/core/Database.h"
#include "support/TextTaps.h"

namespace goods_of_an_order_line_road_test {

namespace {

class GoodsOfAnOrderLineRoadTest : public orders_steps::MoreTabRoadTest {
  protected:
    // A line of the listed orders whose variant is not its goods' first one,
    // with the name of that variant, so the default could not pass for it.
    struct OrderedLine {
        std::string orderId, goodsName, productName;
        int row = -1;
    };
    OrderedLine lineOfAnotherVariant(const TamvoOrderListViewController& list) {
        auto& db = sampleServer().database();
        const auto& orders = list.model().orders();
        for (std::size_t row = 0; row < orders.size(); ++row) {
            if (!orders[row]->orderArray()) continue;
            for (const auto& line : *orders[row]->orderArray()) {
                const auto goodsId = base::json::stringValue(line, "goodsid");
                const auto productId = base::json::stringValue(line, "productid");
                const auto first = db.queryOne(
                    "SELECT id FROM product WHERE goods_id = ? ORDER BY position, id", {std::stoll(goodsId)});
                const auto product =
                    db.queryOne("SELECT name FROM product WHERE id = ?", {std::stoll(productId)});
                if (first && product && first->text("id") != productId)
                    return {orders[row]->orderId(), base::json::stringValue(line, "goodsname"),
                            product->text("name"), int(row)};
            }
        }
        return {};
    }
};

TEST_P(GoodsOfAnOrderLineRoadTest, TheLineOpensItsGoodsWithTheOrderedVariantChosen) {
    logIn(kDemoUser, kDemoPassword);
    auto list = openOrders(2);
    ASSERT_TRUE(list);
    const auto ordered = lineOfAnotherVariant(*list);
    ASSERT_GE(ordered.row, 0) << "no order of another variant than its goods' first";
    list->orderTable().scrollToRowAtIndexPath(kit::IndexPath::forRow(ordered.row, 0),
                                              kit::TableViewScrollPosition::Top, false);
    host().advance(0.5);
    auto* name = host().find<kit::Label>([&](kit::Label& l) {
        return l.text() == ordered.goodsName && host::HeadlessHost::isVisible(l) &&
               testing_support::insideItsClips(l);
    });
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(host().tapAt(host::HeadlessHost::screenCenter(*name)));
    ASSERT_TRUE(settleRoad());
    auto detail = std::dynamic_pointer_cast<TamvoGoodsVC>(list->navigationController()->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_TRUE(everyControlTappable());
    // The title names the variant ordered, its values chosen: the only variant left.
    auto title =
        std::dynamic_pointer_cast<KQTitlePriceCell>(detail->goodsTableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(title);
    EXPECT_TRUE(host::HeadlessHost::isVisible(*title->aTitleLabel));
    EXPECT_EQ(title->aTitleLabel->text(), ordered.productName);
    EXPECT_EQ(detail->tableDelegate()->model().compatible().size(), 1u);

    // The row under it names the same values and asks for none.
    detail->goodsTableView()->scrollToRowAtIndexPath(kit::IndexPath::forRow(3, 0),
                                                     kit::TableViewScrollPosition::Top, false);
    host().settle();
    EXPECT_EQ(
        host().find<kit::Label>([](kit::Label& l) { return l.text().find("请选择") != std::string::npos; }),
        nullptr);
    const std::string chosenPrefix = "已选择-";
    auto* row = host().find<kit::Label>([&](kit::Label& l) {
        return l.text().rfind(chosenPrefix, 0) == 0 && host::HeadlessHost::isVisible(l);
    });
    ASSERT_NE(row, nullptr);
    const auto values = row->text().substr(chosenPrefix.size());
    ASSERT_FALSE(values.empty());
    for (std::size_t start = 0; start < values.size();) {
        auto end = values.find("、", start);
        if (end == std::string::npos) end = values.size();
        const auto value = values.substr(start, end - start);
        EXPECT_NE(ordered.productName.find(value), std::string::npos)
            << value << " in " << ordered.productName;
        start = end + std::string("、").size();
    }
}

TAMVO_BOTH_IDIOMS(GoodsOfAnOrderLineRoadTest);

}  // namespace

}  // namespace goods_of_an_order_line_road_test
