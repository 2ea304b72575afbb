// The goods-list state without screens: the requests of each mode and sort,
// paging, and what replies (late, refused, unreadable, failed) do to it.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "catalogue/GoodsList.h"
#include "ui/TamvoGoodsFacts.h"

namespace goods_list_test {

namespace {

// Builds a status-200 reply of `count` goods whose goodsId and name count up from `first`; for
// example (10, 4) gives ids "10" to "13" and names 商品10 to 商品13, and a count of zero gives an
// empty goodsList, which take reports as noGoods.
nlohmann::json goodsListPage(int first, int count) {
    nlohmann::json goods = nlohmann::json::array();
    for (int i = first; i < first + count; ++i)
        goods.push_back({{"goodsId", std::to_string(i)}, {"name", "商品" + std::to_string(i)}});
    return {{"ResultStatus", 200}, {"goodsList", goods}};
}

// A list already in category mode with id "7" and path "1,7", so its first makeQuery yields a
// query without further setup.
GoodsList categoryList() {
    GoodsList list;
    list.setCategory("7", "1,7");
    return list;
}

TEST(GoodsListTest, EachModeAsksWithItsParametersAndNothingWithoutWhatItNeeds) {
    GoodsList list;
    // A fresh list has no category, keyword or filter, so makeQuery yields nothing.
    EXPECT_FALSE(list.makeQuery()) << "no category yet";
    list.setCategory("7", "1,7");
    auto category = list.makeQuery();
    ASSERT_TRUE(category);
    EXPECT_EQ(category->mode, GoodsList::kCategoryMode);
    EXPECT_EQ(category->params.value("goodsCategory.id"), "7");
    EXPECT_EQ(category->params.value("goodsCategory.path"), "1,7");
    EXPECT_EQ(category->params.value("page.pageSize"), "10");
    EXPECT_EQ(category->params.value("page.pageNumber"), "1");
    EXPECT_EQ(category->params.value("page.orderBy"), "salesVolume");
    EXPECT_EQ(category->params.value("page.order"), "desc");

    // The panel's own page entries are written over; the path is ours.
    EXPECT_FALSE(list.setFilter({{"goodsCategory.id", "7"}}, true)) << "the category alone";
    // The refused filter of the category id alone leaves the list in category mode.
    EXPECT_EQ(list.filterType(), GoodsList::kCategoryMode);
    // The panel's "page.pageNumber" of "9" must come out as "1", and "goodsCategory.path" must
    // come from setCategory, since the panel sends none; the count below checks the page key
    // appears once, not once from the panel and once from the list.
    ASSERT_TRUE(
        list.setFilter({{"goodsCategory.id", "7"}, {"goods.brand.id", "3"}, {"page.pageNumber", "9"}}, true));
    auto filter = list.makeQuery();
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->mode, GoodsList::kFilterMode);
    EXPECT_EQ(filter->params.value("goods.brand.id"), "3");
    EXPECT_EQ(filter->params.value("page.pageNumber"), "1");
    EXPECT_EQ(filter->params.value("goodsCategory.path"), "1,7");
    size_t pageNumbers = 0;
    for (const auto& [key, value] : filter->params.items()) pageNumbers += key == "page.pageNumber";
    EXPECT_EQ(pageNumbers, 1u);

    GoodsList keyword;
    // An empty keyword gives no query, while a keyword with spaces and an ampersand is passed on
    // as typed.
    keyword.setKeyWords("");
    EXPECT_FALSE(keyword.makeQuery());
    keyword.setKeyWords("手机 & 壳");
    auto search = keyword.makeQuery();
    ASSERT_TRUE(search);
    EXPECT_EQ(search->mode, GoodsList::kKeywordMode);
    EXPECT_EQ(search->params.value("goods.name"), "手机 & 壳");
}

TEST(GoodsListTest, ThePriceButtonTurnsTheDirectionAndNewnessFollowsIt) {
    struct Step {
        int tap;
        const char* orderBy;
        const char* order;
        bool arrow;
        bool descending;
    };
    // Tap 1 is price, 0 is sales and 2 is newness; each row gives the order sent and the arrow
    // state after that tap, so the rows must run in this order: price goes asc then desc, sales
    // resets to desc and hides the arrow, and newness takes the direction the arrow last had (desc
    // in row 4, asc in row 7).
    GoodsList list = categoryList();
    // Page 3 is set first so that every row's page of 1 shows that a sort change restarts paging.
    list.setCurrentPage(3);
    for (const auto& s : {Step{1, "price", "asc", true, false}, Step{1, "price", "desc", true, true},
                          Step{0, "salesVolume", "desc", false, true}, Step{2, "isNew", "desc", false, true},
                          Step{1, "price", "desc", true, true}, Step{1, "price", "asc", true, false},
                          Step{2, "isNew", "asc", false, false}}) {
        list.selectSort(s.tap);
        auto query = list.makeQuery();
        ASSERT_TRUE(query);
        SCOPED_TRACE(std::string(s.orderBy) + " " + s.order);
        EXPECT_EQ(query->params.value("page.orderBy"), s.orderBy);
        EXPECT_EQ(query->params.value("page.order"), s.order);
        EXPECT_EQ(query->page, 1u) << "a new sort starts again";
        EXPECT_EQ(list.priceArrowShown(), s.arrow);
        EXPECT_EQ(list.priceArrowDescending(), s.descending);
    }
}

TEST(GoodsListTest, PagesAppendUntilAShortOrEmptyPage) {
    for (int total : {25, 20}) {
        SCOPED_TRACE(total);
        GoodsList list = categoryList();
        int shown = 0;
        for (int page = 1;; ++page) {
            auto query = list.makeQuery();
            ASSERT_TRUE(query);
            EXPECT_EQ(query->page, unsigned(page));
            // Clamps what is left to between 0 and 10: a total of 25 gives pages of 10, 10 and 5,
            // where the short page ends paging; a total of 20 gives 10, 10 and then an empty page,
            // which ends it with noGoods.
            const int count = std::max(0, std::min(10, total - shown));
            const auto outcome = list.take(*query, goodsListPage(shown, count));
            shown += count;
            EXPECT_EQ(outcome, count ? GoodsList::Outcome::goods : GoodsList::Outcome::noGoods);
            EXPECT_EQ(int(list.productArray().size()), shown);
            // loadNextPage returns false once a short or empty page has arrived, which ends the
            // loop.
            if (!list.loadNextPage()) break;
        }
        EXPECT_EQ(shown, total);
        EXPECT_FALSE(list.hasNextPage());
        EXPECT_FALSE(list.loadNextPage());
        // Pull-down starts over with page 1, which replaces the goods.
        list.loadNewPage();
        auto first = list.makeQuery();
        list.take(*first, goodsListPage(100, 3));
        EXPECT_EQ(list.productArray().size(), 3u);
        EXPECT_EQ(base::json::stringValue(*list.goodsAt(0), "goodsId"), "100");
        // Index 3 is past the three goods, so goodsAt returns null.
        EXPECT_EQ(list.goodsAt(3), nullptr);
    }
}

TEST(GoodsListTest, ARefusedUnreadableOrFailedPullUpKeepsTheGoodsAndAsksThatPageAgain) {
    struct Case {
        const char* name;
        nlohmann::json reply;  // null: the request failed
        bool failed;
    };
    for (const auto& c :
         {Case{"status 999", {{"ResultStatus", 999}}, false}, Case{"unreadable", nlohmann::json(), false},
          Case{"transport", nlohmann::json(), true}}) {
        SCOPED_TRACE(c.name);
        GoodsList list = categoryList();
        auto first = list.makeQuery();
        list.take(*first, goodsListPage(0, 10));
        ASSERT_TRUE(list.loadNextPage());
        auto second = list.makeQuery();
        if (c.failed)
            EXPECT_TRUE(list.fail(*second));
        else
            EXPECT_EQ(list.take(*second, c.reply), GoodsList::Outcome::kept);
        // None of the three failures touches the ten goods, drops the next page or counts page 2
        // as loaded.
        EXPECT_EQ(list.productArray().size(), 10u);
        EXPECT_TRUE(list.hasNextPage());
        EXPECT_EQ(list.currentPage(), 1u);
        // The reload asks the failed page; so does the next pull-up.
        list.retryFailedPage();
        EXPECT_EQ(list.makeQuery()->page, 2u);
        // Sets page 1 back so that the following pull-up asks page 2, after the query from
        // retryFailedPage was made.
        list.setCurrentPage(1);
        ASSERT_TRUE(list.loadNextPage());
        auto again = list.makeQuery();
        EXPECT_EQ(again->page, 2u);
        // The retried page appends to the kept goods: 10 + 4 = 14.
        EXPECT_EQ(list.take(*again, goodsListPage(10, 4)), GoodsList::Outcome::goods);
        EXPECT_EQ(list.productArray().size(), 14u);
    }
}

TEST(GoodsListTest, AnOlderQuerysLateReplyIsDropped) {
    GoodsList list = categoryList();
    // bySales is made before the sort change, so once byPrice is taken, both its reply and its
    // failure are ignored and the goods starting at "50" stay.
    auto bySales = list.makeQuery();
    list.selectSort(GoodsList::kPriceSort);
    auto byPrice = list.makeQuery();
    EXPECT_EQ(list.take(*byPrice, goodsListPage(50, 10)), GoodsList::Outcome::goods);
    EXPECT_EQ(list.take(*bySales, goodsListPage(0, 10)), GoodsList::Outcome::stale);
    EXPECT_FALSE(list.fail(*bySales));
    EXPECT_EQ(base::json::stringValue(*list.goodsAt(0), "goodsId"), "50");

    // A pull-down overtakes a pull-up under way: the pull-up's page is not appended.
    ASSERT_TRUE(list.loadNextPage());
    // The pull-up asks page 2; the pull-down then asks page 1 and its goods "70" to "79" replace
    // the list, so the pull-up's late reply is stale and the count stays 10 on page 1.
    auto pullUp = list.makeQuery();
    list.loadNewPage();
    auto pullDown = list.makeQuery();
    list.take(*pullDown, goodsListPage(70, 10));
    EXPECT_EQ(list.take(*pullUp, goodsListPage(60, 10)), GoodsList::Outcome::stale);
    EXPECT_EQ(list.productArray().size(), 10u);
    EXPECT_EQ(list.currentPage(), 1u);
}

TEST(GoodsListTest, GoodsFactsShowThePriceAsSentAndNoPictureWithoutImgurl) {
    const auto facts = goodsFactsOf(nlohmann::json{{"name", "手机"},
                                                   {"description", "说明"},
                                                   {"price", "1299.00"},
                                                   {"commentcount", 15},
                                                   {"level", "4"}});
    // The price string is shown as sent behind ￥, the numeric comment count 15 becomes "(15人)",
    // and the level string "4" is read as the number 4.
    EXPECT_EQ(TamvoGoodsFacts::priceText(facts.price), "￥1299.00");
    EXPECT_EQ(TamvoGoodsFacts::commentText(facts.commentCount), "(15人)");
    EXPECT_EQ(facts.level, 4);
    EXPECT_TRUE(facts.imageURL.empty());
    // With an imgurl the image URL holds the path, though not necessarily as the whole URL.
    EXPECT_NE(goodsFactsOf(nlohmann::json{{"imgurl", "/a.png"}}).imageURL.find("/a.png"), std::string::npos);
}

}  // namespace

}  // namespace goods_list_test
