// Keyword search: the history entries listed while typing, and where a
// search goes on each idiom.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/CatalogueScreens.h"
#include "catalogue/TamvoProductFliterVC.h"
#include "catalogue/TamvoSearchDisplayDelegate.h"
#include "kit/ClassRegistry.h"
#include "kit/NavigationController.h"
#include "services/TamvoProductManager.h"
#include "support/ScreenTest.h"

namespace search_display_test {

namespace {

// Matching is a substring test that ignores case and accents: "PHONE" finds "red phone" and "cafe"
// finds "Café case". "a" finds "Café case" and "cable" in history order, but not "red phone" or
// the empty entry. Empty text lists nothing, even though an empty string is part of every entry.
TEST(SearchHistoryFilterTest, ListsTheEntriesContainingTheTextIgnoringCaseAndAccents) {
    const std::vector<std::string> history{"red phone", "Café case", "cable", ""};
    struct Case {
        const char* typed;
        std::vector<std::string> listed;
    };
    for (const auto& c : {Case{"PHONE", {"red phone"}}, Case{"cafe", {"Café case"}},
                          Case{"a", {"Café case", "cable"}}, Case{"", {}}, Case{"手机", {}}}) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(TamvoSearchDisplayDelegate::historyMatching(history, c.typed), c.listed);
    }
}

class SearchDisplayScreenTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        kit::ClassRegistry::shared().clear();
        // The search's results screen is created through the registry, so the catalogue screens
        // are registered after the registry is cleared. Every keyword search is answered with a
        // single goods.
        registerCatalogueScreens();
        replyShop("POST", "goods!search.action",
                  R"({"ResultStatus":200,"goodsList":[{"goodsId":"1","name":"壳"}]})");
    }
    void TearDown() override {
        kit::ClassRegistry::shared().clear();
        ScreenTest::TearDown();
    }
};

TEST_P(SearchDisplayScreenTest, TheSearchButtonKeepsTheKeywordAndStartsItsSearch) {
    auto home = std::make_shared<kit::ViewController>();
    show(home, true);
    std::shared_ptr<TamvoSearchDisplayDelegate> search;
    // Each idiom has its own search delegate class.
    if (idiom() == kit::Idiom::Phone)
        search = std::make_shared<TamvoSearchDisplayDelegate_iPhone>();
    else
        search = std::make_shared<TamvoSearchDisplayDelegate_iPad>();
    search->setCurrentVC(home);
    kit::SearchBar bar;
    bar.setText("手机壳");
    search->searchBarSearchButtonClicked(bar);
    host().advance(1);
    // The keyword is appended at the end of the shared history.
    EXPECT_EQ(TamvoProductManager::shareManager()->searchHisArray().back(), "手机壳");
    if (idiom() == kit::Idiom::Phone) {
        // On the phone the search pushes a goods list onto the navigation stack, hiding the bottom
        // bar.
        auto list = std::dynamic_pointer_cast<TamvoProductFliterVC>(navigation()->viewControllers().back());
        ASSERT_TRUE(list);
        EXPECT_TRUE(list->hidesBottomBarWhenPushed());
        ASSERT_TRUE(host().runUntil([&] { return !list->list().isEmpty(); }));
        EXPECT_EQ(shopRequests("POST", "goods!search.action").back().formValue("goods.name"), "手机壳");
    } else {
        // On the tablet nothing is pushed; the keyword goes out as a notification with "name" in
        // its info.
        ASSERT_FALSE(posted().empty());
        EXPECT_EQ(posted().back().name, TamvoSearchDisplayDelegate_iPad::kSearchActionNotification);
        ASSERT_TRUE(posted().back().info<std::string>("name"));
        EXPECT_EQ(*posted().back().info<std::string>("name"), "手机壳");
    }
    // An empty search is remembered and starts nothing.
    const auto screens = navigation()->viewControllers().size();
    bar.setText("");
    search->searchBarSearchButtonClicked(bar);
    host().advance(1);
    // The navigation stack keeps the same depth, so nothing new was shown.
    EXPECT_EQ(navigation()->viewControllers().size(), screens);
}

TAMVO_BOTH_IDIOMS(SearchDisplayScreenTest);

}  // namespace

}  // namespace search_display_test
