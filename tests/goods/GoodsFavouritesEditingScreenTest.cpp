// How the favourites show their editing where a person sees it: the phone
// row slides aside for its 删除 so the button lies over none of its text;
// the tablet's 编辑 reads 完成 while editing, and no lines run under the tiles.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "goods/GoodsScreens.h"
#include "goods/TamvoAttentionViewControllers.h"
#include "kit/Button.h"
#include "kit/ClassRegistry.h"
#include "kit/NavigationController.h"
#include "support/ScreenTest.h"
#include "ui/TamvoCommentStarView.h"
#include "ui/TamvoCustomOrderButton.h"
#include "ui/TamvoProductFliterCell_iPhone.h"
#include "ui/TamvoScreens.h"
#include "ui/TamvoTourStops.h"

namespace goods_favourites_editing_screen_test {

namespace {

constexpr const char* kFavourites = R"({"ResultStatus":200,"favouriteList":[
  {"goodsId":"1","name":"星河 S5 长续航旗舰版","description":"大屏长续航，双卡双待，支持快速充电","price":"3999.00","commentcount":"1234","level":4},
  {"goodsId":"2","name":"蓝鲸 Note 3","description":"轻薄","price":"3299.00","commentcount":"12","level":5},
  {"goodsId":"3","name":"星河 Tab 10.1","description":"平板","price":"2999.00","commentcount":"8","level":3}]})";

// Gives the view's bounds in the space convertRect returns for a null target view. That space is
// the same for every view, so the delete button can be compared with the labels of a cell even
// though they have different superviews.
gfx::Rect inWindow(const kit::View& view) {
    return view.convertRect(view.bounds(), nullptr);
}

// Each test starts from an empty class registry holding only the goods screens, with a logged-in
// user and a scripted list of three favourites.
class GoodsFavouritesEditingTest : public testing_support::ScreenTest {
  protected:
    // The list reply is scripted before any screen is created, so the screen's first load already
    // gets the three entries of kFavourites.
    void SetUp() override {
        ScreenTest::SetUp();
        kit::ClassRegistry::shared().clear();
        registerGoodsScreens();
        logIn();
        replyShop("GET", "favourite!list.action", kFavourites);
    }
    // Tour stops and registered classes are cleared before the base teardown, so no screen class
    // or stop carries into the next test.
    void TearDown() override {
        TamvoTourStops::clear();
        kit::ClassRegistry::shared().clear();
        ScreenTest::TearDown();
    }
    // Picks the tablet or phone screen class by idiom and pushes it without animation over a plain
    // root controller. It then polls in 0.25 s steps until all three entries have loaded. If the
    // cast fails, it records a failure and returns nullptr, which each test stops on.
    std::shared_ptr<GoodsFavouritesVC> showFavourites() {
        const auto name = idiom() == kit::Idiom::Tablet ? "TamvoAttentionViewController_ipad"
                                                        : "TamvoMyAttentionViewController";
        auto screen = std::dynamic_pointer_cast<GoodsFavouritesVC>(createScreen(name, "x"));
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        show(std::make_shared<kit::ViewController>(), true);
        navigation()->pushViewController(screen, false);
        EXPECT_TRUE(runUntil([&] {
            host().advance(0.25);
            return screen->dataArray().size() == 3u;
        }));
        // The extra half second lets the rows finish laying out once the data has arrived.
        host().advance(0.5);
        return screen;
    }
    // Returns the first button whose title matches exactly and that is also visible, or nullptr.
    // The tests use it both to find 编辑 and to check that no visible 完成 exists yet.
    kit::Button* barButton(std::string_view title) {
        return host().find<kit::Button>(
            [&](kit::Button& b) { return b.currentTitle() == title && host::HeadlessHost::isVisible(b); });
    }
    // Counts every visible TamvoCustomOrderButton on screen. The predicate always returns false,
    // so find visits all of them instead of stopping at the first.
    int visibleDeleteButtons() {
        int count = 0;
        host().find<TamvoCustomOrderButton>([&](TamvoCustomOrderButton& b) {
            if (host::HeadlessHost::isVisible(b)) ++count;
            return false;
        });
        return count;
    }
};

// Two empty subclasses, so each can be instantiated for its own idiom.
class GoodsFavouritesEditingPhoneTest : public GoodsFavouritesEditingTest {};
class GoodsFavouritesEditingTabletTest : public GoodsFavouritesEditingTest {};

TEST_P(GoodsFavouritesEditingPhoneTest, TheRowSlidesAsideForDeleteSoItCoversNoneOfTheText) {
    auto screen = showFavourites();
    ASSERT_TRUE(screen);
    auto cell = std::dynamic_pointer_cast<TamvoProductFliterCell_iPhone>(
        screen->mainTable().cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(cell);
    const auto& views = cell->goodsViews();
    const kit::View* texts[] = {views.brandLabel.get(), views.productDescribeLabel.get(),
                                views.priceLabel.get(), views.commentStartView.get(), views.favorLabel.get()};
    // The name's left edge before the swipe is the reference for both the slide and the return.
    const double nameLeft = inWindow(*views.brandLabel).minX();

    // The half second after the swipe lets the row finish sliding before any frames are measured.
    ASSERT_TRUE(host().swipe(*cell, kit::SwipeLeft));
    host().advance(0.5);
    auto* remove = cell->deleteConfirmationButton();
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->currentTitle(), "删除");
    const gfx::Rect button = inWindow(*remove);
    // Each of the five texts must stay clear of 删除 and still be visible, so the button sits beside
    // the row rather than over it.
    for (const auto* text : texts) {
        EXPECT_FALSE(button.intersects(inWindow(*text)))
            << "删除 at " << button.minX() << " lies over text reaching " << inWindow(*text).maxX();
        EXPECT_TRUE(host::HeadlessHost::isVisible(*text));
    }
    // A name now further left shows the row itself moved.
    EXPECT_LT(inWindow(*views.brandLabel).minX(), nameLeft);
    // The button still takes its tap where it shows.
    EXPECT_TRUE(everyControlTappable());
    EXPECT_TRUE(keepScreenshot("goods-favourites-delete-" + idiomName() + ".png"));

    // A tap beside it puts the row back where it was.
    const auto beside = host::HeadlessHost::screenCenter(*cell);
    ASSERT_TRUE(host().tapAt({beside.x, beside.y + 150}));
    host().advance(0.5);
    EXPECT_EQ(cell->deleteConfirmationButton(), nullptr);
    // The name must return to exactly its earlier x.
    EXPECT_EQ(inWindow(*views.brandLabel).minX(), nameLeft);
}

TEST_P(GoodsFavouritesEditingTabletTest, EditReadsDoneWhileEditingAndNoLinesRunUnderTheTiles) {
    auto screen = showFavourites();
    ASSERT_TRUE(screen);
    // Before editing there are no separator lines, no visible 完成, a visible 编辑, and no visible
    // delete buttons.
    EXPECT_EQ(screen->mainTable().separatorStyle(), kit::TableViewCellSeparatorStyle::None);
    EXPECT_EQ(barButton("完成"), nullptr);
    auto* edit = barButton("编辑");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(visibleDeleteButtons(), 0);

    ASSERT_TRUE(host().tap(*edit));
    host().advance(0.5);
    // The same button object changes its title, so the test also checks that no second visible 编辑
    // remains.
    EXPECT_EQ(edit->currentTitle(), "完成");
    EXPECT_EQ(barButton("编辑"), nullptr);
    // One delete button shows for each of the three favourites.
    EXPECT_EQ(visibleDeleteButtons(), 3);
    EXPECT_TRUE(everyControlTappable());
    EXPECT_TRUE(keepScreenshot("goods-favourites-editing-" + idiomName() + ".png"));

    // A second tap on the same button ends editing and hides every delete button again.
    ASSERT_TRUE(host().tap(*edit));
    host().advance(0.5);
    EXPECT_EQ(edit->currentTitle(), "编辑");
    EXPECT_EQ(visibleDeleteButtons(), 0);
}

// Each fixture runs for one idiom only, and IdiomTestName names the instance.
INSTANTIATE_TEST_SUITE_P(Idioms, GoodsFavouritesEditingPhoneTest, ::testing::Values(kit::Idiom::Phone),
                         ::testing_support::IdiomTestName());
INSTANTIATE_TEST_SUITE_P(Idioms, GoodsFavouritesEditingTabletTest, ::testing::Values(kit::Idiom::Tablet),
                         ::testing_support::IdiomTestName());

}  // namespace

}  // namespace goods_favourites_editing_screen_test
