// A tablet pane gives itself back, over the sample server: whatever screen
// reaches the top of a pane (pushed on it, taking another's place, opened
// from a screen inside it), each 返回 leads to what the pane showed before,
// and the last one shows the pane's list again, taking taps. One table of
// roads for each pane (首页's goods pane, 产品's goods-list pane, 更多's pane,
// the forum's two panes), every road reached by taps from the tab; each
// road starts where the one before it left the pane.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/TamvoMainViewController_iPad.h"
#include "base/Json.h"
#include "base/Text.h"
#include "catalogue/TamvoActivityGoodsVC.h"
#include "catalogue/TamvoCategoryVC_iPad.h"
#include "catalogue/TamvoHDVC.h"
#include "catalogue/TamvoHomeVC_iPad.h"
#include "catalogue/TamvoProductFliterVC_iPad.h"
#include "catalogue/TamvoProductVC_iPad.h"
#include "catalogue/TamvoRecommendView_iPad.h"
#include "checkout/TamvoFillUserInfoVC.h"
#include "forum/TamvoForumHome.h"
#include "forum/TamvoForumLeftVC_iPad.h"
#include "forum/TamvoForumRightVC_iPad.h"
#include "forum/TamvoForumViewController_iPad.h"
#include "forum/TamvoForum_iPhone.h"
#include "forum/TamvoMyPostCell.h"
#include "forum/TamvoPadLists.h"
#include "forum/TamvoPostContentViewController.h"
#include "forum/TamvoPostVC.h"
#include "goods/GoodsFavouritesVC.h"
#include "goods/GoodsVariantModel.h"
#include "goods/TamvoDiscountGoodsCell.h"
#include "goods/TamvoDiscountPack.h"
#include "goods/TamvoGoodsVC.h"
#include "goods/TamvoPicPageShowView.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/SearchBar.h"
#include "kit/TableView.h"
#include "orders/MoreTabSteps.h"
#include "server/core/Database.h"
#include "services/TamvoForumItem.h"
#include "services/TamvoShopCartItem.h"
#include "social/TamvoForumUserCentre.h"
#include "support/GoodsDetailSteps.h"
#include "support/TextTaps.h"
#include "ui/UITableViewPull.h"

namespace pane_give_back_road_test {

namespace {

using Screen = std::shared_ptr<kit::ViewController>;
using testing_support::findController;

// The goods of the sample home feed whose detail sells a contract package.
constexpr const char* kPackageGoods = "23";
// The hub's row of the member's favourite goods.
constexpr int kFavouritesRow = 5;

// Roads and Panes are handed to expectEachGivesThePaneBack; the helpers below return null or false
// at the first step that fails, so a road's EXPECTs record the failure and the check of the pane
// still runs.
class PaneGiveBackRoadTest : public orders_steps::MoreTabRoadTest {
  protected:
    // A road: the taps that bring a screen to the top of the pane; it gives
    // back what the pane showed under that screen, from the list up.
    struct Road {
        // Shown through SCOPED_TRACE, so a failure names the road it came from.
        const char* name;
        // Runs the taps and returns the screens that sit between the pane's list and the screen
        // left on top, from the bottom up; the banner road, for example, returns {poster, goods
        // list} under the detail on top.
        std::function<std::vector<Screen>()> reach;
    };
    // A pane: its stack, whether its list shows as it did before anything
    // was opened, and a tap on the list that opens the record it shows.
    struct Pane {
        // Looked up again after each road rather than kept from before the first.
        std::function<kit::NavigationController*()> stack;
        // Checked before the first road, after each road's last 返回, and again after listTakesATap.
        std::function<bool()> listShown;
        // Opens a record from the list and backs out again; it uses ASSERTs, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        std::function<void()> listTakesATap;
    };

    // Runs every road on the pane: after it, the 返回s step back through
    // what the pane showed, and the last shows the list, taking a tap.
    void expectEachGivesThePaneBack(const Pane& pane, const std::vector<Road>& roads) {
        // Every road starts from the list, so the list must show before the first one.
        ASSERT_TRUE(pane.listShown()) << "before any road";
        for (const auto& road : roads) {
            SCOPED_TRACE(road.name);
            const auto before = road.reach();
            auto* stack = pane.stack();
            ASSERT_TRUE(stack);
            // At least the list plus one screen must be on the stack, or the road reached nothing.
            ASSERT_GT(stack->viewControllers().size(), 1u) << "nothing reached the pane";
            // Walks from the back because the vector's last screen sits directly under the top.
            // With {poster, goods}, the first 返回 must show goods and the second poster.
            for (auto shown = before.rbegin(); shown != before.rend(); ++shown) {
                ASSERT_TRUE(tapBack(*stack));
                EXPECT_EQ(stack->topViewController(), *shown) << "返回 leads where the pane was";
            }
            // The last 返回 pops the first screen above the list and leaves only the list.
            ASSERT_TRUE(tapBack(*stack));
            EXPECT_EQ(stack->viewControllers().size(), 1u);
            ASSERT_TRUE(pane.listShown()) << "the pane's last 返回 shows its list";
            // A failed ASSERT inside the lambda only returns from the lambda, so this check is
            // what stops the test.
            ASSERT_NO_FATAL_FAILURE(pane.listTakesATap());
            // Checked again so the next road also starts from the list.
            ASSERT_TRUE(pane.listShown()) << "after the list's record went";
        }
    }

    // A tap on the 返回 of the screen on top of `stack`, where it shows.
    bool tapBack(kit::NavigationController& stack) {
        auto top = stack.topViewController();
        if (!top) return false;
        // Only a visible 返回 inside the top screen's view counts, so a 返回 belonging to a screen
        // further down or a hidden one is never tapped.
        auto* back = host().find<kit::Button>([&](kit::Button& b) {
            return b.currentTitle() == "返回" && b.isDescendantOf(top->view().get()) &&
                   host::HeadlessHost::isVisible(b);
        });
        // settleRoad runs only after a 返回 was found and the tap landed.
        return back && host().tap(*back) && settleRoad();
    }
    // A tap on a view of the goods detail's table, the table scrolled to show it.
    bool tapInDetail(TamvoGoodsVC& detail, const std::function<kit::View*()>& find) {
        auto& table = *detail.goodsTableView();
        // Scrolls to the bottom first so views low in the detail, such as the recommendation
        // tiles, are laid out before find runs.
        table.setContentOffset(table.maximumContentOffset());
        host().settle();
        auto* view = find();
        return view && host().tap(*view) && settleRoad();
    }
    // A tap on the text of a table's row inside `within`, the row scrolled into sight first.
    bool tapRowText(const std::string& text, const kit::View& within) {
        // Shared by both lookups below; the second adds the clip check.
        const auto shown = [&](kit::Label& l) {
            return l.text() == text && l.isDescendantOf(&within) && host::HeadlessHost::isVisible(l);
        };
        auto* label = host().find<kit::Label>(shown);
        if (!label) return false;
        // After the scroll the label is searched again, and only one that insideItsClips accepts
        // is tapped, at its centre on screen.
        testing_support::scrollIntoItsTable(host(), *label);
        label = host().find<kit::Label>(
            [&](kit::Label& l) { return shown(l) && testing_support::insideItsClips(l); });
        return label && host().tapAt(host::HeadlessHost::screenCenter(*label)) && settleRoad();
    }
    // Gives null for a null stack and for any top screen that is not a goods detail.
    static std::shared_ptr<TamvoGoodsVC> detailOn(kit::NavigationController* stack) {
        return stack ? std::dynamic_pointer_cast<TamvoGoodsVC>(stack->topViewController()) : nullptr;
    }
    static std::string nameOf(const TamvoGoodsVC& detail) {
        return goodsJsonText(detail.goodsDetailInfo(), "name");
    }
    std::string goodsName(const std::string& goodsId) {
        // std::stoll throws on an id that is not a number; "23" becomes 23. An empty name comes
        // back when no row matches.
        auto row =
            sampleServer().database().queryOne("SELECT name FROM goods WHERE id = ?", {std::stoll(goodsId)});
        return row ? row->text("name") : std::string();
    }

    // The ways a goods detail on top of `stack` leads further: each returns
    // the screen shown last, in the place it took.
    // A goods of its 猜你喜欢 takes the detail's place.
    std::shared_ptr<TamvoGoodsVC> maybeLiked(kit::NavigationController* stack) {
        auto detail = detailOn(stack);
        if (!detail) return nullptr;
        const bool tapped = tapInDetail(*detail, [&] {
            // Looks up the first 猜你喜欢 tile by its base tag.
            return detail->recommedPicsView()->viewWithTag(TamvoPicPageShowView::kTileTagBase);
        });
        auto liked = detailOn(stack);
        // An unchanged top means the tap opened nothing; a different detail on top shows the liked
        // goods took the old one's place.
        if (!tapped || liked == detail) return nullptr;
        EXPECT_TRUE(everyControlTappable()) << "on the goods it may like";
        return liked;
    }
    // Its 优惠套餐 takes the detail's place.
    std::shared_ptr<TamvoDiscountPack> packages(kit::NavigationController* stack) {
        auto detail = detailOn(stack);
        if (!detail) return nullptr;
        if (!tapInDetail(*detail, [&]() -> kit::View* {
                auto& table = *detail->goodsTableView();
                // Row 2 of section 0; this later scroll to the middle overrides tapInDetail's
                // scroll to the bottom.
                table.scrollToRowAtIndexPath(kit::IndexPath::forRow(2, 0),
                                             kit::TableViewScrollPosition::Middle, false);
                host().settle();
                return table.cellForRowAtIndexPath(kit::IndexPath::forRow(2, 0)).get();
            }))
            return nullptr;
        // Null when the tap pushed something other than the 优惠套餐 list.
        auto list = std::dynamic_pointer_cast<TamvoDiscountPack>(stack->topViewController());
        if (list) {
            EXPECT_TRUE(everyControlTappable()) << "on 优惠套餐";
        }
        return list;
    }
    // A goods of the 优惠套餐 takes the list's place.
    std::shared_ptr<TamvoGoodsVC> packageGoods(kit::NavigationController* stack) {
        // Opens the 优惠套餐 list first; the chosen goods then takes the list's place.
        if (!packages(stack)) return nullptr;
        // The first goods whose button shows clear of the root's tab bar.
        bool tapped = false;
        // Stops at the first visible cell whose buy button accepted the tap; the assignment inside
        // the condition records whether a tap landed.
        for (auto* cell : host().findAll<TamvoDiscountPackCell_iPad>(
                 [](TamvoDiscountPackCell_iPad& c) { return host::HeadlessHost::isVisible(c); }))
            if ((tapped = host().tap(*cell->leftView->buyPackBtn))) break;
        if (!tapped || !settleRoad()) return nullptr;
        auto goods = detailOn(stack);
        if (goods) {
            EXPECT_TRUE(everyControlTappable()) << "on the package's goods";
        }
        return goods;
    }
    // Its package chosen, 购买套餐 pushes the buyer form.
    Screen buyerForm(kit::NavigationController* stack) {
        auto detail = detailOn(stack);
        if (!detail) return nullptr;
        testing_support::GoodsDetailSteps steps(host());
        // Picks the detail's variant for 购买套餐 before that button is tapped.
        steps.chooseVariant(*detail, "购买套餐");
        // The button is tapped through the goods detail steps, inside the detail's view.
        if (!steps.tapView(*steps.button("购买套餐"), *detail) || !settleRoad()) return nullptr;
        auto form = std::dynamic_pointer_cast<TamvoFillUserInfoVC>(stack->topViewController());
        if (form) {
            EXPECT_TRUE(everyControlTappable()) << "on the buyer form";
        }
        return form;
    }
    // The root's search bar, the keyword typed and sent.
    bool search(const std::string& keyword) {
        auto main = findController<TamvoMainViewController_iPad>(root());
        // The bar has to take a tap before text can be typed into it.
        if (!main || !host().tap(*main->searchBar())) return false;
        // The bar keeps the words of the last search: a person deletes them first.
        const auto kept = static_cast<int>(base::text::utf16Length(main->searchBar()->text()));
        if (kept > 0 && !host().deleteBackward(kept)) return false;
        // Each step runs only when the one before it succeeded.
        return host().typeText(keyword) && host().pressReturn() && settleRoad();
    }

    // 首页's goods pane.
    std::shared_ptr<TamvoHomeVC_iPad> home() const { return findController<TamvoHomeVC_iPad>(root()); }
    // A tap on the recommendation tile of `index`, scrolled into sight.
    bool tapTile(int index) {
        auto page = home();
        if (!page) return false;
        // Each row holds two tiles in its own section, so tile 3 is looked for in section 1 as
        // tile 1.
        const auto path = kit::IndexPath::forRow(0, index / 2);
        page->recommendTableView()->scrollToRowAtIndexPath(path, kit::TableViewScrollPosition::Middle, false);
        host().settle();
        // Matches the tile by its section and its place in the row, and only once it is visible
        // after the scroll.
        auto* tile = host().find<TamvoRecommendView_iPad>([&](TamvoRecommendView_iPad& t) {
            return t.indexPath().section == index / 2 && t.indexPath().tile == index % 2 &&
                   host::HeadlessHost::isVisible(t);
        });
        return tile && host().tap(*tile) && settleRoad();
    }
    int tileOf(const std::string& goodsId) {
        // Searches the home feed's recommendations in order and returns the first tile showing
        // that goods, or -1 when none does.
        const auto& recommendations = home()->feed().recommendations();
        for (std::size_t i = 0; i < recommendations.size(); ++i)
            if (recommendations[i].goodsId == goodsId) return int(i);
        return -1;
    }
    kit::NavigationController* homeStack() const {
        auto page = home();
        // The page's right controller is the stack of 首页's goods pane.
        return page ? page->rightViewController().get() : nullptr;
    }
    Pane homePane() {
        return {[this] { return homeStack(); },
                [this] {
                    auto page = home();
                    auto& table = *page->recommendTableView();
                    // The list counts as shown when the pane is hidden with its view's alpha at 0,
                    // and the table sits at x = 0, takes touches and is visible.
                    return !page->isPaneShown() && table.isUserInteractionEnabled() &&
                           table.frame().origin.x == 0 && page->rightViewController()->view()->alpha() == 0 &&
                           host::HeadlessHost::isVisible(table);
                },
                [this] {
                    // The second tile opens its own goods in the pane.
                    const auto goodsId = home()->feed().recommendations().at(1).goodsId;
                    ASSERT_TRUE(tapTile(1));
                    auto detail = detailOn(homeStack());
                    ASSERT_TRUE(detail) << "the tile opened nothing";
                    // The name in the opened detail must match the goods row in the sample
                    // database.
                    EXPECT_EQ(nameOf(*detail), goodsName(goodsId));
                    EXPECT_TRUE(home()->isPaneShown());
                    ASSERT_TRUE(tapBack(*homeStack()));
                }};
    }

    // 产品's goods-list pane.
    std::shared_ptr<TamvoProductVC_iPad> products() const {
        return findController<TamvoProductVC_iPad>(root());
    }
    kit::NavigationController* productsStack() const {
        auto page = products();
        return page ? page->rightViewController().get() : nullptr;
    }
    Pane goodsListPane() {
        return {[this] { return productsStack(); },
                [this] {
                    auto* stack = productsStack();
                    // The categories beside it take taps again.
                    return stack && stack->topViewController() == products()->productList() &&
                           host::HeadlessHost::isVisible(*products()->productList()->view()) &&
                           products()->leftViewController()->isCanClick();
                },
                [this] {
                    auto list = products()->productList();
                    // An empty list has no row to open, so the test stops here.
                    ASSERT_FALSE(list->list().productArray().empty());
                    const auto name = goodsJsonText(list->list().productArray()[0], "name");
                    // Opens the first goods by tapping its name, then checks the detail shows that
                    // same name.
                    ASSERT_TRUE(tapRowText(name, *list->view()));
                    auto detail = detailOn(productsStack());
                    ASSERT_TRUE(detail) << "the row opened nothing";
                    EXPECT_EQ(nameOf(*detail), name);
                    ASSERT_TRUE(tapBack(*productsStack()));
                }};
    }
    // The first goods of the shown list, its name tapped.
    std::shared_ptr<TamvoGoodsVC> firstListedGoods() {
        auto list = products()->productList();
        // Null when the list is empty, the name could not be tapped, or no detail came on top.
        if (list->list().productArray().empty()) return nullptr;
        if (!tapRowText(goodsJsonText(list->list().productArray()[0], "name"), *list->view())) return nullptr;
        return detailOn(productsStack());
    }

    // 更多's pane: the hub and what its rows push.
    Pane morePane() {
        return {[this] { return stack(); },
                [this] {
                    auto hub = top<TamvoMyPhoneViewController>();
                    // Only the hub on the stack, with its table visible.
                    return stack()->viewControllers().size() == 1 && hub &&
                           host::HeadlessHost::isVisible(hub->moreTableView());
                },
                [this] {
                    auto hub = top<TamvoMyPhoneViewController>();
                    ASSERT_TRUE(hub);
                    // The orders row must push the order list, which the 返回 then removes.
                    ASSERT_TRUE(tapRow(hub->moreTableView(), TamvoMyPhoneViewController::kOrdersRow));
                    EXPECT_TRUE(
                        std::dynamic_pointer_cast<TamvoOrderListViewController>(stack()->topViewController()))
                        << "the orders row opened something else";
                    ASSERT_TRUE(tapBack(*stack()));
                }};
    }
    // 我的订单's first goods line, its name tapped.
    std::shared_ptr<TamvoGoodsVC> orderLineGoods() {
        auto list = openOrders(2);
        // Null when no order list opened, it has no orders, or the first order has no line array.
        if (!list || list->model().orders().empty() || !list->model().orders()[0]->orderArray())
            return nullptr;
        const auto& lines = *list->model().orders()[0]->orderArray();
        if (lines.empty()) return nullptr;
        // Finds the first line's goods name as a label that is visible and inside its clips, and
        // taps its centre.
        auto* name = host().find<kit::Label>([&](kit::Label& l) {
            return l.text() == base::json::stringValue(lines[0], "goodsname") &&
                   host::HeadlessHost::isVisible(l) && testing_support::insideItsClips(l);
        });
        if (!name || !host().tapAt(host::HeadlessHost::screenCenter(*name)) || !settleRoad()) return nullptr;
        return detailOn(stack());
    }
};

TEST_P(PaneGiveBackRoadTest, TheHomePanesLastBackShowsTheHomeListWhateverReachedThePane) {
    // A member, so the package's buyer form opens.
    logIn(kDemoUser, kDemoPassword);
    // Every road below starts from this settled 首页.
    ASSERT_TRUE(settleRoad());
    auto page = home();
    ASSERT_TRUE(page);
    const int packageTile = tileOf(kPackageGoods);
    // The package road needs the goods of kPackageGoods to have a tile in the feed.
    ASSERT_GE(packageTile, 0) << "the feed recommends no contract package";
    // The roads run in order, each from the state the one before it left the pane in.
    const std::vector<Road> roads = {
        {"a tile",
         [&]() -> std::vector<Screen> {
             EXPECT_TRUE(tapTile(0));
             // The tile's detail sits directly on the list, so nothing lies between them.
             return {};
         }},
        {"a banner, its goods list and a goods",
         [&]() -> std::vector<Screen> {
             // The banner opens a poster, whose 参与 button pushes its goods list, whose first row
             // pushes a goods detail.
             EXPECT_TRUE(host().tap(*page->homePageView()) && settleRoad());
             auto poster = std::dynamic_pointer_cast<TamvoHDVC>(homeStack()->topViewController());
             if (!poster) return {};
             EXPECT_TRUE(host().tap(poster->participateBtn()) && settleRoad());
             auto goods = std::dynamic_pointer_cast<TamvoActivityGoodsVC>(homeStack()->topViewController());
             // With no goods list, only the poster lies under the top.
             if (!goods) return {poster};
             auto cell = goods->goodsTable().cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0));
             EXPECT_TRUE(cell && host().tap(*cell) && settleRoad());
             EXPECT_TRUE(detailOn(homeStack()));
             // Poster and goods list stay under the detail and must reappear in that order.
             return {poster, goods};
         }},
        {"猜你喜欢",
         [&]() -> std::vector<Screen> {
             EXPECT_TRUE(tapTile(0));
             // The liked goods replaces the detail, so the stack still holds only the list and one
             // screen.
             EXPECT_TRUE(maybeLiked(homeStack()));
             return {};
         }},
        {"优惠套餐",
         [&]() -> std::vector<Screen> {
             EXPECT_TRUE(tapTile(0));
             EXPECT_TRUE(packages(homeStack()));
             return {};
         }},
        {"a goods of 优惠套餐",
         [&]() -> std::vector<Screen> {
             EXPECT_TRUE(tapTile(0));
             // The package list replaces the detail and the package goods replaces the list, so
             // again one screen sits above the list.
             EXPECT_TRUE(packageGoods(homeStack()));
             return {};
         }},
        {"a goods of 猜你喜欢, then its 优惠套餐's goods",
         [&]() -> std::vector<Screen> {
             EXPECT_TRUE(tapTile(0));
             EXPECT_TRUE(maybeLiked(homeStack()));
             EXPECT_TRUE(packageGoods(homeStack()));
             return {};
         }},
        {"a package's buyer form",
         [&]() -> std::vector<Screen> {
             EXPECT_TRUE(tapTile(packageTile));
             auto detail = detailOn(homeStack());
             EXPECT_TRUE(buyerForm(homeStack()));
             // The detail stays under the buyer form, so the first 返回 must show it.
             return {detail};
         }},
        {"a goods of 猜你喜欢, then a search, then 首页 again",
         [&]() -> std::vector<Screen> {
             EXPECT_TRUE(tapTile(0));
             EXPECT_TRUE(maybeLiked(homeStack()));
             EXPECT_TRUE(search("蓝鲸"));
             // After the search and the return to 首页, the pane still holds only the liked goods
             // above its list.
             EXPECT_TRUE(tapTab("首页") && settleRoad());
             return {};
         }},
    };
    expectEachGivesThePaneBack(homePane(), roads);
}

TEST_P(PaneGiveBackRoadTest, TheGoodsListPanesLastBackShowsTheGoodsListWhateverReachedThePane) {
    logIn(kDemoUser, kDemoPassword);
    ASSERT_TRUE(settleRoad());
    // The 产品 tab opens with the 手机 category picked on the left, which fills the goods list.
    ASSERT_TRUE(tapTab("产品") && settleRoad());
    ASSERT_TRUE(tapRowText("手机", *products()->leftViewController()->view()));
    // Read from the database, it serves both as the search keyword and as the row text to tap.
    const std::string packageName = goodsName(kPackageGoods);
    const std::vector<Road> roads = {
        {"a goods row",
         [&]() -> std::vector<Screen> {
             EXPECT_TRUE(firstListedGoods());
             return {};
         }},
        {"猜你喜欢",
         [&]() -> std::vector<Screen> {
             EXPECT_TRUE(firstListedGoods());
             EXPECT_TRUE(maybeLiked(productsStack()));
             return {};
         }},
        {"a goods of 优惠套餐",
         [&]() -> std::vector<Screen> {
             EXPECT_TRUE(firstListedGoods());
             EXPECT_TRUE(packageGoods(productsStack()));
             return {};
         }},
        {"a search, then a package's buyer form",
         [&]() -> std::vector<Screen> {
             EXPECT_TRUE(search(packageName));
             // The searched name is tapped in the results, and the detail it opens stays under the
             // buyer form.
             EXPECT_TRUE(tapRowText(packageName, *products()->productList()->view()));
             auto detail = detailOn(productsStack());
             EXPECT_TRUE(buyerForm(productsStack()));
             return {detail};
         }},
        {"a goods of 猜你喜欢, then a search",
         [&]() -> std::vector<Screen> {
             EXPECT_TRUE(firstListedGoods());
             EXPECT_TRUE(maybeLiked(productsStack()));
             EXPECT_TRUE(search("蓝鲸"));
             // After the search, the list shows its results, and the first of them is opened.
             EXPECT_TRUE(firstListedGoods());
             return {};
         }},
    };
    expectEachGivesThePaneBack(goodsListPane(), roads);
}

TEST_P(PaneGiveBackRoadTest, TheMorePanesLastBackShowsTheHubWhateverReachedThePane) {
    logIn(kDemoUser, kDemoPassword);
    ASSERT_TRUE(openHub());
    const std::vector<Road> roads = {
        {"an order line",
         [&]() -> std::vector<Screen> {
             EXPECT_TRUE(orderLineGoods());
             // end()[-2] is the screen just under the top: the order list beneath the goods
             // detail.
             return {stack()->viewControllers().end()[-2]};
         }},
        {"an order line's 猜你喜欢",
         [&]() -> std::vector<Screen> {
             EXPECT_TRUE(orderLineGoods());
             // Captured before maybeLiked: the liked goods takes the detail's place, so the order
             // list stays second from the top.
             const auto orders = stack()->viewControllers().end()[-2];
             EXPECT_TRUE(maybeLiked(stack()));
             return {orders};
         }},
        {"an order line's 优惠套餐 and its goods",
         [&]() -> std::vector<Screen> {
             EXPECT_TRUE(orderLineGoods());
             const auto orders = stack()->viewControllers().end()[-2];
             EXPECT_TRUE(packageGoods(stack()));
             return {orders};
         }},
        {"a favourite's 猜你喜欢",
         [&]() -> std::vector<Screen> {
             auto favourites = std::dynamic_pointer_cast<GoodsFavouritesVC>(openHubRow(kFavouritesRow));
             // ADD_FAILURE records the failure while the lambda still returns a value.
             if (!favourites || favourites->dataArray().empty()) {
                 ADD_FAILURE() << "no favourites";
                 return {};
             }
             // The favourites list stays under the detail and its liked goods.
             EXPECT_TRUE(tapRowText(goodsJsonText(favourites->dataArray()[0], "name"), *favourites->view()));
             EXPECT_TRUE(maybeLiked(stack()));
             return {favourites};
         }},
    };
    expectEachGivesThePaneBack(morePane(), roads);
}

// The forum's panes: the board's list on the right, the user centre on the left.
TEST_P(PaneGiveBackRoadTest, TheForumPanesLastBackShowsTheirListsWhateverReachedThem) {
    logIn(kDemoUser, kDemoPassword);
    ASSERT_TRUE(settleRoad());
    ASSERT_TRUE(tapTab("社区") && settleRoad());
    auto forum = findController<TamvoForumViewController_iPad>(root());
    ASSERT_TRUE(forum);
    // The forum's board list on the right, whose posts open threads in the right-hand stack.
    auto* home = forum->forumPane();
    ASSERT_TRUE(home);
    auto& threads = *forum->rightVC();
    // A tap on post `index` of the shown list: the thread of that post opens.
    const auto tapPost = [&](std::size_t index) {
        // The posts come from the board picked by selectIndex; at() throws on an index outside the
        // boards.
        const auto& list = *home->forumArray().at(std::size_t(home->selectIndex()));
        ASSERT_GT(list.dataArray().size(), index);
        auto& table = home->forumTableView();
        // Each row shows two posts, so post 3 is in row 1, second place.
        const auto path = kit::IndexPath::forRow(int(index / 2), 0);
        table.scrollToRowAtIndexPath(path, kit::TableViewScrollPosition::Middle, false);
        host().settle();
        auto cell = std::dynamic_pointer_cast<TamvoPadPostsCell>(table.cellForRowAtIndexPath(path));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(host().tap(*cell->posts().at(index % 2)));
        ASSERT_TRUE(settleRoad());
        auto thread = std::dynamic_pointer_cast<TamvoPostContentViewController>(threads.topViewController());
        ASSERT_TRUE(thread) << "the post opened nothing";
        // The thread must be the one for the post at that index in the board's data.
        EXPECT_EQ(thread->postId(), list.dataArray()[index]->postId());
    };
    const Pane forumPane{[&] { return &threads; },
                         [&] {
                             // Only the board list on the right stack, with the forum table
                             // visible.
                             return threads.viewControllers().size() == 1 &&
                                    host::HeadlessHost::isVisible(home->forumTableView());
                         },
                         [&] {
                             ASSERT_NO_FATAL_FAILURE(tapPost(1));
                             ASSERT_TRUE(tapBack(threads));
                         }};
    // The user centre's stack is the left controller's second child; at() throws without one, and
    // the reference dynamic_cast throws when it is not a navigation controller.
    auto& left = dynamic_cast<kit::NavigationController&>(*forum->leftVC()->childViewControllers().at(1));
    // 我的帖子 of the user centre, its first thread tapped: it opens in the forum pane.
    const auto myPostsThread = [&] {
        // 我的帖子 is pushed on the left, but its thread opens on the right-hand stack.
        ASSERT_TRUE(testing_support::tapText(host(), "我的帖子") && settleRoad());
        // The first row clear of the root's tab bar.
        bool tapped = false;
        for (auto* row : host().findAll<TamvoMyPostCell>(
                 [](TamvoMyPostCell& c) { return host::HeadlessHost::isVisible(c); }))
            if ((tapped = host().tap(*row))) break;
        ASSERT_TRUE(tapped) << "the member has no posts";
        settleRoad();
        EXPECT_TRUE(std::dynamic_pointer_cast<TamvoPostContentViewController>(threads.topViewController()));
    };
    const std::vector<Road> forumRoads = {
        {"a post of the board",
         [&]() -> std::vector<Screen> {
             // tapPost is a void lambda with ASSERTs; a failure there stays recorded but the road
             // still returns.
             tapPost(0);
             return {};
         }},
        {"a second post after the first",
         [&]() -> std::vector<Screen> {
             tapPost(0);
             EXPECT_TRUE(tapBack(threads));
             // The second post replaces the first after its 返回, so only one screen sits above the
             // board list.
             tapPost(1);
             return {};
         }},
        {"a thread of 我的帖子 beside",
         [&]() -> std::vector<Screen> {
             // The menu button opens the user centre beside the board, where 我的帖子 is tapped.
             EXPECT_TRUE(host().tap(home->menuButton()) && settleRoad());
             myPostsThread();
             return {};
         }},
    };
    expectEachGivesThePaneBack(forumPane, forumRoads);

    // The user centre on the left: its rows push onto its own stack.
    ASSERT_TRUE(tapBack(left));
    // The 返回 just before this took the left stack back to the user centre, so this pane's checks
    // start from its list.
    const Pane userCentre{[&] { return &left; },
                          [&] {
                              auto centre =
                                  std::dynamic_pointer_cast<TamvoForumUserCentre>(left.topViewController());
                              // Only the user centre on the left stack, with its options table
                              // visible.
                              return left.viewControllers().size() == 1 && centre &&
                                     host::HeadlessHost::isVisible(centre->optionTB());
                          },
                          [&] {
                              ASSERT_TRUE(testing_support::tapText(host(), "我的帖子") && settleRoad());
                              // The 我的帖子 row must push the post list onto the left stack.
                              EXPECT_TRUE(std::dynamic_pointer_cast<TamvoPostVC>(left.topViewController()))
                                  << "the row opened something else";
                              ASSERT_TRUE(tapBack(left));
                          }};
    const std::vector<Road> userCentreRoads = {
        {"我的帖子",
         [&]() -> std::vector<Screen> {
             EXPECT_TRUE(testing_support::tapText(host(), "我的帖子") && settleRoad());
             return {};
         }},
        {"我的帖子 and its thread beside",
         [&]() -> std::vector<Screen> {
             // The thread opens on the right, so the left stack holds only 我的帖子 above the user
             // centre.
             myPostsThread();
             return {};
         }},
    };
    expectEachGivesThePaneBack(userCentre, userCentreRoads);
}

// The suite runs only with the tablet idiom, named through IdiomTestName.
INSTANTIATE_TEST_SUITE_P(Tablet, PaneGiveBackRoadTest, ::testing::Values(kit::Idiom::Tablet),
                         ::testing_support::IdiomTestName());

}  // namespace

}  // namespace pane_give_back_road_test
