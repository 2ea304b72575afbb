#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "host/HeadlessHost.h"
#include "kit/Button.h"
#include "kit/EventDispatcher.h"
#include "kit/Label.h"
#include "kit/TableView.h"
#include "kit/Window.h"
#include "support/TestFixture.h"

namespace table_view_test {

namespace {

using gfx::Point;
using gfx::Rect;
using kit::IndexPath;
using kit::TableView;
using kit::TableViewCell;

std::string name(const IndexPath& p) {
    return std::to_string(p.section) + "." + std::to_string(p.row);
}

// Rows of text, with every call the table makes written down.
class Rows : public kit::TableViewDataSource, public kit::TableViewDelegate {
  public:
    std::vector<std::vector<std::string>> sections;
    std::vector<std::string> titles;
    std::vector<std::string> log;
    std::set<IndexPath> editable;
    std::map<IndexPath, std::optional<IndexPath>> redirects;
    std::set<TableViewCell*> cells;
    bool logHeights = false;

    int numberOfSectionsInTableView(TableView&) override { return int(sections.size()); }
    int numberOfRowsInSection(TableView&, int s) override { return int(sections[size_t(s)].size()); }
    std::optional<std::string> titleForHeaderInSection(TableView&, int s) override {
        if (size_t(s) < titles.size()) return titles[size_t(s)];
        return std::nullopt;
    }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, const IndexPath& p) override {
        if (logHeights) log.push_back("cell " + name(p));
        auto cell = t.dequeueReusableCellWithIdentifier("row");
        if (!cell) cell = std::make_shared<TableViewCell>(kit::TableViewCellStyle::Default, "row");
        cells.insert(cell.get());
        cell->textLabel().setText(sections[size_t(p.section)][size_t(p.row)]);
        return cell;
    }
    double heightForRowAtIndexPath(TableView& t, const IndexPath& p) override {
        if (logHeights) log.push_back("height " + name(p));
        return t.rowHeight();
    }
    bool canEditRowAtIndexPath(TableView&, const IndexPath& p) override { return editable.count(p) > 0; }
    void commitEditingStyle(TableView& t, kit::TableViewCellEditingStyle, const IndexPath& p) override {
        log.push_back("commit " + name(p));
        auto& rows = sections[size_t(p.section)];
        rows.erase(rows.begin() + p.row);
        t.deleteRowsAtIndexPaths({p}, kit::TableViewRowAnimation::Fade);
    }
    std::string titleForDeleteConfirmationButtonForRowAtIndexPath(TableView&, const IndexPath&) override {
        return "删除";
    }
    void willBeginEditingRowAtIndexPath(TableView&, const IndexPath& p) override {
        log.push_back("willBeginEditing " + name(p));
    }
    void didEndEditingRowAtIndexPath(TableView&, const IndexPath& p) override {
        log.push_back("didEndEditing " + name(p));
    }
    std::optional<IndexPath> willSelectRowAtIndexPath(TableView&, const IndexPath& p) override {
        if (auto r = redirects.find(p); r != redirects.end()) return r->second;
        return p;
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& p) override {
        log.push_back("select " + name(p));
    }
    void didDeselectRowAtIndexPath(TableView&, const IndexPath& p) override {
        log.push_back("deselect " + name(p));
    }
};

class TableViewTest : public testing_support::TamvoTest {
  protected:
    void SetUp() override {
        TamvoTest::SetUp();
        host = std::make_unique<host::HeadlessHost>();
        window = std::make_shared<kit::Window>();
        window->makeKeyAndVisible();
        rows = std::make_shared<Rows>();
    }
    void TearDown() override {
        table.reset();
        window.reset();
        host.reset();
        TamvoTest::TearDown();
    }
    void show(std::vector<std::vector<std::string>> sections,
              kit::TableViewStyle style = kit::TableViewStyle::Plain) {
        rows->sections = std::move(sections);
        table = std::make_shared<TableView>(Rect{0, 20, 320, 548}, style);
        table->setDataSource(rows);
        table->setDelegate(rows);
        window->addSubview(table);
        host->settle();
    }
    static std::vector<std::string> numbered(int count) {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) out.push_back("Row " + std::to_string(i));
        return out;
    }
    // The text of each showing row, top to bottom, with its place.
    std::vector<std::string> shownRows() const {
        std::vector<std::string> out;
        for (auto& p : table->indexPathsForVisibleRows())
            out.push_back(name(p) + " " + table->cellForRowAtIndexPath(p)->textLabel().text());
        return out;
    }
    size_t cellSubviews() const {
        size_t n = 0;
        for (auto& v : table->subviews()) n += dynamic_cast<TableViewCell*>(v.get()) != nullptr;
        return n;
    }
    TableViewCell& cell(int row, int section = 0) { return *table->cellForRowAtIndexPath({section, row}); }

    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<TableView> table;
    std::shared_ptr<Rows> rows;
};

TEST_F(TableViewTest, TenThousandRowsMakeCellsOnlyForShowingRowsAndReuseThem) {
    rows->logHeights = true;
    show({numbered(10000)});
    // Every height is known before the first cell is asked for.
    const auto firstCell =
        std::find_if(rows->log.begin(), rows->log.end(), [](auto& e) { return e.rfind("cell", 0) == 0; });
    ASSERT_NE(firstCell, rows->log.end());
    EXPECT_EQ(firstCell - rows->log.begin(), 10000);
    EXPECT_EQ(rows->log[9999], "height 0.9999");
    EXPECT_EQ(table->contentSize().height, 440000);
    EXPECT_EQ(table->indexPathsForVisibleRows().size(), 13u);  // 548 / 44 rounded up
    rows->logHeights = false;

    const double bottom = 440000 - 548;
    for (double y = 0; y <= bottom; y += 97) {
        table->setContentOffset({0, y});
        const auto paths = table->indexPathsForVisibleRows();
        ASSERT_FALSE(paths.empty());
        EXPECT_EQ(paths.front().row, int(y / 44)) << y;
        EXPECT_EQ(paths.back().row, std::min(9999, int(std::ceil((y + 548) / 44)) - 1)) << y;
        for (auto& p : paths) {
            ASSERT_EQ(cell(p.row).textLabel().text(), "Row " + std::to_string(p.row)) << y;
            ASSERT_EQ(cell(p.row).frame().origin.y, p.row * 44.0);
        }
    }
    // A finger fling back up reuses the same few cells too.
    host->drag({160, 100}, {160, 500}, 0.1, 5);
    host->advance(3);
    EXPECT_LE(rows->cells.size(), 14u);
    EXPECT_EQ(cellSubviews(), table->visibleCells().size());
}

TEST_F(TableViewTest, SwipeToDeleteGoesThroughTheDataSourceAndDelegate) {
    show({{"A", "B", "C", "D", "E"}});
    rows->editable = {{0, 1}, {0, 2}, {0, 3}, {0, 4}};

    EXPECT_TRUE(host->swipe(cell(0), kit::SwipeLeft));
    EXPECT_FALSE(table->rowShowingDeleteConfirmation());
    EXPECT_TRUE(rows->log.empty());

    EXPECT_TRUE(host->swipe(cell(2), kit::SwipeLeft));
    EXPECT_EQ(table->rowShowingDeleteConfirmation(), (IndexPath{0, 2}));
    auto* button = cell(2).deleteConfirmationButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->currentTitle(), "删除");
    EXPECT_TRUE(host->tap(*button));
    host->advance(1);
    EXPECT_EQ(rows->log,
              (std::vector<std::string>{"willBeginEditing 0.2", "commit 0.2", "didEndEditing 0.2"}));
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"0.0 A", "0.1 B", "0.2 D", "0.3 E"}));
    EXPECT_EQ(cellSubviews(), 4u);

    // A tap elsewhere closes the button: nothing is deleted or selected.
    rows->log.clear();
    EXPECT_TRUE(host->swipe(cell(3), kit::SwipeRight));
    EXPECT_TRUE(host->tap(cell(0)));
    EXPECT_EQ(rows->log, (std::vector<std::string>{"willBeginEditing 0.3", "didEndEditing 0.3"}));
    EXPECT_EQ(cell(3).deleteConfirmationButton(), nullptr);
}

TEST_F(TableViewTest, TapsSelectThroughTheDelegate) {
    show({numbered(100)});
    rows->redirects[{0, 7}] = IndexPath{0, 8};
    rows->redirects[{0, 9}] = std::nullopt;
    struct Case {
        int row;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {3, {"select 0.3"}},
        {5, {"deselect 0.3", "select 0.5"}},
        {7, {"deselect 0.5", "select 0.8"}},
        {9, {}},
    };
    for (const auto& c : cases) {
        rows->log.clear();
        EXPECT_TRUE(host->tap(cell(c.row)));
        EXPECT_EQ(rows->log, c.expected) << "row " << c.row;
    }
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 8}));
    EXPECT_TRUE(cell(8).isSelected());
    EXPECT_FALSE(cell(8).isHighlighted());

    // The tap that stops a fling selects nothing.
    rows->log.clear();
    host->drag({160, 500}, {160, 200}, 0.1, 5);
    host->advance(0.2);
    ASSERT_TRUE(table->isDecelerating());
    host->tapAt({160, 300});
    EXPECT_TRUE(rows->log.empty());
}

// An answer may reload the rows while a finger rests on one: the row still
// under the finger takes the release; a row the reload took away takes nothing.
TEST_F(TableViewTest, AReloadUnderAFingerKeepsTheTapOfTheRowStillUnderIt) {
    struct Case {
        const char* name;
        std::vector<std::string> rowsAfter;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"the same rows", numbered(20), {"select 0.3"}},
        {"rows changed, the touched one still there", numbered(5), {"select 0.3"}},
        {"fewer rows than the touched one", numbered(2), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (table) table->removeFromSuperview();
        show({numbered(20)});
        const Point at = host::HeadlessHost::screenCenter(cell(3));
        auto& events = kit::EventDispatcher::shared();
        rows->log.clear();
        events.touchesBegan({{77, at}});
        host->settle();
        rows->sections = {c.rowsAfter};
        table->reloadData();
        host->advance(0.05);
        events.touchesEnded({{77, at}});
        host->settle();
        EXPECT_EQ(rows->log, c.expected);
        if (!c.expected.empty()) EXPECT_FALSE(cell(3).isHighlighted());
    }
}

TEST_F(TableViewTest, BatchUpdatesKeepCellsAndSelectionWithTheirRows) {
    struct Case {
        const char* name;
        std::function<void(Rows&, TableView&)> update;
        std::vector<std::string> expected;
        std::optional<IndexPath> selected;  // where "c" went
        bool fellBack;
    };
    using Anim = kit::TableViewRowAnimation;
    const Case cases[] = {
        {"delete and insert in one batch",
         [](Rows& m, TableView& t) {
             m.sections[0] = {"x", "a", "c", "d"};
             t.beginUpdates();
             t.deleteRowsAtIndexPaths({{0, 1}}, Anim::Fade);
             t.insertRowsAtIndexPaths({{0, 0}}, Anim::Fade);
             t.endUpdates();
         },
         {"0.0 x", "0.1 a", "0.2 c", "0.3 d", "1.0 e", "1.1 f"},
         IndexPath{0, 2},
         false},
        {"delete a section",
         [](Rows& m, TableView& t) {
             m.sections.erase(m.sections.begin());
             t.deleteSections({0}, Anim::None);
         },
         {"0.0 e", "0.1 f"},
         std::nullopt,
         false},
        {"insert a section",
         [](Rows& m, TableView& t) {
             m.sections.insert(m.sections.begin() + 1, {"n"});
             t.insertSections({1}, Anim::Top);
         },
         {"0.0 a", "0.1 b", "0.2 c", "0.3 d", "1.0 n", "2.0 e", "2.1 f"},
         IndexPath{0, 2},
         false},
        {"reload a row",
         [](Rows& m, TableView& t) {
             m.sections[1][0] = "E";
             t.reloadRowsAtIndexPaths({{1, 0}}, Anim::None);
         },
         {"0.0 a", "0.1 b", "0.2 c", "0.3 d", "1.0 E", "1.1 f"},
         IndexPath{0, 2},
         false},
        {"counts that do not add up",
         [](Rows& m, TableView& t) {
             m.sections[0].insert(m.sections[0].begin(), {"p", "q"});
             t.insertRowsAtIndexPaths({{0, 0}}, Anim::Fade);
         },
         {"0.0 p", "0.1 q", "0.2 a", "0.3 b", "0.4 c", "0.5 d", "1.0 e", "1.1 f"},
         std::nullopt,
         true},
    };
    for (const auto& c : cases) {
        show({{"a", "b", "c", "d"}, {"e", "f"}});
        table->selectRowAtIndexPath({0, 2}, false, kit::TableViewScrollPosition::None);
        testing_support::LogCapture log;
        c.update(*rows, *table);
        host->advance(1);
        EXPECT_EQ(shownRows(), c.expected) << c.name;
        EXPECT_EQ(table->indexPathForSelectedRow(), c.selected) << c.name;
        EXPECT_EQ(log.contains("reloading everything"), c.fellBack) << c.name;
        EXPECT_EQ(cellSubviews(), c.expected.size()) << c.name;
        table->removeFromSuperview();
    }
}

TEST_F(TableViewTest, PlainSectionHeadersFloatUntilTheNextSectionPushesThem) {
    rows->titles = {"First", "Second"};
    show({numbered(20), numbered(20)});
    auto* header = host->findByText("First");
    ASSERT_NE(header, nullptr);
    // Section 0: header 22 high, rows 22 ..< 902; section 1 starts at 902.
    struct Case {
        double offset;
        double headerY;
    };
    for (const Case c : {Case{0, 0}, Case{300, 300}, Case{870, 870}, Case{890, 880}}) {
        table->setContentOffset({0, c.offset});
        EXPECT_EQ(header->superview()->frame().origin.y, c.headerY) << c.offset;
    }
    EXPECT_EQ(table->rectForHeaderInSection(1), (Rect{0, 902, 320, 22}));
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 930}), (IndexPath{1, 0}));
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 910}), std::nullopt);  // on the header
}

TEST_F(TableViewTest, ScrollsARowToTheAskedPlace) {
    show({numbered(10000)});
    struct Case {
        kit::TableViewScrollPosition position;
        double expected;
    };
    const Case cases[] = {
        {kit::TableViewScrollPosition::Top, 2200},
        {kit::TableViewScrollPosition::Middle, 2200 - (548 - 44) / 2.0},
        {kit::TableViewScrollPosition::Bottom, 2244 - 548},
        {kit::TableViewScrollPosition::None, 2244 - 548},
    };
    for (const auto& c : cases) {
        table->setContentOffset({0, 0});
        table->scrollToRowAtIndexPath({0, 50}, c.position, false);
        EXPECT_EQ(table->contentOffset().y, c.expected) << int(c.position);
        EXPECT_NE(table->cellForRowAtIndexPath({0, 50}), nullptr);
    }
}

TEST_F(TableViewTest, GroupedRowsSitInsideTheirSectionBoxes) {
    rows->titles = {"Account"};
    show({{"a", "b"}, {"c"}}, kit::TableViewStyle::Grouped);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}), (Rect{10, 45, 300, 44}));
    // The untitled second section starts after a small gap and a footer gap.
    EXPECT_EQ(table->rectForHeaderInSection(1).origin.y, 45 + 88);
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}).origin.y, 45 + 88 + 10);
}

}  // namespace

}  // namespace table_view_test
