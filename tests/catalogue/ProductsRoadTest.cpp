// The products tab as the program shows it over the sample server, on both
// idioms: the categories and what their rows open, a goods list sorted by
// price and paged to its end, the attribute and brand filter, and the
// keyword search.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CatalogueRoadParts.h"
#include "app/TamvoMainViewController_iPad.h"
#include "base/Folders.h"
#include "catalogue/KQSegment.h"
#include "catalogue/TamvoCategoryVC_iPad.h"
#include "catalogue/TamvoParaDetailFliter.h"
#include "catalogue/TamvoProductCell_iPhone.h"
#include "catalogue/TamvoProductFliterVC_iPad.h"
#include "catalogue/TamvoProductFliterVC_iPhone.h"
#include "catalogue/TamvoProductParaFliter.h"
#include "catalogue/TamvoProductVC_iPad.h"
#include "catalogue/TamvoProductVC_iPhone.h"
#include "checkout/TamvoRechargeVC_Twins.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/Screen.h"
#include "kit/SearchBar.h"
#include "kit/TextField.h"
#include "net/HttpClient.h"
#include "support/ScreenRoadTest.h"
#include "sys/Analytics.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoNoNetworkView.h"
#include "ui/TamvoTourStops.h"
#include "ui/UITableViewPull.h"

namespace products_road_test {

namespace {

double priceOf(const base::json::Json& goods) {
    return std::stod(base::json::stringValue(goods, "price"));
}

using catalogue_test::findController;
using catalogue_test::hasEvent;
using catalogue_test::pageViews;

std::vector<std::string> namesOf(const GoodsList& list) {
    std::vector<std::string> names;
    for (const auto& goods : list.productArray()) names.push_back(base::json::stringValue(goods, "name"));
    return names;
}

class ProductsRoadTest : public testing_support::ScreenRoadTest {
  protected:
    bool phone() const { return idiom() == kit::Idiom::Phone; }

    // The products tab, as a tap on its tab shows it.
    bool openProductsTab() {
        auto* tab = host().findByText("产品");
        return tab && host().tap(*tab) && idle();
    }
    std::shared_ptr<TamvoProductVC_iPhone> phoneCategories() const {
        return findController<TamvoProductVC_iPhone>(root());
    }
    std::shared_ptr<TamvoProductVC_iPad> tabletProducts() const {
        return findController<TamvoProductVC_iPad>(root());
    }
    kit::NavigationController& phoneStack() const { return *phoneCategories()->navigationController(); }

    // Taps the category row named `name`: the phone pushes what it opens,
    // the tablet points its goods list at it.
    bool tapCategory(const std::string& name) {
        if (phone()) {
            auto& table = *phoneCategories()->productTableView();
            const auto& rows = phoneCategories()->categories();
            for (size_t row = 0; row < rows.size(); ++row) {
                if (base::json::stringValue(rows[row], "name") == name)
                    table.scrollToRowAtIndexPath({0, int(row)}, kit::TableViewScrollPosition::Middle, false);
            }
            host().settle();
            auto* cell = host().find<TamvoProductCell_iPhone>(
                [&](TamvoProductCell_iPhone& c) { return c.productTitleLabel().text() == name; });
            return cell && host().tap(*cell) && idle();
        }
        auto categories = tabletProducts()->leftViewController();
        const auto& rows = categories->categories();
        for (size_t row = 0; row < rows.size(); ++row) {
            if (base::json::stringValue(rows[row], "name") != name) continue;
            auto& table = *categories->productTableView();
            table.delegate()->didSelectRowAtIndexPath(table, kit::IndexPath::forRow(int(row), 0));
            return idle();
        }
        return false;
    }
    // The goods list on screen: the phone's top screen, the tablet's pane.
    std::shared_ptr<TamvoProductFliterVC> goodsList() const {
        if (phone()) return std::dynamic_pointer_cast<TamvoProductFliterVC>(phoneStack().topViewController());
        return tabletProducts()->productList();
    }
    void backToCategories() {
        if (!phone()) return;
        phoneStack().popToRootViewControllerAnimated(false);
        idle();
    }
    bool tapSort(TamvoProductFliterVC& list, int index) {
        return host().tap(*list.segment().buttonAt(index)) && idle();
    }
    bool pullUp(TamvoProductFliterVC& list) {
        auto& table = *list.productTableView();
        if (!table.footerView()) return false;
        table.reloadTableViewDataSource(*table.footerView());
        host().settle();
        return true;
    }

    TamvoProductParaFliter& panelOf(TamvoProductFliterVC& list) const {
        if (auto* phoneList = dynamic_cast<TamvoProductFliterVC_iPhone*>(&list))
            return *phoneList->paraFliter();
        return *dynamic_cast<TamvoProductFliterVC_iPad&>(list).paraFliter();
    }
    // Opens the panel's row titled `title` and taps its value `value`.
    // Taps the panel's row titled `title`, then `value` in the list it opens,
    // as a person chooses; true once the panel's row shows the value whole,
    // inside the row.
    bool choose(TamvoProductParaFliter& panel, const std::string& title, const std::string& value) {
        auto& rows = *panel.paraFliterTableView();
        auto rowTitled = [&](const std::string& text) {
            return host().find<kit::TableViewCell>([&](kit::TableViewCell& cell) {
                return cell.isDescendantOf(&rows) && cell.textLabel().text() == text;
            });
        };
        auto* row = rowTitled(title);
        if (!row || !host().tap(*row) || !idle()) return false;
        auto valueList = std::dynamic_pointer_cast<TamvoParaDetailFliter>(
            panel.navigationController()->viewControllers().back());
        if (!valueList) return false;
        auto* choice = host().find<kit::TableViewCell>([&](kit::TableViewCell& cell) {
            return cell.isDescendantOf(valueList->paraTableView().get()) && cell.textLabel().text() == value;
        });
        if (!choice || !host().tap(*choice) || !idle()) return false;
        row = rowTitled(title);
        auto* shown = row ? host().find<kit::Label>([&](kit::Label& label) {
            return label.isDescendantOf(row) && &label != &row->textLabel() && label.text() == value;
        })
                          : nullptr;
        if (!shown || !host::HeadlessHost::isVisible(*shown)) return false;
        const auto place = shown->convertRect(shown->bounds(), nullptr);
        const auto area = row->contentView()->convertRect(row->contentView()->bounds(), nullptr);
        return area.contains(place) && shown->sizeThatFits({1000, 100}).width <= place.size.width;
    }
};

TEST_P(ProductsRoadTest, TheCategoriesOpenTheirListsAndAListSortsByPriceAndPagesToItsEnd) {
    sys::Analytics::shared().start("catalogue-road");
    ASSERT_TRUE(openProductsTab());
    ASSERT_TRUE(idle());
    EXPECT_TRUE(keepScreenshot("catalogue-categories-" + idiomName() + ".png"));
    if (phone()) {
        auto categories = phoneCategories();
        ASSERT_TRUE(categories);
        EXPECT_TRUE(everyControlTappable());
        auto& table = *categories->productTableView();
        EXPECT_EQ(table.dataSource()->numberOfRowsInSection(table, 0), 9);
        // Row 2 is the recharge, pushed over the tab.
        ASSERT_TRUE(tapCategory("话费充值"));
        EXPECT_TRUE(std::dynamic_pointer_cast<TamvoRechargeVC_iPhone>(phoneStack().topViewController()));
        backToCategories();
        ASSERT_TRUE(tapCategory("手机"));
    } else {
        auto products = tabletProducts();
        ASSERT_TRUE(products);
        EXPECT_TRUE(everyControlTappable());
        EXPECT_EQ(products->leftViewController()->categories().size(), 9u);
        // Row 2 lays the recharge over the list, once however often it is chosen, and keeps it.
        ASSERT_TRUE(tapCategory("话费充值"));
        ASSERT_TRUE(tapCategory("话费充值"));
        auto charge = products->leftViewController()->chargeVC();
        ASSERT_TRUE(charge);
        const auto& overlays = goodsList()->view()->subviews();
        EXPECT_EQ(std::count(overlays.begin(), overlays.end(), charge->view()), 1);
        ASSERT_TRUE(tapCategory("手机"));
        EXPECT_FALSE(charge->view()->superview());
        ASSERT_TRUE(tapCategory("话费充值"));
        EXPECT_EQ(products->leftViewController()->chargeVC(), charge);
        ASSERT_TRUE(tapCategory("手机"));
    }

    auto list = goodsList();
    ASSERT_TRUE(list);
    EXPECT_TRUE(everyControlTappable());
    EXPECT_EQ(list->list().categoryId(), "1");
    EXPECT_EQ(list->list().productArray().size(), 10u);

    const auto events = pageViews();
    for (const char* page : {"iPhone商品分类", "iPhone商品列表"})
        EXPECT_EQ(hasEvent(events, std::string("begin ") + page), phone()) << page;
    for (const char* page : {"iPad商品", "iPad分类", "iPad商品列表"})
        EXPECT_EQ(hasEvent(events, std::string("begin ") + page), !phone()) << page;

    // Price: ascending, then descending, and the goods follow.
    for (bool descending : {false, true}) {
        SCOPED_TRACE(descending ? "descending" : "ascending");
        ASSERT_TRUE(tapSort(*list, GoodsList::kPriceSort));
        EXPECT_EQ(list->list().order(), descending ? "desc" : "asc");
        EXPECT_EQ(list->segment().arrow()->isHighlighted(), descending);
        const auto& goods = list->list().productArray();
        ASSERT_EQ(goods.size(), 10u);
        for (size_t i = 1; i < goods.size(); ++i) {
            if (descending)
                EXPECT_GE(priceOf(goods[i - 1]), priceOf(goods[i]));
            else
                EXPECT_LE(priceOf(goods[i - 1]), priceOf(goods[i]));
        }
    }
    EXPECT_TRUE(keepScreenshot("catalogue-list-" + idiomName() + ".png"));  // the arrow points down
    // The phones' dearest comes first, and every price shows as the server wrote it.
    EXPECT_EQ(priceOf(list->list().productArray()[0]), 4599);
    EXPECT_TRUE(host().findByText("￥4599.00"));

    // Fourteen phones: page 2 brings four, then the list has them all.
    ASSERT_TRUE(pullUp(*list));
    ASSERT_TRUE(idle());
    EXPECT_EQ(list->list().productArray().size(), 14u);
    EXPECT_EQ(list->list().currentPage(), 2u);
    ASSERT_TRUE(pullUp(*list));
    EXPECT_EQ(hud().text, TamvoProductFliterVC::kAllLoadedText);
    ASSERT_TRUE(idle());
    EXPECT_FALSE(list->productTableView()->reloading());
    EXPECT_EQ(list->list().productArray().size(), 14u);

    // An accessory without parameters is listed like any other goods.
    backToCategories();
    ASSERT_TRUE(tapCategory("手机配件"));
    auto accessories = goodsList();
    ASSERT_TRUE(accessories);
    const auto names = namesOf(accessories->list());
    EXPECT_EQ(names.size(), 8u);
    EXPECT_NE(std::find(names.begin(), names.end(), "星河 钢化玻璃膜"), names.end());
}

// Contrast of two colours as text is read on a ground (1 to 21; 4.5 reads as body text).
double contrastRatio(gfx::Color a, gfx::Color b) {
    auto luminance = [](gfx::Color c) {
        auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The tablet keeps the row whose goods (or recharge) the pane shows marked in
// that row's colour: the words of the marked row read clearly on each colour,
// measured on the screen as drawn, and the row still stands out in its hue.
// The products tab opened for the first time while the server gives no
// answer (nothing stored from an earlier visit): once its load gave up the
// categories' place offers 重新加载, which a tap at its centre takes; with
// the server back it brings the categories.
TEST_P(ProductsRoadTest, CategoriesThatCouldNotBeFetchedOfferReloadWhichBringsThemOnceTheServerAnswers) {
    hangServer();
    auto* tab = host().findByText("产品");
    ASSERT_TRUE(tab && host().tap(*tab));
    host().settle();
    net::HttpClient::timeOutEveryRequest();
    host().advance(1);
    std::shared_ptr<kit::TableView> table = phone()
                                                ? phoneCategories()->productTableView()
                                                : tabletProducts()->leftViewController()->productTableView();
    ASSERT_EQ(table->dataSource()->numberOfRowsInSection(*table, 0), 0);
    auto* reload = host().find<kit::Button>([](kit::Button& b) {
        return b.currentTitle() == TamvoNoNetworkView::kReloadTitle && host::HeadlessHost::isVisible(b);
    });
    ASSERT_TRUE(reload) << "a blank pane with no way to ask again";
    startServer();
    ASSERT_TRUE(host().tapAt(host::HeadlessHost::screenCenter(*reload)));
    ASSERT_TRUE(idle());
    EXPECT_EQ(table->dataSource()->numberOfRowsInSection(*table, 0), 9);
    EXPECT_FALSE(host::HeadlessHost::isVisible(*reload)) << "重新加载 stays over the categories";
}

TEST_P(ProductsRoadTest, TheMarkedCategoryRowsWordsReadClearlyOnEveryRowsColour) {
    if (phone()) GTEST_SKIP() << "the phone's rows are marked only while tapped";
    ASSERT_TRUE(openProductsTab());
    auto categories = tabletProducts()->leftViewController();
    const auto& rows = categories->categories();
    ASSERT_GE(rows.size(), 5u);
    auto cellOf = [&](const std::string& name) {
        return host().find<TamvoProductCell_iPhone>(
            [&](TamvoProductCell_iPhone& c) { return c.productTitleLabel().text() == name; });
    };
    // The five rows that have a colour of their own.
    for (size_t row = 0; row < 5; ++row) {
        const auto name = base::json::stringValue(rows[row], "name");
        SCOPED_TRACE(name);
        auto* cell = cellOf(name);
        ASSERT_TRUE(cell);
        ASSERT_TRUE(host().tap(*cell) && idle());
        host().advance(1);  // the earlier row's mark has faded
        ASSERT_TRUE(cell->isSelected());
        const auto shot = tempDir() / ("marked-row-" + std::to_string(row) + ".png");
        ASSERT_TRUE(host().renderScreen(shot));
        auto picture = gfx::Image::fromFile(shot);
        ASSERT_TRUE(picture);
        const double scale = picture->size().width / kit::Screen::main().bounds().size.width;
        auto pixel = [&](gfx::Point p) { return picture->pixel(int(p.x * scale), int(p.y * scale)); };
        // The row's ground above its icon and words.
        const auto& content = *cell->contentView();
        const gfx::Color ground =
            pixel(host::HeadlessHost::screenPoint(content, {content.bounds().size.width / 2, 4}));
        // Marked, the row takes a hue of its own; the others keep the grey page.
        auto chroma = [](gfx::Color c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); };
        auto* other = cellOf(base::json::stringValue(rows[row == 0 ? 1 : 0], "name"));
        ASSERT_TRUE(other);
        const gfx::Color unmarked = pixel(host::HeadlessHost::screenPoint(
            *other->contentView(), {other->contentView()->bounds().size.width / 2, 4}));
        EXPECT_GT(chroma(ground), 0.05) << "the marked row does not stand out";
        EXPECT_LT(chroma(unmarked), 0.02);
        for (kit::Label* words : {&cell->productTitleLabel(), &cell->productDescribeLabel()}) {
            SCOPED_TRACE(words->text());
            // The drawn text: the pixel of the label that stands out most from the ground.
            const gfx::Rect area{host::HeadlessHost::screenPoint(*words, {0, 0}), words->bounds().size};
            double best = 1;
            for (double y = area.minY(); y < area.maxY(); y += 0.5)
                for (double x = area.minX(); x < area.maxX(); x += 0.5)
                    best = std::max(best, contrastRatio(pixel({x, y}), ground));
            EXPECT_GE(best, 4.5);
        }
    }
}

TEST_P(ProductsRoadTest, AnAttributeValueAndABrandListOnlyTheMatchingGoodsAndClearingReturnsToTheCategory) {
    ASSERT_TRUE(openProductsTab());
    if (phone()) ASSERT_TRUE(tapCategory("手机"));
    auto list = goodsList();
    ASSERT_TRUE(list);
    EXPECT_TRUE(everyControlTappable());
    ASSERT_TRUE(host().runUntil([&] { return !list->filterBtn().isHidden(); }));
    ASSERT_TRUE(host().tap(list->filterBtn()));
    ASSERT_TRUE(idle());
    auto& panel = panelOf(*list);
    ASSERT_TRUE(host().runUntil([&] { return panel.choices()->rowCount() == 4; }));
    ASSERT_TRUE(idle());
    EXPECT_TRUE(keepScreenshot("catalogue-filter-" + idiomName() + ".png"));

    ASSERT_TRUE(choose(panel, "价格区间", "1000-2999元"));
    ASSERT_TRUE(choose(panel, FilterChoices::kBrandTitle, "星河"));
    EXPECT_TRUE(keepScreenshot("catalogue-values-" + idiomName() + ".png"));
    ASSERT_TRUE(host().tap(panel.doneButton()));
    ASSERT_TRUE(idle());
    EXPECT_EQ(list->list().filterType(), GoodsList::kFilterMode);
    // The sample shop's 星河 phones from 1000 to 2999 yuan.
    auto names = namesOf(list->list());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"星河 Ace 3", "星河 S4 mini"}));
    for (const auto& goods : list->list().productArray()) {
        EXPECT_GE(priceOf(goods), 1000);
        EXPECT_LE(priceOf(goods), 2999);
    }

    // Clear, then done: the category's fourteen phones again, from page 1.
    ASSERT_TRUE(host().tap(list->filterBtn()));
    ASSERT_TRUE(idle());
    ASSERT_TRUE(host().tap(panel.clearButton()));
    ASSERT_TRUE(host().tap(panel.doneButton()));
    ASSERT_TRUE(idle());
    // (The phone asks the category itself; the tablet asks the filter of the category alone.)
    if (phone())
        EXPECT_EQ(list->list().filterType(), GoodsList::kCategoryMode);
    else
        EXPECT_EQ(list->list().paraFilterDict(), (nlohmann::json{{"goodsCategory.id", "1"}}));
    EXPECT_EQ(list->list().currentPage(), 1u);
    EXPECT_EQ(list->list().productArray().size(), 10u);
}

TEST_P(ProductsRoadTest, AKeywordSearchListsTheGoodsNamingItAndAListsOwnSearchReusesIt) {
    const auto allNamed = [](const GoodsList& list, const std::string& keyword) {
        const auto names = namesOf(list);
        return !names.empty() && std::all_of(names.begin(), names.end(), [&](const std::string& name) {
            return name.find(keyword) != std::string::npos;
        });
    };
    if (phone()) {
        ASSERT_TRUE(openProductsTab());
        auto categories = phoneCategories();
        ASSERT_TRUE(host().tap(*categories->productSearchBar()));
        ASSERT_TRUE(host().typeText("蓝鲸"));
        ASSERT_TRUE(host().pressReturn());
        ASSERT_TRUE(idle());
        auto list = goodsList();
        ASSERT_TRUE(list);
        EXPECT_TRUE(everyControlTappable());
        EXPECT_EQ(list->list().filterType(), GoodsList::kKeywordMode);
        EXPECT_TRUE(allNamed(list->list(), "蓝鲸"));
        EXPECT_TRUE(list->filterBtn().isHidden());
        EXPECT_EQ(list->searchField().text(), "蓝鲸") << "the goods show under the words that found them";
        EXPECT_TRUE(keepScreenshot("catalogue-search-" + idiomName() + ".png"));
        const auto screens = phoneStack().viewControllers().size();

        // The list's own search: the same list takes the new keyword, typed over the last one.
        ASSERT_TRUE(host().tap(list->searchField()));
        ASSERT_TRUE(host().deleteBackward(2));
        ASSERT_TRUE(host().typeText("星河"));
        ASSERT_TRUE(host().pressReturn());
        ASSERT_TRUE(idle());
        EXPECT_EQ(phoneStack().viewControllers().size(), screens);
        EXPECT_EQ(goodsList(), list);
        EXPECT_EQ(list->list().keyWords(), "星河");
        EXPECT_TRUE(allNamed(list->list(), "星河"));
        EXPECT_EQ(list->searchField().text(), "星河");
    } else {
        // The root's search bar, from the home tab: the products tab in keyword mode.
        auto main = findController<TamvoMainViewController_iPad>(root());
        ASSERT_TRUE(main);
        ASSERT_TRUE(host().tap(*main->searchBar()));
        ASSERT_TRUE(host().typeText("蓝鲸"));
        ASSERT_TRUE(host().pressReturn());
        ASSERT_TRUE(idle());
        auto products = tabletProducts();
        ASSERT_TRUE(products);
        EXPECT_TRUE(everyControlTappable());
        EXPECT_TRUE(host().isVisible(*products->view()));
        auto list = goodsList();
        EXPECT_EQ(list->list().filterType(), GoodsList::kKeywordMode);
        EXPECT_TRUE(list->filterBtn().isHidden());
        EXPECT_TRUE(allNamed(list->list(), "蓝鲸"));
        EXPECT_EQ(main->searchBar()->text(), "蓝鲸") << "the goods show under the words that found them";
        EXPECT_TRUE(keepScreenshot("catalogue-search-" + idiomName() + ".png"));
    }
}

// The words of a search show only over the goods they found: leaving those
// goods (返回, another category, another tab) empties the search bar, and
// so does a logout, whatever shows then.
TEST_P(ProductsRoadTest, TheSearchWordsLeaveTheBarWithTheirGoodsAndAtALogout) {
    logIn(kDemoUser, kDemoPassword);
    ASSERT_TRUE(openProductsTab());
    // The bar a person searches from: the phone's products tab, the tablet root's.
    auto main = findController<TamvoMainViewController_iPad>(root());
    kit::SearchBar& bar = phone() ? *phoneCategories()->productSearchBar() : *main->searchBar();
    auto search = [&](const std::string& words) {
        ASSERT_TRUE(host().tap(bar));
        ASSERT_TRUE(host().typeText(words));
        ASSERT_TRUE(host().pressReturn());
        ASSERT_TRUE(idle());
        auto list = goodsList();
        ASSERT_TRUE(list);
        ASSERT_EQ(list->list().keyWords(), words);
        // The phone's goods come on a screen of their own, under their own search field.
        if (phone())
            EXPECT_EQ(list->searchField().text(), words);
        else
            EXPECT_EQ(bar.text(), words) << "the goods show under the words that found them";
    };
    // Leaving the goods: 返回 on the phone; on the tablet a category, the recharge row, then another tab.
    std::vector<std::pair<std::string, std::function<bool()>>> leaves;
    if (phone()) {
        leaves.emplace_back("返回", [&] {
            auto* back = host().find<kit::Button>([](kit::Button& b) {
                return b.currentTitle() == "返回" && host::HeadlessHost::isVisible(b);
            });
            return back && host().tap(*back) && idle();
        });
    } else {
        leaves.emplace_back("手机", [&] { return tapCategory("手机"); });
        // The recharge row lays its form over the goods found.
        leaves.emplace_back("话费充值", [&] { return tapCategory("话费充值"); });
        leaves.emplace_back("首页", [&] {
            auto* tab = host().findByText("首页");
            return tab && host().tap(*tab) && idle();
        });
    }
    for (const auto& [name, leave] : leaves) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(search("Ace"));
        ASSERT_TRUE(leave());
        EXPECT_EQ(bar.text(), "") << "the words stayed after their goods were left";
        if (!phone()) ASSERT_TRUE(openProductsTab());
    }
    // A logout while the goods show: the next member finds the bar empty.
    ASSERT_NO_FATAL_FAILURE(search("星河"));
    logOut();
    ASSERT_TRUE(idle());
    EXPECT_EQ(bar.text(), "");
    logIn(kSecondUser, kSecondPassword);
    ASSERT_TRUE(idle());
    EXPECT_EQ(bar.text(), "");
}

// The phone tour's goods-list and filter stops, opened and stepped as the tour
// takes them: each is ready for its picture only once the list has loaded (no
// busy HUD, no loading row), and the filter stop shows its panel open.
TEST_P(ProductsRoadTest, ThePhoneTourGoodsStopsWaitForTheListAndTheFilterStopOpensItsPanel) {
    if (!phone()) GTEST_SKIP() << "stops of the phone";
    for (const std::string name : {"TamvoTourGoodsList_iPhone", "TamvoTourGoodsFilter_iPhone"}) {
        SCOPED_TRACE(name);
        const auto stops = TamvoTourStops::of(kit::Idiom::Phone);
        const auto stop =
            std::find_if(stops.begin(), stops.end(), [&](const auto& s) { return s.className == name; });
        ASSERT_NE(stop, stops.end());
        auto screen = std::dynamic_pointer_cast<TamvoProductFliterVC_iPhone>(open(name));
        ASSERT_TRUE(screen);
        EXPECT_TRUE(everyControlTappable());
        ASSERT_TRUE(idle());
        for (const auto& step : stop->steps) {
            step(*screen);
            ASSERT_TRUE(idle());
        }
        ASSERT_TRUE(stop->shows);
        EXPECT_TRUE(stop->shows(*screen));
        EXPECT_FALSE(screen->list().productArray().empty());
        EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
        EXPECT_EQ(screen->isParaFliterOpen(), name == "TamvoTourGoodsFilter_iPhone");
        screen->navigationController()->popViewControllerAnimated(false);
        ASSERT_TRUE(idle());
    }
}

TAMVO_BOTH_IDIOMS(ProductsRoadTest);

}  // namespace

}  // namespace products_road_test
