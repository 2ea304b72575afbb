// The home page as the program shows it over the sample server.

#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "RecordingGoodsDetail.h"
#include "catalogue/TamvoHomeVC_iPad.h"
#include "catalogue/TamvoHomeVC_iPhone.h"
#include "catalogue/TamvoRecommendCell_iPhone.h"
#include "catalogue/TamvoRecommendView_iPad.h"
#include "kit/NavigationController.h"
#include "support/ScreenRoadTest.h"
#include "sys/Application.h"

namespace home_road_test {

namespace {

using catalogue_test::RecordingGoodsDetail;

// The first controller of `type` under `controller`, depth first.
template <class T>
std::shared_ptr<T> findController(const std::shared_ptr<kit::ViewController>& controller) {
    if (!controller) return nullptr;
    if (auto found = std::dynamic_pointer_cast<T>(controller)) return found;
    for (const auto& child : controller->childViewControllers()) {
        if (auto found = findController<T>(child)) return found;
    }
    return nullptr;
}

class HomeRoadTest : public testing_support::ScreenRoadTest {
  protected:
    bool phone() const { return idiom() == kit::Idiom::Phone; }
    std::shared_ptr<TamvoHomeVC> home() const { return findController<TamvoHomeVC>(root()); }
    // Taps the first recommendation, whose picture is `path`, where it shows.
    bool tapFirstRecommendation(const std::string& path) {
        if (phone()) {
            auto* cell = host().find<TamvoRecommendCell_iPhone>(
                [&](TamvoRecommendCell_iPhone& c) { return c.showImageView().imageURL().ends_with(path); });
            return cell && host().tap(*cell);
        }
        auto* tile = host().find<TamvoRecommendView_iPad>(
            [](TamvoRecommendView_iPad& t) { return t.indexPath().section == 0 && t.indexPath().tile == 0; });
        return tile && host().tap(*tile);
    }
};

TEST_P(HomeRoadTest, TheSampleFeedShowsAndARecommendationHandsItsSummaryToTheDetail) {
    RecordingGoodsDetail::install();
    ASSERT_TRUE(idle());
    auto page = home();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->feed().banners().size(), 6u);
    ASSERT_EQ(page->feed().recommendations().size(), 6u);
    EXPECT_EQ(page->homePageView()->totalPages(), 6);
    EXPECT_TRUE(page->badNetWork()->isHidden());

    const auto goodsId = page->feed().recommendations()[0].goodsId;
    ASSERT_TRUE(tapFirstRecommendation(page->feed().recommendations()[0].imgPath));
    ASSERT_TRUE(idle());
    host().advance(1);

    std::shared_ptr<kit::ViewController> top;
    if (phone())
        top = page->navigationController()->topViewController();
    else
        top = std::static_pointer_cast<TamvoHomeVC_iPad>(page)->rightViewController()->topViewController();
    auto detail = std::dynamic_pointer_cast<RecordingGoodsDetail>(top);
    ASSERT_TRUE(detail);
    ASSERT_TRUE(detail->summary);
    EXPECT_EQ(base::json::intValue(*detail->summary, "ResultStatus"), 200);
    EXPECT_EQ(base::json::stringValue(*detail->summary, "goodsId"), goodsId);
    EXPECT_FALSE(base::json::stringValue(*detail->summary, "name").empty());
    EXPECT_EQ(detail->isHomePage(), !phone());
}

TEST_P(HomeRoadTest, PhoneHotlineDialsTheShopsNumberAndSignInAsksALoggedOutPersonToLogIn) {
    if (!phone()) GTEST_SKIP() << "the tablet's sign-in and hotline belong to its root";
    ASSERT_TRUE(idle());
    auto* hotline = host().findByText(TamvoHomeVC_iPhone::kHotlineButtonTitle);
    ASSERT_TRUE(hotline);
    ASSERT_TRUE(host().tap(*hotline));
    host().settle();
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "致电4001 2345 67?");
    ASSERT_TRUE(pressAlertButton(1));
    const auto& urls = sys::Application::shared().recordedURLs();
    ASSERT_FALSE(urls.empty());
    EXPECT_EQ(urls.back(), "tel:4001234567");

    auto* sign = host().findByText(TamvoHomeVC_iPhone::kSignButtonTitle);
    ASSERT_TRUE(sign);
    ASSERT_TRUE(host().tap(*sign));
    host().settle();
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, TamvoHomeVC_iPhone::kSignLoginQuestion);
    const int before = postCount("pushToLogin");
    ASSERT_TRUE(pressAlertButton(1));
    EXPECT_EQ(postCount("pushToLogin"), before + 1);
}

TAMVO_BOTH_IDIOMS(HomeRoadTest);

}  // namespace

}  // namespace home_road_test
