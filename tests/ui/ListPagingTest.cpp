// Paging of the server lists: which page is asked, what an answer does to the
// rows, when a short page closes paging, and what stale, refused or failed
// answers leave.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/ListPaging.h"

namespace list_paging_test {

namespace {

using Outcome = ListPaging::Outcome;

TEST(ListPagingTest, PagesOfTenAreAskedUntilAShortOne) {
    // Goods with 25 comments: 10, 10, 5, then no further pull.
    ListPaging paging;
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

TEST(ListPagingTest, AShortPageIsCountedAgainstTheListsOwnSizes) {
    struct Case {
        int pageSize, fullPageRows;
        std::size_t rows;
        bool hasNext;
    };
    // Pages of 4 closed by fewer; pages of 15 that the server fills with 10 or more.
    for (auto c : std::vector<Case>{
             {4, 0, 4, true}, {4, 0, 3, false}, {15, 10, 10, true}, {15, 10, 9, false}, {15, 10, 15, true}}) {
        SCOPED_TRACE(testing::Message() << c.pageSize << "/" << c.fullPageRows << " rows " << c.rows);
        ListPaging paging(c.pageSize, c.fullPageRows);
        EXPECT_EQ(paging.pageSize(), c.pageSize);
        paging.accept(paging.first(), c.rows);
        EXPECT_EQ(paging.hasNextPage(), c.hasNext);
        EXPECT_EQ(paging.next().has_value(), c.hasNext);
    }
}

struct StaleCase {
    const char* name;
    // Makes a request that is then overtaken, and answers it.
    std::function<Outcome(ListPaging&)> run;
};

TEST(ListPagingTest, AnswersToOverTakenRequestsChangeNothing) {
    const std::vector<StaleCase> cases{
        {"the first page of the previous filter",
         [](ListPaging& p) {
             auto old = p.first();
             p.first();
             return p.accept(old, 10);
         }},
        {"a next page overtaken by a pull-down",
         [](ListPaging& p) {
             p.accept(p.first(), 10);
             auto more = *p.next();
             p.first();
             return p.accept(more, 10);
         }},
        {"an answer that came twice",
         [](ListPaging& p) {
             auto request = p.first();
             p.accept(request, 10);
             return p.accept(request, 10);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListPaging paging;
        EXPECT_EQ(c.run(paging), Outcome::drop);
    }
    // The overtaking request is still answered in full.
    ListPaging paging;
    auto old = paging.first();
    auto current = paging.first();
    EXPECT_FALSE(paging.fail(old));
    EXPECT_TRUE(paging.isLoading());
    EXPECT_EQ(paging.accept(current, 3), Outcome::replace);
}

TEST(ListPagingTest, AFailedPageStepsBackAndCanBeAskedAgain) {
    ListPaging paging;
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
    ListPaging fresh;
    EXPECT_TRUE(fresh.fail(fresh.first()));
    EXPECT_FALSE(fresh.next());
}

}  // namespace

}  // namespace list_paging_test
