// The rows several screens share, filled from plain values as the lists fill
// them, reused the way a table reuses them, and drawn for people to look at.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WindowTest.h"
#include "gfx/Image.h"
#include "host/HeadlessHost.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/RemoteImageView.h"
#include "kit/Window.h"
#include "ui/TamvoAddressCell.h"
#include "ui/TamvoCommentStarView.h"
#include "ui/TamvoCouponCell.h"
#include "ui/TamvoCustomOrderButton.h"
#include "ui/TamvoListBackground.h"
#include "ui/TamvoMyPhoneCell.h"
#include "ui/TamvoProductFliterCell_iPad.h"
#include "ui/TamvoProductFliterCell_iPhone.h"

namespace shared_cells_test {

namespace {

using SharedCellsTest = testing_support::WindowTest;

// Parses a hex colour string so label colours can be compared by value; the tests pass only
// literal colour strings.
gfx::Color hex(const char* text) {
    return *gfx::Color::fromHex(text);
}

// ---- Coupon row ----

TEST_F(SharedCellsTest, ACouponRowSetsEveryTextAndColourOnEachFill) {
    // Each case gives the coupon fed to the cell and the status text, price text and the two
    // colours the row must then show.
    struct Case {
        TamvoCouponCell::Coupon coupon;
        std::string status, price;
        const char* statusColour;
        const char* priceColour;
    };
    // The fourth coupon field picks the status: 1 to 5 each give their own text, and 2 is the only
    // state with its own status and price colours. Prices are rounded to whole units: 12.6 shows
    // as 13 and 49.9 as 50.
    const Case cases[] = {
        {{"A1001", "配件满减券", 50, 2, "2027-01-31"}, "未使用", "50元", "#4ab000", "#f05b0c"},
        {{"A1002", "配件满减券", 12.6, 4, "2026-12-31"}, "已使用", "13元", "#989898", "#989898"},
        {{"A1003", "话费券", 49.9, 1, "2027-03-01"}, "未激活", "50元", "#989898", "#989898"},
        {{"A1004", "话费券", 20, 3, "2027-03-01"}, "已占用", "20元", "#989898", "#989898"},
        {{"A1005", "旧券", 5, 5, "2025-01-01"}, "已过期", "5元", "#989898", "#989898"},
        // A state the list does not know shows no state, not the one of the row before.
        {{"A1006", "新券", 30, 7, "2027-06-30"}, "", "30元", "#989898", "#989898"},
        {{"A1007", "新券", 30, 0, "2027-06-30"}, "", "30元", "#989898", "#989898"},
    };
    // One cell through every case, as a table reuses it.
    TamvoCouponCell cell;
    // The same cell takes every case in turn, so each fill has to overwrite every text and colour.
    // A value left over from the previous coupon would fail the next case.
    for (const auto& c : cases) {
        // A failure names the coupon number, so it is clear which case broke.
        SCOPED_TRACE(c.coupon.number);
        cell.fill(c.coupon);
        // The number and end-date labels add fixed prefixes to the raw coupon fields, and those
        // labels keep the same colour in every state.
        EXPECT_EQ(cell.couponNumLable().text(), "消费卷编号：" + c.coupon.number);
        EXPECT_EQ(cell.couponNumLable().textColor(), hex("#5f5f5f"));
        EXPECT_EQ(cell.couponCategory().text(), c.coupon.name);
        EXPECT_EQ(cell.couponCategory().textColor(), hex("#898989"));
        EXPECT_EQ(cell.statueLable().text(), c.status);
        EXPECT_EQ(cell.statueLable().textColor(), hex(c.statusColour));
        EXPECT_EQ(cell.priceLable().text(), c.price);
        EXPECT_EQ(cell.priceLable().textColor(), hex(c.priceColour));
        EXPECT_EQ(cell.timeLable().text(), "有效期至:" + c.coupon.endDate);
    }
}

// ---- Address row ----

TEST_F(SharedCellsTest, TheMarkedAddressCarriesTheHookAndOrangeTextsUntilTheRowIsReused) {
    // Arguments after the address are the row's index and the number of rows in the list. The
    // tablet calls below also pass the idiom.
    TamvoAddressCell cell;
    cell.fill({"张三", "北京市 东城区", "东直门南大街 1 号", true}, 0, 3);
    EXPECT_EQ(cell.useName().text(), "张三");
    EXPECT_EQ(cell.addresTop().text(), "北京市 东城区");
    EXPECT_EQ(cell.detailAddress().text(), "东直门南大街 1 号");
    // Asserted, not expected, so the frame check below never runs on a missing hook.
    ASSERT_NE(cell.hook(), nullptr);
    // On the phone a marked row places its 14 by 14 hook at x 270, y 15.
    EXPECT_EQ(cell.hook()->frame(), (gfx::Rect{270, 15, 14, 14}));
    for (auto* label : {&cell.useName(), &cell.addresTop(), &cell.detailAddress()})
        EXPECT_EQ(label->textColor(), hex("#FE4C01"));

    // Marked again (a reload): still one hook.
    cell.fill({"张三", "北京市 东城区", "东直门南大街 1 号", true}, 0, 3);
    // Counts content subviews carrying the hook tag. A second fill of a marked row must reuse or
    // replace its hook, not add another.
    int hooks = 0;
    for (const auto& view : cell.contentView()->subviews())
        hooks += view->tag() == TamvoAddressCell::kHookTag;
    EXPECT_EQ(hooks, 1);

    // Refilling the same cell with an unmarked address must remove the hook and turn all three
    // labels back to black.
    cell.fill({"李四", "上海市 浦东新区", "世纪大道 100 号", false}, 1, 3);
    EXPECT_EQ(cell.hook(), nullptr);
    for (auto* label : {&cell.useName(), &cell.addresTop(), &cell.detailAddress()})
        EXPECT_EQ(label->textColor(), gfx::Color::black());

    // The tablet's list: wider region and street, the hook further right, greys for the others.
    cell.fill({"王五", "广东省 深圳市", "深南大道 8 号", true}, 0, 1, kit::Idiom::Tablet);
    // The tablet places the hook further right and lower (680, 20), and the region label widens to
    // 400.
    EXPECT_EQ(cell.hook()->frame(), (gfx::Rect{680, 20, 14, 14}));
    EXPECT_EQ(cell.addresTop().frame(), (gfx::Rect{120, 0, 400, 35}));
    cell.fill({"王五", "广东省 深圳市", "深南大道 8 号", false}, 0, 1, kit::Idiom::Tablet);
    // Unmarked tablet rows use greys instead of black, and the name and street colours differ.
    EXPECT_NE(cell.useName().textColor(), gfx::Color::black());
    EXPECT_NE(cell.detailAddress().textColor(), cell.useName().textColor());
}

// The background piece depends on where a row sits: a lone row gets the single piece, the first of
// several gets the top, the last gets the bottom and the others get the middle. Row 1 of 2 is the
// last row, so it takes the bottom piece.
TEST_F(SharedCellsTest, ListPiecesFollowTheRowsPlace) {
    const auto& phone = TamvoListPieces::forIdiom(kit::Idiom::Phone);
    struct Case {
        int row, count;
        std::string piece;
    };
    const Case cases[] = {
        {0, 1, "VYRK_iPhone_morepage_loginbox_single_bar.png"},
        {0, 3, "VYRK_iPhone_morepage_editlist_top_bar.png"},
        {1, 3, "VYRK_iPhone_morepage_editlist_mid_bar.png"},
        {2, 3, "VYRK_iPhone_morepage_editlist_bottom_bar.png"},
        {1, 2, "VYRK_iPhone_morepage_editlist_bottom_bar.png"},
    };
    // The stream message shows row/count, for example 1/2, when a case fails.
    for (const auto& c : cases) EXPECT_EQ(phone.pieceFor(c.row, c.count), c.piece) << c.row << "/" << c.count;

    // The pressed name is the normal name with "_p" inserted before ".png".
    EXPECT_EQ(TamvoListPieces::pressed("VYRK_iPhone_morepage_editlist_top_bar.png"),
              "VYRK_iPhone_morepage_editlist_top_bar_p.png");
    // The tablet's single piece is a button picture named for its normal state.
    EXPECT_EQ(TamvoListPieces::pressed(TamvoListPieces::forIdiom(kit::Idiom::Tablet).single),
              "VYRK_iPadHD_Secpage_L_wbtn_p.png");
}

// ---- Member hub row ----

TEST_F(SharedCellsTest, TheBadgeCountsToNinetyNineAndLeavesWithTheRow) {
    // One cell is refilled with each count, so a badge from an earlier case must vanish when a
    // later count hides it.
    TamvoMyPhoneCell cell;
    struct Case {
        int count;
        std::string shown;
    };
    // Counts up to 99 are shown as digits and 100 becomes an ellipsis. Both 0 and kNoBadge show
    // nothing.
    const Case cases[] = {{3, "3"}, {99, "99"}, {100, "..."}, {0, ""}, {TamvoMyPhoneCell::kNoBadge, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        cell.fill("VYRK_iPhone_morepage_icons_spdd.png", "商品订单管理", c.count);
        EXPECT_EQ(cell.myPhoneLable().text(), "商品订单管理");
        EXPECT_EQ(cell.badgeText(), c.shown);
        // The badge view exists exactly when there is text to show, so a reused row drops the
        // badge left by 99 or 100.
        EXPECT_EQ(cell.badge() != nullptr, !c.shown.empty());
    }
}

// ---- Goods rows ----

TamvoGoodsFacts goods(const std::string& name, const std::string& price, int level, std::string url = {}) {
    // Description and favour count are fixed. Name, price and rating level vary, and the picture
    // address defaults to empty.
    return {name, "5.5 英寸大屏，双卡双待", price, "15", level, std::move(url)};
}

TEST_F(SharedCellsTest, AGoodsRowShowsPriceCountStarsAndThePlaceholderWithoutAPictureAddress) {
    TamvoProductFliterCell_iPhone cell;
    // Filled with no picture address, the price gains a currency sign, the count is wrapped as
    // "(15人)" and the level goes to the star view.
    cell.fill(goods("星辰 X5", "1299", 4));
    EXPECT_EQ(cell.goodsViews().brandLabel->text(), "星辰 X5");
    EXPECT_EQ(cell.goodsViews().priceLabel->text(), "￥1299");
    EXPECT_EQ(cell.goodsViews().favorLabel->text(), "(15人)");
    EXPECT_EQ(cell.goodsViews().commentStartView->rateNum(), 4);
    // An empty address starts no download, so the image view shows its placeholder at once.
    EXPECT_FALSE(cell.goodsViews().productImageView->isLoading());
    EXPECT_EQ(cell.goodsViews().productImageView->image(), cell.goodsViews().productImageView->placeholder());
}

TEST_F(SharedCellsTest, TabletRowsPairTheGoodsAndATileTapReportsItsPath) {
    // The tablet shows two goods per row, so the row count is n/2 rounded up: 7 goods need 4 rows.
    EXPECT_EQ(TamvoProductFliterCell_iPad::rowsFor(0), 0);
    EXPECT_EQ(TamvoProductFliterCell_iPad::rowsFor(1), 1);
    EXPECT_EQ(TamvoProductFliterCell_iPad::rowsFor(7), 4);

    openWindow(kit::Idiom::Tablet);
    auto cell = std::make_shared<TamvoProductFliterCell_iPad>();
    // A full 768-wide row lets the tiles land at x 20 and x 348 once the host has settled the
    // layout.
    cell->setFrame({0, 100, 768, TamvoProductFliterCell_iPad::kRowHeight});
    std::vector<TamvoTilePath> taps;
    cell->setTileAction([&taps](const TamvoTilePath& path) { taps.push_back(path); });
    window_->addSubview(cell);
    // Section 0, row 3: this row's tiles hold goods 6 and 7.
    cell->setIndexPath({0, 3});
    cell->fill(goods("星辰 X5", "1299", 4), goods("星辰 X6", "1999", 5));
    host_->settle();
    EXPECT_EQ(cell->leftView().frame().origin.x, 20);
    EXPECT_EQ(cell->rightView().frame().origin.x, 348);
    // The right tile is tapped first, so taps[0] is the right tile's path.
    ASSERT_TRUE(host_->tap(cell->rightView()));
    ASSERT_TRUE(host_->tap(cell->leftView()));
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps[0], (TamvoTilePath{0, 3, 1}));
    // goodsIndex is row × 2 + column: 3 × 2 + 1 = 7.
    EXPECT_EQ(taps[0].goodsIndex(), 7);
    EXPECT_EQ(taps[1], (TamvoTilePath{0, 3, 0}));

    // The last row of an odd list: the right tile hides and takes no tap.
    cell->setIndexPath({0, 4});
    // No second goods: the right tile is hidden. Its tap fails and reports nothing, so the list
    // still holds two paths.
    cell->fill(goods("星辰 X7", "2999", 3), std::nullopt);
    host_->settle();
    EXPECT_TRUE(cell->rightView().isHidden());
    EXPECT_FALSE(host_->tap(cell->rightView()));
    EXPECT_EQ(taps.size(), 2u);
}

// ---- Pictures of the shared rows ----

class SharedCellsScreenshotTest : public SharedCellsTest {
  protected:
    // Stacks `view` under the previous one.
    template <typename V>
    std::shared_ptr<V> stack(std::shared_ptr<V> view, double height, double width) {
        // Puts the view at the current y_ across the full width, then moves y_ down by its height.
        // It returns the same pointer so the caller can fill the row.
        view->setFrame({0, y_, width, height});
        window_->addSubview(view);
        y_ += height;
        return view;
    }
    // Lays out one screenshot's rows for the idiom, then settles the host so the picture shows the
    // final layout.
    void drawAll(kit::Idiom idiom) {
        openWindow(idiom);
        // Rows start 20 points down from the window's top.
        y_ = 20;
        const double width = idiom == kit::Idiom::Tablet ? 768 : 320;
        window_->setBackgroundColor(hex("#E6E6E6"));
        const TamvoAddressCell::Address addresses[] = {
            {"张三", "北京市 东城区", "东直门南大街 1 号", true},
            {"李四", "上海市 浦东新区", "世纪大道 100 号", false},
        };
        // Both addresses form a two-row list (index i of 2), so they use the top and bottom
        // pieces. The first row is marked and the second is not.
        for (int i = 0; i < 2; ++i) {
            auto row = stack(std::make_shared<TamvoAddressCell>(), TamvoAddressCell::kRowHeight, width);
            row->fill(addresses[i], i, 2, idiom);
        }
        // The phone shows the badge, coupon and single-goods rows. The tablet shows a paired goods
        // row and a row with one goods item and a hidden right tile.
        if (idiom == kit::Idiom::Phone) {
            stack(std::make_shared<TamvoMyPhoneCell>(), TamvoMyPhoneCell::kRowHeight, width)
                ->fill("VYRK_iPhone_morepage_icons_spdd.png", "商品订单管理", 3);
            stack(std::make_shared<TamvoCouponCell>(), TamvoCouponCell::kRowHeight, width)
                ->fill({"A1001", "配件满减券", 50, 2, "2027-01-31"});
            stack(std::make_shared<TamvoCouponCell>(), TamvoCouponCell::kRowHeight, width)
                ->fill({"A1002", "配件满减券", 20, 4, "2026-12-31"});
            stack(std::make_shared<TamvoProductFliterCell_iPhone>(),
                  TamvoProductFliterCell_iPhone::kRowHeight, width)
                ->fill(goods("星辰 X5", "1299", 4));
        } else {
            auto pair = stack(std::make_shared<TamvoProductFliterCell_iPad>(),
                              TamvoProductFliterCell_iPad::kRowHeight, width);
            pair->fill(goods("星辰 X5", "1299", 4), goods("星辰 X6", "1999", 5));
            auto single = stack(std::make_shared<TamvoProductFliterCell_iPad>(),
                                TamvoProductFliterCell_iPad::kRowHeight, width);
            single->fill(goods("星辰 X7", "2999", 3), std::nullopt);
        }
        // The order button sits 10 points below the last stacked row.
        auto button = std::make_shared<TamvoCustomOrderButton>(gfx::Rect{20, y_ + 10, 80, 30});
        button->setTitle("评价");
        button->setTitleColor(gfx::Color::white());
        button->setBackgroundColor(hex("#FF7F00"));
        button->setCornerRadius(5);
        button->setOrderId("201612140001");
        window_->addSubview(button);
        host_->settle();
    }
    // Next free y in the window. drawAll resets it to 20.
    double y_ = 0;
};

// keepScreenshot reports whether the picture of the window could be kept under that name.
TEST_F(SharedCellsScreenshotTest, PhoneRows) {
    drawAll(kit::Idiom::Phone);
    EXPECT_TRUE(keepScreenshot("ui-shared-cells-phone.png"));
}

TEST_F(SharedCellsScreenshotTest, TabletRows) {
    drawAll(kit::Idiom::Tablet);
    EXPECT_TRUE(keepScreenshot("ui-shared-cells-tablet.png"));
}

}  // namespace

}  // namespace shared_cells_test
