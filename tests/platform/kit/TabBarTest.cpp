#include <gtest/gtest.h>

#include "ViewControllerTestJournal.h"
#include "gfx/Image.h"
#include "kit/NavigationController.h"
#include "kit/TabBar.h"
#include "kit/TabBarController.h"

namespace tab_bar_test {

namespace {

using controller_test::ControllerTest;
using controller_test::Journal;
using kit::TabBarController;
using kit::ViewController;

class TabDelegate : public kit::TabBarControllerDelegate, public kit::TabBarDelegate {
  public:
    std::vector<std::string> calls;
    std::string refuse;
    bool shouldSelectViewController(TabBarController&, ViewController& c) override {
        calls.push_back("should " + c.title());
        return c.title() != refuse;
    }
    void didSelectViewController(TabBarController&, ViewController& c) override {
        calls.push_back("did " + c.title());
    }
    void didSelectItem(kit::TabBar&, kit::TabBarItem& item) override {
        calls.push_back("item " + item.title());
    }
};

class TabBarTest : public ControllerTest {
  protected:
    std::shared_ptr<TabBarController> showTabs(std::vector<std::shared_ptr<ViewController>> controllers) {
        auto tabs = std::make_shared<TabBarController>();
        tabs->setViewControllers(std::move(controllers));
        tabs->setDelegate(delegate_);
        ViewController::setRootViewController(*window_, tabs);
        host_->settle();
        take();
        return tabs;
    }
    kit::TabBarButton& button(TabBarController& tabs, int index) {
        auto& bar = tabs.tabBar();
        return *bar.buttonForItem(bar.items()[size_t(index)].get());
    }
    std::shared_ptr<TabDelegate> delegate_ = std::make_shared<TabDelegate>();
};

TEST_F(TabBarTest, TapsAskTheDelegateThenSwitchWithAppearanceCallbacks) {
    auto home = make("Home"), cart = make("Cart"), more = make("More");
    auto tabs = showTabs({home, cart, more});
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(tabs->tabBar().items().size(), 3u);
    EXPECT_EQ(cart->tabBarController(), tabs.get());
    EXPECT_FALSE(cart->isViewLoaded()) << "a tab loads when it is first shown";

    ASSERT_TRUE(host_->tap(button(*tabs, 1)));
    EXPECT_EQ(delegate_->calls, (std::vector<std::string>{"should Cart", "did Cart"}));
    EXPECT_EQ(take(), (Journal{"Cart load", "Home willDisappear", "Cart willAppear", "Home didDisappear",
                               "Cart didAppear"}));
    EXPECT_EQ(tabs->selectedViewController(), cart);
    EXPECT_EQ(tabs->tabBar().selectedIndex(), 1);
    EXPECT_EQ(cart->view()->frame(), tabs->contentView().bounds());
    EXPECT_FALSE(home->view()->window());

    delegate_->calls.clear();
    delegate_->refuse = "More";
    ASSERT_TRUE(host_->tap(button(*tabs, 2)));
    EXPECT_EQ(delegate_->calls, (std::vector<std::string>{"should More"}));
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(tabs->tabBar().selectedIndex(), 1);
    EXPECT_TRUE(take().empty());

    // Selecting in code tells no delegate; an index out of range does nothing.
    delegate_->calls.clear();
    tabs->setSelectedIndex(2);
    tabs->setSelectedIndex(7);
    tabs->setSelectedIndex(-1);
    EXPECT_TRUE(delegate_->calls.empty());
    EXPECT_EQ(tabs->selectedIndex(), 2);
    EXPECT_EQ(tabs->tabBar().selectedIndex(), 2);
}

TEST_F(TabBarTest, TappingTheSelectedNavigationTabReturnsToItsRoot) {
    auto root = make("Root");
    auto nav = std::make_shared<kit::NavigationController>(root);
    nav->setTitle("Shop");
    auto tabs = showTabs({nav, make("Other")});
    nav->pushViewController(make("Deep"), false);
    ASSERT_TRUE(host_->tap(button(*tabs, 0)));
    host_->advance(kit::NavigationController::slideDuration);
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_EQ(delegate_->calls, (std::vector<std::string>{"should Shop", "did Shop"}));
}

TEST_F(TabBarTest, ContentViewAndBarAreTheFirstTwoSubviewsAndMoveFreely) {
    auto tabs = showTabs({make("A"), make("B")});
    const auto& parts = tabs->view()->subviews();
    ASSERT_GE(parts.size(), 2u);
    EXPECT_EQ(parts[0].get(), &tabs->contentView());
    EXPECT_EQ(parts[1].get(), &tabs->tabBar());
    const gfx::Rect b = tabs->view()->bounds();
    EXPECT_EQ(tabs->tabBar().frame(), (gfx::Rect{0, b.size.height - 49, b.size.width, 49}));
    // A container stretches the content view and slides the bar; the shown child follows its content view.
    tabs->contentView().setFrame({0, 0, 320, 568});
    EXPECT_EQ(tabs->selectedViewController()->view()->frame(), (gfx::Rect{0, 0, 320, 568}));
    tabs->tabBar().setFrame(tabs->tabBar().frame().offset(220, 0));
    EXPECT_EQ(tabs->tabBar().frame().origin.x, 220);
}

// The tablet root drives a bar of its own.
class PlainTabBarTest : public ControllerTest {
  protected:
    kit::Idiom idiom() const override { return kit::Idiom::Tablet; }
};

TEST_F(PlainTabBarTest, StandsAloneDrawsFinishedImagesAndTellsEveryTap) {
    auto bar = std::make_shared<kit::TabBar>(gfx::Rect{0, 700, 1024, 68});
    window_->addSubview(bar);
    auto delegate = std::make_shared<TabDelegate>();
    bar->setDelegate(delegate);
    auto sel = gfx::Image::named("switch_on.png"), unsel = gfx::Image::named("switch_off.png");
    std::vector<std::shared_ptr<kit::TabBarItem>> items;
    for (const char* title : {"首页", "产品", "更多"}) {
        auto item = std::make_shared<kit::TabBarItem>();
        item->setTitle(title);
        item->setFinishedImages(sel, unsel);
        item->setImageInsets({12, 0, -13, 0});
        items.push_back(item);
    }
    items[0]->setTitleColor(gfx::Color::rgb255(255, 122, 0), true);
    bar->setItems(items);
    bar->setSelectedItem(items[0].get());
    host_->settle();
    EXPECT_TRUE(delegate->calls.empty()) << "selecting in code tells no one";

    auto& first = *bar->buttonForItem(items[0].get());
    auto& second = *bar->buttonForItem(items[1].get());
    EXPECT_EQ(first.currentImage(), sel);
    EXPECT_EQ(second.currentImage(), unsel);
    EXPECT_EQ(first.currentTitleColor(), gfx::Color::rgb255(255, 122, 0));
    EXPECT_EQ(first.frame().size.width, 1024.0 / 3);
    // Top 12 and bottom -13 move the image down by 12 and let it grow by 1.
    const gfx::Rect plain =
        std::make_shared<kit::TabBarButton>(std::make_shared<kit::TabBarItem>("x", unsel))->imageRect();
    const gfx::Rect moved = second.imageRect();
    EXPECT_EQ(moved.origin.y, plain.origin.y + 12);
    EXPECT_EQ(moved.size.height, plain.size.height + 1);

    ASSERT_TRUE(host_->tap(second));
    ASSERT_TRUE(host_->tap(second));
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"item 产品", "item 产品"}));
    EXPECT_EQ(bar->selectedItem(), items[1].get());
    EXPECT_EQ(second.currentImage(), sel);
    EXPECT_EQ(first.currentImage(), unsel);

    // Replacing the items keeps a selection that stays, and drops one that went.
    bar->setItems({items[1], items[2]});
    EXPECT_EQ(bar->selectedIndex(), 0);
    bar->setItems({items[0]});
    EXPECT_EQ(bar->selectedItem(), nullptr);
    // The last subview is the top hairline, not a tab.
    EXPECT_EQ(dynamic_cast<kit::TabBarButton*>(bar->subviews().back().get()), nullptr);
}

}  // namespace

}  // namespace tab_bar_test
