// Roads through the goods detail against the seeded sample server: choose a
// variant of goods 1 and put it in the device cart, which the root answers by
// showing the cart tab.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/TamvoMainViewController_iPad.h"
#include "app/TamvoMainViewController_iPhone.h"
#include "app/TamvoTabTable.h"
#include "base/NotificationCenter.h"
#include "goods/KQGdsCells.h"
#include "goods/TamvoGoodsVC.h"
#include "kit/ClassRegistry.h"
#include "kit/TableView.h"
#include "services/TamvoShopCartItem.h"
#include "support/ScreenRoadTest.h"

namespace {

class GoodsDetailRoadTest : public testing_support::ScreenRoadTest {
  protected:
    std::shared_ptr<TamvoGoodsVC> openGoods(const std::string& goodsId) {
        const std::string twin = idiom() == kit::Idiom::Tablet ? "TamvoGoodsVC_iPad" : "TamvoGoodsVC_iPhone";
        kit::ClassRegistry::shared().registerClass("GoodsRoadDetail", [twin, goodsId] {
            auto screen = kit::ClassRegistry::shared().create(twin);
            if (auto* detail = dynamic_cast<TamvoGoodsDetail*>(screen.get()))
                detail->setProductInfoDict({{"goodsId", goodsId}});
            return screen;
        });
        auto screen = std::dynamic_pointer_cast<TamvoGoodsVC>(open("GoodsRoadDetail"));
        idle();
        return screen;
    }
    kit::Button* handOffButton() {
        return host().find<kit::Button>([](kit::Button& b) { return b.currentTitle() == "加入购物车"; });
    }
    bool tapView(kit::View& view, const TamvoGoodsVC& screen) {
        screen.goodsTableView()->scrollToRowAtIndexPath(kit::IndexPath::forRow(3, 0),
                                                        kit::TableViewScrollPosition::Top, false);
        host().settle();
        const bool tapped = host().tapAt(host::HeadlessHost::screenCenter(view));
        host().advance(0.5);
        return tapped;
    }
};

TEST_P(GoodsDetailRoadTest, ChoosingEveryParameterOfGoodsOneEnablesTheCartAndStoresThatProduct) {
    int added = 0;
    base::NotificationCenter::defaultCenter().addObserver(this, "AddNewItemToShopCartSuc",
                                                          [&](const base::Notification&) { ++added; });
    auto screen = openGoods("1");
    ASSERT_TRUE(screen);
    ASSERT_FALSE(screen->goodsDetailInfo().is_null());
    ASSERT_NE(handOffButton(), nullptr);
    EXPECT_FALSE(handOffButton()->isEnabled());

    auto* closed = host().find<kit::Label>([](kit::Label& l) { return l.text().rfind("请选择-", 0) == 0; });
    ASSERT_NE(closed, nullptr);
    EXPECT_NE(closed->text().find("颜色"), std::string::npos);
    EXPECT_NE(closed->text().find("容量"), std::string::npos);
    ASSERT_TRUE(tapView(*closed, *screen));

    // Tap the first value that can still be tapped, parameter by parameter, as a customer would.
    const auto parameterCount = screen->tableDelegate()->model().parameters().size();
    for (std::size_t i = 0; i < parameterCount && !handOffButton()->isEnabled(); ++i) {
        auto* value = host().find<TamvoParaBtn>([&](TamvoParaBtn& b) {
            return b.isEnabled() && b.superview() &&
                   b.superview()->tag() == KQGDSTBDelegate::kContainerTagBase + int(i);
        });
        ASSERT_NE(value, nullptr) << i;
        ASSERT_TRUE(tapView(*value, *screen));
    }
    ASSERT_TRUE(handOffButton()->isEnabled());
    const auto* chosen = screen->tableDelegate()->model().handOffEntry();
    ASSERT_NE(chosen, nullptr);
    const auto productId = goodsJsonText(*chosen, "productId");

    ASSERT_TRUE(tapView(*handOffButton(), *screen));
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.25);
        return added == 1;
    }));
    idle();
    const auto cart = cartList();
    ASSERT_EQ(cart.lines.size(), 1u);
    EXPECT_EQ(cart.lines[0]->goodsId(), productId);
    EXPECT_EQ(cart.lines[0]->goodsNum(), 1);
    if (auto* phone = dynamic_cast<TamvoMainViewController_iPhone*>(root().get())) {
        EXPECT_EQ(phone->selectedIndex(), TamvoTabTable::kCart);
    }
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

TAMVO_BOTH_IDIOMS(GoodsDetailRoadTest);

}  // namespace
