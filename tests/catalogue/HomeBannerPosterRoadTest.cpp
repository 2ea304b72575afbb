// What the home page opens with and its activity poster, over the sample
// server, where a person sees them: the banner clear of the search bar over
// the page (the tablet root's, the phone's own), and the poster whole above
// its take-part button, in the phone's tab and the tablet home's right pane.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "CatalogueRoadParts.h"
#include "catalogue/TamvoHDVC.h"
#include "catalogue/TamvoHomeVC.h"
#include "catalogue/TamvoHomeVC_iPad.h"
#include "catalogue/TamvoHomeVC_iPhone.h"
#include "kit/Button.h"
#include "kit/NavigationController.h"
#include "kit/RemoteImageView.h"
#include "kit/ScrollView.h"
#include "kit/SearchBar.h"
#include "support/ScreenRoadTest.h"

namespace home_banner_poster_road_test {

namespace {

using catalogue_test::findController;

gfx::Rect inWindow(const kit::View& view) {
    return view.convertRect(view.bounds(), nullptr);
}

class HomeBannerPosterRoadTest : public testing_support::ScreenRoadTest {
  protected:
    bool phone() const { return idiom() == kit::Idiom::Phone; }
    std::shared_ptr<TamvoHomeVC> home() const { return findController<TamvoHomeVC>(root()); }
    // The screen on top of what the home page opened: its tab's stack, or the tablet's right pane.
    std::shared_ptr<kit::ViewController> opened() const {
        auto page = home();
        if (phone()) return page->navigationController()->topViewController();
        return std::static_pointer_cast<TamvoHomeVC_iPad>(page)->rightViewController()->topViewController();
    }
};

TEST_P(HomeBannerPosterRoadTest, TheBannerLiesClearOfTheSearchBarAndTakesItsTap) {
    ASSERT_TRUE(idle());
    auto page = home();
    ASSERT_TRUE(page);
    auto& banner = *page->homePageView();
    ASSERT_FALSE(banner.isHidden());
    // What lies over the page's top: the tablet root's search bar, the phone page's own bar.
    kit::View* over = nullptr;
    if (phone())
        over = std::static_pointer_cast<TamvoHomeVC_iPhone>(page)->navBarView().get();
    else
        over = host().find<kit::SearchBar>(
            [](kit::SearchBar& bar) { return host::HeadlessHost::isVisible(bar); });
    ASSERT_NE(over, nullptr);
    const gfx::Rect bannerFrame = inWindow(banner);
    EXPECT_FALSE(bannerFrame.intersects(inWindow(*over)));
    // Only moved down: the banner keeps its size.
    EXPECT_EQ(bannerFrame.size.height,
              phone() ? 150 : TamvoHomeVC_iPad::kCarouselHeight - TamvoHomeVC_iPad::kCarouselInset);
    EXPECT_TRUE(everyControlTappable());
    // A tap at the banner's top right, where the bar lay over it, opens the activity.
    ASSERT_TRUE(host().tapAt({bannerFrame.maxX() - 10, bannerFrame.minY() + 10}));
    ASSERT_TRUE(idle());
    EXPECT_TRUE(std::dynamic_pointer_cast<TamvoHDVC>(opened()));
}

TEST_P(HomeBannerPosterRoadTest, TheActivityPosterShowsWholeAboveTheTakePartButton) {
    ASSERT_TRUE(idle());
    auto page = home();
    ASSERT_TRUE(page);
    ASSERT_TRUE(host().tap(*page->homePageView()));
    ASSERT_TRUE(idle());
    auto poster = std::dynamic_pointer_cast<TamvoHDVC>(opened());
    ASSERT_TRUE(poster);
    ASSERT_TRUE(host().runUntil([&] { return !poster->postImageView().isHidden(); }));
    host().advance(1);
    EXPECT_TRUE(host::HeadlessHost::isVisible(poster->postImageView()));
    EXPECT_TRUE(everyControlTappable());

    const gfx::Rect picture = inWindow(poster->postImageView());
    const gfx::Rect shown = inWindow(poster->imgContainer());
    const gfx::Rect button = inWindow(poster->participateBtn());
    // The whole poster lies in what its container shows, above the button.
    EXPECT_TRUE(shown.contains(picture)) << picture.maxY() << " > " << shown.maxY();
    EXPECT_LE(picture.maxY(), button.minY());
    // In the picture's proportions (the sample poster is 320 × 450), centred.
    EXPECT_NEAR(picture.size.height / picture.size.width, 450.0 / 320.0, 0.01);
    EXPECT_NEAR(picture.midX(), shown.midX(), 1);
    // Nothing of it is left to scroll to.
    EXPECT_LE(poster->imgContainer().contentSize().height, poster->imgContainer().bounds().size.height);
}

TAMVO_BOTH_IDIOMS(HomeBannerPosterRoadTest);

}  // namespace

}  // namespace home_banner_poster_road_test
