// The home feed read from a reply: what a page or row index finds.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "catalogue/HomeFeed.h"

namespace home_feed_test {

namespace {

TEST(HomeFeedTest, TakesBothListsSkippingEntriesThatAreNotObjects) {
    HomeFeed feed;
    feed.take(nlohmann::json::parse(R"({
        "activityList": [{"imgPath": "/a.png", "type": "activity", "activityId": "7", "poster": "/p.png"},
                         "junk", {"imgPath": "/b.png"}],
        "focusList": [{"imgPath": "/f.png", "goodsId": "12"}, 5, {"imgPath": "/g.png"}]})"));

    ASSERT_EQ(feed.banners().size(), 2u);
    EXPECT_TRUE(feed.banners()[0].isActivity());
    EXPECT_EQ(feed.banners()[0].poster, "/p.png");
    // No type at all opens a promotion list.
    EXPECT_FALSE(feed.banners()[1].isActivity());
    ASSERT_EQ(feed.recommendations().size(), 2u);
    EXPECT_EQ(feed.goodsIdAt(0), "12");
    // A recommendation without a goods id, and indexes outside the list, find nothing.
    for (int index : {1, 2, -1}) EXPECT_EQ(feed.goodsIdAt(index), std::nullopt) << index;
    EXPECT_EQ(feed.banner(2), nullptr);
    EXPECT_TRUE(feed.isComplete());
}

TEST(HomeFeedTest, ALaterFeedReplacesTheEarlierOneWhollyEvenWhenEmpty) {
    HomeFeed feed;
    feed.take(nlohmann::json::parse(
        R"({"activityList": [{"type": "activity"}], "focusList": [{"goodsId": "1"}]})"));
    feed.take(nlohmann::json::parse(R"({"activityList": [], "focusList": null})"));
    EXPECT_TRUE(feed.isEmpty());
    EXPECT_FALSE(feed.isComplete());
    EXPECT_EQ(feed.banner(0), nullptr);
    EXPECT_EQ(feed.goodsIdAt(0), std::nullopt);
    // Not a JSON object at all: nothing, rather than a throw.
    feed.take(nlohmann::json());
    EXPECT_TRUE(feed.isEmpty());
}

TEST(HomeFeedTest, TabletRowsHoldTwoRecommendations) {
    struct Case {
        int count;
        int rows;
    };
    for (const auto& c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{5, 3}, Case{6, 3}}) {
        nlohmann::json focus = nlohmann::json::array();
        for (int i = 0; i < c.count; ++i) focus.push_back({{"goodsId", std::to_string(i)}});
        HomeFeed feed;
        feed.take({{"focusList", focus}});
        EXPECT_EQ(feed.pairRowCount(), c.rows) << c.count;
    }
    EXPECT_EQ(HomeFeed::pairIndex(1, 1), 3);
    EXPECT_EQ(HomeFeed::pairIndex(2, 0), 4);
}

}  // namespace

}  // namespace home_feed_test
