// Paging of the comment and package lists: which page is asked, what an
// answer does to the rows, and what stale, refused or failed answers leave.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "goods/GoodsListPaging.h"

namespace {

using Outcome = GoodsListPaging::Outcome;

TEST(GoodsListPagingTest, PagesOfTenAreAskedUntilAShortOne) {
    // Goods with 25 comments: 10, 10, 5, then no further pull.
    GoodsListPaging paging;
    EXPECT_FALSE(paging.next());  // nothing to follow before the first page
    auto request = paging.first();
    EXPECT_EQ(paging.accept(request, 10), Outcome::replace);
    for (auto [rows, outcome] :
         std::vector<std::pair<std::size_t, Outcome>>{{10, Outcome::append}, {5, Outcome::append}}) {
        auto more = paging.next();
        ASSERT_TRUE(more);
        EXPECT_FALSE(paging.next());  // one pull at a time
        EXPECT_EQ(paging.accept(*more, rows), outcome);
    }
    EXPECT_EQ(paging.currentPage(), 3);
    EXPECT_FALSE(paging.hasNextPage());
    EXPECT_FALSE(paging.next());
    // Pull-down starts again from page 1.
    EXPECT_EQ(paging.first().page, 1);
}

struct StaleCase {
    const char* name;
    // Makes a request that is then overtaken, and answers it.
    std::function<Outcome(GoodsListPaging&)> run;
};

TEST(GoodsListPagingTest, AnswersToOverTakenRequestsChangeNothing) {
    const std::vector<StaleCase> cases{
        {"the first page of the previous filter",
         [](GoodsListPaging& p) {
             auto old = p.first();
             p.first();
             return p.accept(old, 10);
         }},
        {"a next page overtaken by a pull-down",
         [](GoodsListPaging& p) {
             p.accept(p.first(), 10);
             auto more = *p.next();
             p.first();
             return p.accept(more, 10);
         }},
        {"an answer that came twice",
         [](GoodsListPaging& p) {
             auto request = p.first();
             p.accept(request, 10);
             return p.accept(request, 10);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GoodsListPaging paging;
        EXPECT_EQ(c.run(paging), Outcome::drop);
    }
    // The overtaking request is still answered in full.
    GoodsListPaging paging;
    auto old = paging.first();
    auto current = paging.first();
    EXPECT_FALSE(paging.fail(old));
    EXPECT_TRUE(paging.isLoading());
    EXPECT_EQ(paging.accept(current, 3), Outcome::replace);
}

TEST(GoodsListPagingTest, AFailedPageStepsBackAndCanBeAskedAgain) {
    GoodsListPaging paging;
    paging.accept(paging.first(), 10);
    auto more = *paging.next();
    EXPECT_EQ(more.page, 2);
    EXPECT_TRUE(paging.fail(more));
    EXPECT_FALSE(paging.isLoading());
    EXPECT_EQ(paging.currentPage(), 1);
    auto again = paging.next();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->page, 2);

    // A failed first page leaves nothing to follow.
    GoodsListPaging fresh;
    EXPECT_TRUE(fresh.fail(fresh.first()));
    EXPECT_FALSE(fresh.next());
}

}  // namespace
