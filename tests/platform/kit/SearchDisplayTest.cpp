/*
 * Tests a search display controller that wraps a search bar on a screen view: starting to edit
 * dims the screen, typed text filters a results table, and choosing a result, cancelling, pressing
 * return or tapping the dimmed area ends the search. One test object plays every delegate role,
 * logging bar and controller callbacks in order and keeping the matches the results table reads.
 * It holds the controller weakly and ends the search itself on the search key or a chosen row,
 * while the fixture holds it strongly. Each test calls start with a device idiom first, since
 * nothing is built before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Text.h"
#include "host/HeadlessHost.h"
#include "kit/Button.h"
#include "kit/SearchBar.h"
#include "kit/SearchDisplayController.h"
#include "kit/TableView.h"
#include "kit/TextField.h"
#include "kit/Window.h"
#include "support/TestFixture.h"

namespace search_display_test {

namespace {

using gfx::Rect;
using kit::SearchBar;
using kit::SearchDisplayController;

// A history search: the results list the entries that contain the typed text.
class HistorySearch : public kit::SearchBarDelegate,
                      public kit::SearchDisplayDelegate,
                      public kit::TableViewDataSource,
                      public kit::TableViewDelegate {
  public:
    // Mixed case and an accented letter let the steps check matching that ignores both.
    std::vector<std::string> history{"red phone", "Café case", "cable"};
    std::vector<std::string> matches;
    std::vector<std::string> log;
    // Weak, so this object does not keep the controller alive; setActive runs only while it still
    // exists.
    std::weak_ptr<SearchDisplayController> display;

    void searchBarTextDidBeginEditing(SearchBar&) override { log.push_back("began editing"); }
    void searchBarTextDidEndEditing(SearchBar&) override { log.push_back("ended editing"); }
    void textDidChange(SearchBar&, const std::string& text) override { log.push_back("text " + text); }
    void searchBarSearchButtonClicked(SearchBar& bar) override {
        log.push_back("search " + bar.text());
        if (auto d = display.lock()) d->setActive(false, true);
    }
    void searchBarCancelButtonClicked(SearchBar&) override { log.push_back("cancel"); }

    void searchDisplayControllerWillBeginSearch(SearchDisplayController&) override {
        log.push_back("will begin");
    }
    void searchDisplayControllerDidBeginSearch(SearchDisplayController&) override {
        log.push_back("did begin");
    }
    void searchDisplayControllerWillEndSearch(SearchDisplayController&) override {
        log.push_back("will end");
    }
    void searchDisplayControllerDidEndSearch(SearchDisplayController&) override { log.push_back("did end"); }
    // Rebuilds matches from the full history on each change rather than narrowing the last list,
    // so shorter text widens the results again; it always asks for a reload.
    bool shouldReloadTableForSearchString(SearchDisplayController&, const std::string& text) override {
        matches.clear();
        for (auto& entry : history) {
            if (base::text::containsIgnoringCaseAndDiacritics(entry, text)) matches.push_back(entry);
        }
        return true;
    }

    int numberOfRowsInSection(kit::TableView&, int) override { return int(matches.size()); }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& t,
                                                              const kit::IndexPath& p) override {
        auto cell = t.dequeueReusableCellWithIdentifier("cellidentifier");
        if (!cell)
            cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Default, "cellidentifier");
        // row indexes matches, which numberOfRowsInSection sized from, so it stays in range as
        // long as the table reloads after each change.
        cell->textLabel().setText(matches[size_t(p.row)]);
        return cell;
    }
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& p) override {
        log.push_back("chose " + matches[size_t(p.row)]);
        if (auto d = display.lock()) d->setActive(false, true);
    }
};

class SearchDisplayTest : public testing_support::TamvoTest {
  protected:
    // The host is made first with the idiom, then the view tree and the controller, all wired to
    // the one test object; settle runs last.
    void start(kit::Idiom idiom) {
        host = std::make_unique<host::HeadlessHost>(idiom);
        window = std::make_shared<kit::Window>();
        screen = std::make_shared<kit::View>(Rect{0, 20, 320, 460});
        bar = std::make_shared<SearchBar>();
        bar->setPlaceholder("搜索商品");
        screen->addSubview(bar);
        window->addSubview(screen);
        window->makeKeyAndVisible();
        search = std::make_shared<HistorySearch>();
        display = SearchDisplayController::make(bar, screen);
        search->display = display;
        bar->setDelegate(search);
        display->setDelegate(search);
        display->setSearchResultsDataSource(search);
        display->setSearchResultsDelegate(search);
        host->settle();
    }
    // Drops the controller before the window and host.
    void TearDown() override {
        display.reset();
        window.reset();
        host.reset();
        TamvoTest::TearDown();
    }
    // Reads only visible cells, and returns empty while the controller is not showing results.
    std::vector<std::string> shownResults() {
        std::vector<std::string> out;
        if (!display->isShowingResults()) return out;
        for (auto& cell : display->searchResultsTableView().visibleCells())
            out.push_back(cell->textLabel().text());
        return out;
    }
    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<kit::View> screen;
    std::shared_ptr<SearchBar> bar;
    std::shared_ptr<HistorySearch> search;
    std::shared_ptr<SearchDisplayController> display;
};

TEST_F(SearchDisplayTest, TypingShowsMatchesAndChoosingOneEndsTheSearch) {
    start(kit::Idiom::Phone);
    ASSERT_TRUE(host->tap(bar->searchField()));
    EXPECT_EQ(search->log, (std::vector<std::string>{"will begin", "did begin", "began editing"}));
    EXPECT_TRUE(display->isActive());
    ASSERT_NE(display->dimmingView(), nullptr);
    // The dim starts below the 44-point bar and fills the rest of the 460-point screen: 460 - 44 =
    // 416.
    EXPECT_EQ(display->dimmingView()->frame(), (Rect{0, 44, 320, 416}));
    EXPECT_TRUE(bar->showsCancelButton());
    EXPECT_FALSE(display->isShowingResults());  // dimmed, nothing typed yet

    struct Step {
        const char* typed;
        std::vector<std::string> shown;
    };
    const Step steps[] = {
        {"PHONE", {"red phone"}},
        {"cafe", {"Café case"}},
        {"a", {"Café case", "cable"}},
        {"zz", {}},
    };
    for (const auto& s : steps) {
        // Clearing the field first makes each step a fresh query instead of appended text.
        bar->searchField().setText("");
        ASSERT_TRUE(host->typeText(s.typed));
        EXPECT_EQ(shownResults(), s.shown) << s.typed;
    }
    EXPECT_EQ(search->log.back(), "text zz");

    bar->searchField().setText("");
    host->typeText("ca");
    search->log.clear();
    // With 'ca' the matches are Café case then cable, so row 1 is cable.
    ASSERT_TRUE(host->tap(*display->searchResultsTableView().cellForRowAtIndexPath({0, 1})));
    host->advance(1);
    // Ending also clears the bar's text and hides its cancel button, and the log shows editing
    // ends between will-end and did-end.
    EXPECT_EQ(search->log, (std::vector<std::string>{"chose cable", "will end", "ended editing", "did end"}));
    EXPECT_FALSE(display->isActive());
    EXPECT_EQ(bar->text(), "");
    EXPECT_FALSE(bar->showsCancelButton());
    EXPECT_EQ(screen->subviews().size(), 1u);  // the covers are gone, the bar stays
}

TEST_F(SearchDisplayTest, CancelSearchKeyAndTheDimmedAreaEachEndTheSearch) {
    start(kit::Idiom::Phone);
    struct Case {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"cancel button",
         [&] { host->tap(*bar->cancelButton()); },
         {"cancel", "will end", "ended editing", "did end"}},
        {"search key", [&] { host->pressReturn(); }, {"search ca", "will end", "ended editing", "did end"}},
        {"dimmed area",
         [&] {
             // (160, 300) lies on the dimmed area below the bar; ending this way brings no bar
             // callback.
             host->tapAt({160, 300});
         },
         {"will end", "ended editing", "did end"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(host->tap(bar->searchField())) << c.name;
        host->advance(1);  // the cancel button has come in
        // The dimmed case types nothing, so nothing typed puts results over the point it taps.
        if (std::string(c.name) != "dimmed area") host->typeText("ca");
        search->log.clear();
        c.act();
        host->advance(1);
        EXPECT_EQ(search->log, c.expected) << c.name;
        EXPECT_FALSE(display->isActive()) << c.name;
        // Each way out must also resign the field, leaving no first responder, so the next case's
        // tap begins the search again.
        EXPECT_EQ(kit::Responder::firstResponder(), nullptr) << c.name;
    }
}

TEST_F(SearchDisplayTest, TabletLeavesTheCancelButtonToTheScreen) {
    start(kit::Idiom::Tablet);
    ASSERT_TRUE(host->tap(bar->searchField()));
    EXPECT_TRUE(display->isActive());
    // On a tablet the search starts without a cancel button; one shown on request is placed in the
    // bar itself.
    EXPECT_FALSE(bar->showsCancelButton());
    bar->setShowsCancelButton(true, true);
    ASSERT_NE(bar->cancelButton(), nullptr);
    EXPECT_EQ(bar->cancelButton()->superview(), bar.get());
}

}  // namespace

}  // namespace search_display_test
