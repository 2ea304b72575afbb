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
#include "gfx/Image.h"
#include "gfx/TextLayout.h"
#include "goods/KQGDSTBDelegate.h"
#include "goods/KQGdsCells.h"
#include "goods/TamvoGoodsVC.h"
#include "kit/ClassRegistry.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/Screen.h"
#include "kit/TableView.h"
#include "services/TamvoShopCartItem.h"
#include "support/GoodsDetailSteps.h"
#include "support/ScreenRoadTest.h"
#include "ui/TamvoOrderSettlement.h"

namespace goods_detail_road_test {

namespace {

// Fixture over ScreenRoadTest against the seeded sample server. Each helper builds a fresh
// GoodsDetailSteps over host() and delegates to it, so the steps are tied to whichever host the
// fixture holds when the helper is called.
class GoodsDetailRoadTest : public testing_support::ScreenRoadTest {
  protected:
    // Registers goods goodsId for the current idiom and opens it, then idles so the detail has
    // loaded before the screen is returned. The cast gives null when the opened screen is not a
    // TamvoGoodsVC, and every caller asserts on that.
    std::shared_ptr<TamvoGoodsVC> openGoods(const std::string& goodsId) {
        auto screen = std::dynamic_pointer_cast<TamvoGoodsVC>(
            open(testing_support::GoodsDetailSteps::registerGoods(idiom(), goodsId)));
        idle();
        return screen;
    }
    // Looked up by title on each call rather than kept. A test that reads it again after a choice
    // therefore gets whatever button carries that title after the relayout.
    kit::Button* handOffButton() { return button("加入购物车"); }
    void chooseVariant(const TamvoGoodsVC& screen, const std::string& handOffTitle) {
        steps().chooseVariant(screen, handOffTitle);
    }
    kit::Button* button(const std::string& title) { return steps().button(title); }
    bool tapView(kit::View& view, const TamvoGoodsVC& screen) { return steps().tapView(view, screen); }
    testing_support::GoodsDetailSteps steps() { return testing_support::GoodsDetailSteps(host()); }
};

// Counts AddNewItemToShopCartSuc posts, so the test can wait for exactly one finished add instead
// of waiting a fixed time.
TEST_P(GoodsDetailRoadTest, ChoosingEveryParameterOfGoodsOneEnablesTheCartAndStoresThatProduct) {
    int added = 0;
    base::NotificationCenter::defaultCenter().addObserver(this, "AddNewItemToShopCartSuc",
                                                          [&](const base::Notification&) { ++added; });
    auto screen = openGoods("1");
    ASSERT_TRUE(screen);
    // A null goodsDetailInfo means the detail reply never arrived, and every later step reads from
    // it.
    ASSERT_FALSE(screen->goodsDetailInfo().is_null());
    EXPECT_TRUE(keepScreenshot("goods-detail-" + idiomName() + ".png"));
    EXPECT_TRUE(everyControlTappable());
    ASSERT_NE(handOffButton(), nullptr);
    // Before any value is chosen, the cart hand-off starts disabled.
    EXPECT_FALSE(handOffButton()->isEnabled());

    // rfind(prefix, 0) == 0 is a starts-with test. The closed row begins with "请选择-" followed by
    // the names of the parameters still to choose, so both colour and capacity must appear in it.
    auto* closed = host().find<kit::Label>([](kit::Label& l) { return l.text().rfind("请选择-", 0) == 0; });
    ASSERT_NE(closed, nullptr);
    EXPECT_NE(closed->text().find("颜色"), std::string::npos);
    EXPECT_NE(closed->text().find("容量"), std::string::npos);
    // After the choice settles on one variant, the hand-off button must have turned enabled.
    chooseVariant(*screen, "加入购物车");
    ASSERT_TRUE(handOffButton()->isEnabled());
    EXPECT_TRUE(keepScreenshot("goods-detail-open-" + idiomName() + ".png"));
    EXPECT_TRUE(everyControlTappable());
    // handOffEntry is the product entry the choice settled on. Its productId is what the cart line
    // must carry, so it is read before the tap.
    const auto* chosen = screen->tableDelegate()->model().handOffEntry();
    ASSERT_NE(chosen, nullptr);
    const auto productId = goodsJsonText(*chosen, "productId");

    // The add answers asynchronously. runUntil turns the clock in quarter-second steps until the
    // one success post arrives.
    ASSERT_TRUE(tapView(*handOffButton(), *screen));
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.25);
        return added == 1;
    }));
    idle();
    const auto cart = cartList();
    // Exactly one line, quantity 1, for the product the choice settled on.
    ASSERT_EQ(cart.lines.size(), 1u);
    EXPECT_EQ(cart.lines[0]->goodsId(), productId);
    EXPECT_EQ(cart.lines[0]->goodsNum(), 1);
    // Only the phone root is checked for its selected tab. On the tablet the cast fails and the
    // cart-tab assertion is skipped.
    if (auto* phone = dynamic_cast<TamvoMainViewController_iPhone*>(root().get())) {
        EXPECT_EQ(phone->selectedIndex(), TamvoTabTable::kCart);
    }
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

// Logged out, a variant the server has none of ("暂时缺货") is refused as the
// server refuses it for a member, so nothing waits in the device cart for the
// merge at login to drop unseen; a member logging in then finds no line lost.
TEST_P(GoodsDetailRoadTest, AnOutOfStockVariantIsRefusedLoggedOutAndNoLineIsLostAtLogin) {
    auto screen = openGoods("4");
    ASSERT_TRUE(screen);
    EXPECT_TRUE(everyControlTappable());
    chooseVariant(*screen, "加入购物车");
    const auto* chosen = screen->tableDelegate()->model().handOffEntry();
    ASSERT_NE(chosen, nullptr);
    // This guards the premise. If the seed ever made this variant available, the test stops here
    // rather than passing for the wrong reason.
    ASSERT_EQ(goodsJsonText(*chosen, "description"), "暂时缺货");
    ASSERT_TRUE(tapView(*handOffButton(), *screen));
    idle();
    // The refusal comes as an alert with the stock message. Button 0 dismisses it, and only then
    // is the device cart checked for emptiness.
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "商品库存不足");
    ASSERT_TRUE(pressAlertButton(0));
    EXPECT_TRUE(cartList().lines.empty());

    // After login, no member cart line may carry the refused product, and the login itself must
    // raise no alert.
    logIn(kDemoUser, kDemoPassword);
    const auto memberCart = cartList();
    for (const auto& line : memberCart.lines) EXPECT_NE(line->goodsId(), goodsJsonText(*chosen, "productId"));
    EXPECT_FALSE(visibleAlert());
}

TEST_P(GoodsDetailRoadTest, TheDemoMemberPreOrdersGoodsSevenAndBuysPackageGoodsTwentyThree) {
    // Logged in first, because logged out both hand-offs ask for the login instead of posting.
    logIn(kDemoUser, kDemoPassword);
    // Both notification names feed one vector in posting order. Index 0 is the pre-order's post
    // and index 1 the package's.
    std::vector<base::Notification> handedOn;
    for (const char* name : {"saveOrderView", "AddComboGoodsToForOrder"}) {
        base::NotificationCenter::defaultCenter().addObserver(
            this, name, [&](const base::Notification& n) { handedOn.push_back(n); });
    }
    auto preOrder = openGoods("7");
    ASSERT_TRUE(preOrder);
    EXPECT_TRUE(keepScreenshot("goods-detail-preorder-" + idiomName() + ".png"));
    EXPECT_TRUE(everyControlTappable());
    chooseVariant(*preOrder, "预定");
    // The pre-order is priced at the variant's firstPayment. It is read before the tap so it can
    // be compared with the line handed on.
    const auto firstPayment =
        goodsJsonText(*preOrder->tableDelegate()->model().handOffEntry(), "firstPayment");
    ASSERT_TRUE(tapView(*button("预定"), *preOrder));
    idle();
    // Exactly one post so far: the pre-order's, with nothing yet from the package.
    ASSERT_EQ(handedOn.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(handedOn[0].userInfo.at("orderType")), TamvoOrderSettlement::kPreOrder);
    const auto lines = std::any_cast<TamvoOrderSettlement::OrderLines>(handedOn[0].userInfo.at("orderArray"));
    ASSERT_EQ(lines.size(), 1u);
    // std::stod turns the string payment into a double, e.g. "500.00" gives 500.0, which must
    // equal the line's price.
    EXPECT_DOUBLE_EQ(lines[0]->goodsPrice(), std::stod(firstPayment));

    auto package = openGoods("23");
    ASSERT_TRUE(package);
    EXPECT_TRUE(everyControlTappable());
    chooseVariant(*package, "购买套餐");
    ASSERT_TRUE(tapView(*button("购买套餐"), *package));
    idle();
    ASSERT_EQ(handedOn.size(), 2u);
    EXPECT_EQ(handedOn[1].name, "AddComboGoodsToForOrder");
    // A package hand-off must carry a pool id, and the detail must no longer be on top of its
    // stack.
    EXPECT_FALSE(std::any_cast<std::string>(handedOn[1].userInfo.at("poolId")).empty());
    // The detail pushed the buyer form over itself.
    EXPECT_NE(package->navigationController()->viewControllers().back(), package);
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

// The contract packages' long names ("88元套餐（每月通话 300 分钟，国内流量 1GB）")
// show whole inside their buttons, wrapped where a line is too short, with
// room between the text and the button's frame.
TEST_P(GoodsDetailRoadTest, APackagesNameShowsWholeInsideItsButton) {
    auto package = openGoods("23");
    ASSERT_TRUE(package);
    chooseVariant(*package, "购买套餐");
    EXPECT_TRUE(everyControlTappable());
    // Takes the visible value buttons whose container is tagged kContainerTagBase plus 0, the
    // first parameter's row. Goods 23 shows three package names there.
    const auto names = host().findAll<TamvoParaBtn>([](TamvoParaBtn& b) {
        return b.superview() && b.superview()->tag() == KQGDSTBDelegate::kContainerTagBase &&
               host::HeadlessHost::isVisible(b);
    });
    ASSERT_EQ(names.size(), 3u);
    for (auto* button : names) {
        const auto& label = button->titleLabel();
        SCOPED_TRACE(label.text());
        // Each name carries a minutes figure, which confirms these buttons are the packages.
        ASSERT_NE(label.text().find("分钟"), std::string::npos);
        const gfx::Rect text = label.frame();
        // At least 4 points of room between the text and each side of the button.
        EXPECT_GE(text.minX(), 4) << "the text touches the left of the frame";
        EXPECT_LE(text.maxX(), button->bounds().maxX() - 4) << "the text touches the right of the frame";
        // Every line of the name fits the label as it is laid out.
        gfx::TextLayout whole(label.text(), label.font());
        whole.setWidth(text.size.width);
        whole.setNumberOfLines(0);
        whole.setLineBreakMode(gfx::LineBreakMode::wordWrap);
        EXPECT_LE(whole.size().height, text.size.height + 0.5);
        // numberOfLines 0 means no limit, so the line count is compared only against a positive
        // limit.
        EXPECT_TRUE(label.numberOfLines() == 0 || whole.lineCount() <= label.numberOfLines())
            << whole.lineCount() << " lines in a label of " << label.numberOfLines();
        EXPECT_GE(label.font().size(), 10);
        EXPECT_TRUE(button->superview()->bounds().contains(button->frame()));
    }
}

// 青禾 Q3 合约版 sells its 88-yuan package in white only. Once the package is
// chosen, the white the title and the closed row name shows chosen in the
// panel; the closed row's long summary shows whole, at its size, clear of
// the arrow, the row growing for it; and every package box, greyed or not,
// is drawn as the same rectangle.
TEST_P(GoodsDetailRoadTest, AChosenPackageShowsItsOnlyColourChosenAndItsSummaryClearOfTheArrow) {
    // Goods 28 has two parameters: the packages at index 0 and the colours at index 1.
    auto package = openGoods("28");
    ASSERT_TRUE(package);
    auto& model = package->tableDelegate()->model();
    ASSERT_EQ(model.parameters().size(), 2u);
    // Finds a visible value button by two tags: kValueTagBase plus the value index on the button,
    // and kContainerTagBase plus the parameter index on its container. For example, (1, 1) is the
    // second colour.
    auto valueButton = [&](int parameter, int value) {
        return host().find<TamvoParaBtn>([&](TamvoParaBtn& b) {
            return b.tag() == KQGDSTBDelegate::kValueTagBase + value && b.superview() &&
                   b.superview()->tag() == KQGDSTBDelegate::kContainerTagBase + parameter &&
                   host::HeadlessHost::isVisible(b);
        });
    };
    // Matches the summary in either state: "请选择-" before a choice and "已选择-" after one.
    auto summaryLabel = [&] {
        return host().find<kit::Label>([](kit::Label& l) {
            return (l.text().rfind("请选择-", 0) == 0 || l.text().rfind("已选择-", 0) == 0) &&
                   host::HeadlessHost::isVisible(l);
        });
    };
    auto* closed = summaryLabel();
    ASSERT_TRUE(closed);
    ASSERT_TRUE(tapView(*closed, *package));
    auto* first = valueButton(0, 0);
    ASSERT_TRUE(first);
    ASSERT_NE(first->currentTitle().find("88元套餐"), std::string::npos);
    ASSERT_TRUE(tapView(*first, *package));
    // Two seconds let the panel finish relaying out before the choice is read.
    host().advance(2);

    // The package leaves white alone: it shows chosen, black greyed.
    ASSERT_EQ(model.compatible().size(), 1u);
    auto* white = valueButton(1, 1);
    auto* black = valueButton(1, 0);
    ASSERT_TRUE(white && black);
    EXPECT_EQ(white->currentTitle(), "白色");
    EXPECT_TRUE(white->isSelected()) << "the one colour left is not drawn as chosen";
    EXPECT_FALSE(black->isEnabled());
    EXPECT_TRUE(valueButton(0, 0)->isSelected());
    EXPECT_TRUE(keepScreenshot("goods-package-chosen-" + idiomName() + ".png"));

    // Closed, the row names the package and the colour whole, clear of the arrow.
    auto* arrow = host().find<kit::Button>([](kit::Button& b) {
        return b.currentImage() == gfx::Image::named("VYRK_iPhone_Arrow_down.png") &&
               host::HeadlessHost::isVisible(b);
    });
    ASSERT_TRUE(arrow);
    ASSERT_TRUE(tapView(*arrow, *package));
    auto* summary = summaryLabel();
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->text(), model.choiceSummary());
    EXPECT_NE(summary->text().find("88元套餐（每月通话 300 分钟，国内流量 1GB）"), std::string::npos);
    EXPECT_NE(summary->text().find("白色"), std::string::npos);
    // Once the panel is closed, the right-pointing arrow sits at the end of the row.
    auto* right = host().find<kit::Button>([](kit::Button& b) {
        return b.currentImage() == gfx::Image::named("VYRK_iPhone_Arrowsty_1.png") &&
               host::HeadlessHost::isVisible(b);
    });
    ASSERT_TRUE(right);
    // Both frames are placed in screen space by mapping each view's origin. This lets two views in
    // different superviews be compared.
    const gfx::Rect text{host::HeadlessHost::screenPoint(*summary, {0, 0}), summary->bounds().size};
    const gfx::Rect arrowFrame{host::HeadlessHost::screenPoint(*right, {0, 0}), right->bounds().size};
    EXPECT_LE(text.maxX(), arrowFrame.minX() - 4) << "the summary runs into the arrow";
    EXPECT_GE(text.minX(), 4);
    // Size 15 exactly: the row must grow to fit the summary, not shrink its font.
    EXPECT_EQ(summary->font().size(), 15) << "the summary shrank";
    gfx::TextLayout whole(summary->text(), summary->font());
    whole.setWidth(text.size.width);
    whole.setNumberOfLines(summary->numberOfLines());
    whole.setLineBreakMode(gfx::LineBreakMode::wordWrap);
    EXPECT_LE(whole.size().height, text.size.height + 0.5) << "lines of the summary are cut off";
    EXPECT_TRUE(summary->numberOfLines() == 0 || whole.lineCount() <= summary->numberOfLines());
    auto* handOff = button("购买套餐");
    ASSERT_TRUE(handOff);
    // The hand-off button's top must lie at or below the summary's bottom.
    EXPECT_GE(host::HeadlessHost::screenPoint(*handOff, {0, 0}).y, text.maxY())
        << "the buttons lie on the summary";
    EXPECT_TRUE(keepScreenshot("goods-package-summary-" + idiomName() + ".png"));
    EXPECT_TRUE(everyControlTappable());

    // With black chosen instead, the 88-yuan package is greyed beside the two others:
    // every box is the same rectangle, its outline reaching its corners.
    summary = summaryLabel();
    ASSERT_TRUE(summary && tapView(*summary, *package));
    ASSERT_TRUE(tapView(*valueButton(0, 0), *package));
    ASSERT_TRUE(tapView(*valueButton(1, 0), *package));
    host().advance(2);
    ASSERT_FALSE(valueButton(0, 0)->isEnabled());
    ASSERT_TRUE(valueButton(0, 1)->isEnabled());
    // The screen is rendered to a file and read back so pixels can be sampled.
    const auto shot = tempDir() / "package-boxes.png";
    ASSERT_TRUE(host().renderScreen(shot));
    auto picture = gfx::Image::fromFile(shot);
    ASSERT_TRUE(picture);
    // Converts points to pixels. For example, a 750-pixel-wide render of a 375-point screen gives
    // 2.
    const double scale = picture->size().width / kit::Screen::main().bounds().size.width;
    for (int p = 0; p < 2; ++p) {
        for (int v = 0; v < int(model.parameters()[size_t(p)].values.size()); ++v) {
            auto* box = valueButton(p, v);
            ASSERT_TRUE(box);
            SCOPED_TRACE(box->currentTitle() + (box->isEnabled() ? "" : " (greyed)"));
            const auto size = box->bounds().size;
            // Maps a point in the box's own coordinates to the pixel under it in the rendered
            // picture.
            auto at = [&](double x, double y) {
                const auto point = host::HeadlessHost::screenPoint(*box, {x, y});
                return picture->pixel(int(point.x * scale), int(point.y * scale));
            };
            // The outline colour is sampled one point in, halfway down the left edge.
            const gfx::Color edge = at(1, size.height / 2);
            // Each corner is sampled one point in from both edges. A rounded corner would show
            // background there, so each channel must be within 0.08 of the edge colour.
            for (auto corner :
                 {gfx::Point{1, 1}, gfx::Point{size.width - 1, 1}, gfx::Point{1, size.height - 1},
                  gfx::Point{size.width - 1, size.height - 1}}) {
                const gfx::Color drawn = at(corner.x, corner.y);
                EXPECT_NEAR(drawn.r, edge.r, 0.08) << "a rounded corner at " << corner.x << ", " << corner.y;
                EXPECT_NEAR(drawn.g, edge.g, 0.08) << "a rounded corner at " << corner.x << ", " << corner.y;
                EXPECT_NEAR(drawn.b, edge.b, 0.08) << "a rounded corner at " << corner.x << ", " << corner.y;
            }
        }
    }
}

TEST_P(GoodsDetailRoadTest, TheDemoMembersFavouriteMarkCountsOneMoreAndTheServerKeepsIt) {
    logIn(kDemoUser, kDemoPassword);
    auto screen = openGoods("1");
    ASSERT_TRUE(screen);
    EXPECT_TRUE(everyControlTappable());
    auto* mark =
        host().find<kit::Button>([](kit::Button& b) { return b.currentTitle().rfind("加入关注(", 0) == 0; });
    ASSERT_NE(mark, nullptr);
    // The count before the tap. The mark must raise it by exactly one and retitle the button with
    // the new count.
    const int count = screen->tableDelegate()->likeNum();
    ASSERT_TRUE(tapView(*mark, *screen));
    idle();
    EXPECT_TRUE(screen->tableDelegate()->hasAddToFavorItem());
    EXPECT_EQ(screen->tableDelegate()->likeNum(), count + 1);
    EXPECT_NE(button("取消关注(" + std::to_string(count + 1) + ")"), nullptr);
    // A detail opened afresh hears from the server that the goods is marked.
    auto again = openGoods("1");
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->tableDelegate()->hasAddToFavorItem());
}

// Instantiates every TEST_P of this fixture once per idiom.
TAMVO_BOTH_IDIOMS(GoodsDetailRoadTest);

}  // namespace

}  // namespace goods_detail_road_test
