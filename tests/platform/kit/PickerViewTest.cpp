/*
 * Exercises the picker wheel, and the date picker built on it, through a headless host, a key
 * window and synthetic touches. A combined data source and delegate supplies row counts and titles
 * or row views, and logs each selection. Tests find each column as a scroll-view subview, turn it
 * by tap, drag or flick, then check the selected row and the logged or value-changed events. The
 * date picker cases check that turning a wheel keeps a real calendar date, clamps to the minimum,
 * and that the columns list only years, months and days inside the limits.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "base/Text.h"
#include "host/HeadlessHost.h"
#include "kit/DatePicker.h"
#include "kit/EventDispatcher.h"
#include "kit/Label.h"
#include "kit/PickerView.h"
#include "kit/ScrollView.h"
#include "kit/Window.h"
#include "support/TestFixture.h"

namespace picker_view_test {

namespace {

using gfx::Point;
using gfx::Rect;
using kit::PickerView;

// Supplies two columns of 20 and 5 rows, and titles of the form "c<column>r<row>". rows is public
// so a test can shrink it before reloadComponent. Each didSelectRow appends "column:row" to log,
// e.g. "0:8".
class Columns : public kit::PickerViewDataSource, public kit::PickerViewDelegate {
  public:
    std::vector<int> rows{20, 5};
    std::vector<std::string> log;

    int numberOfComponentsInPickerView(PickerView&) override { return int(rows.size()); }
    int numberOfRowsInComponent(PickerView&, int c) override { return rows[size_t(c)]; }
    std::optional<std::string> titleForRow(PickerView&, int row, int c) override {
        return "c" + std::to_string(c) + "r" + std::to_string(row);
    }
    void didSelectRow(PickerView&, int row, int c) override {
        log.push_back(std::to_string(c) + ":" + std::to_string(row));
    }
};

// Picker columns are the scroll views inside it, left to right.
std::vector<kit::ScrollView*> columnsOf(kit::View& picker) {
    std::vector<kit::ScrollView*> out;
    for (auto& v : picker.subviews()) {
        // Subviews that are not scroll views are skipped, and columns keep their subview order.
        if (auto* s = dynamic_cast<kit::ScrollView*>(v.get())) out.push_back(s);
    }
    return out;
}

class PickerViewTest : public testing_support::TamvoTest {
  protected:
    // A fresh host and key window are made for every test. TearDown releases them in reverse,
    // window first.
    void SetUp() override {
        TamvoTest::SetUp();
        host = std::make_unique<host::HeadlessHost>();
        window = std::make_shared<kit::Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window.reset();
        host.reset();
        TamvoTest::TearDown();
    }
    // A tap `rows` rows below (or above) the middle of a column.
    void tapRowsFromMiddle(kit::View& column, int rows) {
        // The tap point is offset from the column's on-screen centre by whole defaultRowHeight
        // steps. advance(1) gives the resulting turn one second of host time before the caller
        // checks.
        const Point middle = host::HeadlessHost::screenCenter(column);
        host->tapAt({middle.x, middle.y + rows * PickerView::defaultRowHeight});
        host->advance(1);
    }
    // Ten even steps over half a second, then still for a moment before lifting.
    void dragAndHold(Point from, double dy) {
        // One touch id, 900, carries the whole gesture. With dy = -145, the moves go to from.y -
        // 14.5, -29, and so on, down to -145. The 0.2 s pause at the end leaves the finger still
        // before lifting.
        auto& events = kit::EventDispatcher::shared();
        events.touchesBegan({{900, from}});
        host->settle();
        for (int i = 1; i <= 10; ++i) {
            host->advance(0.05);
            events.touchesMoved({{900, {from.x, from.y + dy * i / 10}}});
        }
        host->advance(0.2);
        events.touchesEnded({{900, {from.x, from.y + dy}}});
        host->settle();
    }
    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<kit::Window> window;
};

TEST_F(PickerViewTest, TurnsComeToRestOnARowAndReportIt) {
    auto columns = std::make_shared<Columns>();
    auto picker = std::make_shared<PickerView>(Rect{0, 300, 320, 216});
    picker->setDataSource(columns);
    picker->setDelegate(columns);
    window->addSubview(picker);
    host->settle();
    ASSERT_EQ(picker->numberOfComponents(), 2);
    auto column = columnsOf(*picker);
    ASSERT_EQ(column.size(), 2u);

    // A programmatic, unanimated selection does not reach the delegate, so log stays empty.
    picker->selectRow(5, 0, false);
    EXPECT_EQ(picker->selectedRowInComponent(0), 5);
    EXPECT_TRUE(columns->log.empty());

    // Up by a little over three rows, held still, let go: three rows on.
    const Point middle = host::HeadlessHost::screenCenter(*column[0]);
    // 145 points is a little over three 44-point rows (132), so the column settles three rows on,
    // from row 5 to row 8.
    dragAndHold(middle, -145);
    host->advance(2);
    EXPECT_EQ(columns->log, std::vector<std::string>{"0:8"});
    EXPECT_EQ(picker->selectedRowInComponent(0), 8);

    // A hard flick ends on a whole row, within the column.
    columns->log.clear();
    // Moving 100 points in 0.05 s over 5 steps is a flick. Five seconds lets the deceleration
    // finish before checking.
    host->drag(middle, {middle.x, middle.y - 100}, 0.05, 5);
    host->advance(5);
    ASSERT_EQ(columns->log.size(), 1u);
    const int row = picker->selectedRowInComponent(0);
    EXPECT_EQ(columns->log[0], "0:" + std::to_string(row));
    EXPECT_GT(row, 8);
    EXPECT_LE(row, 19);
    // Offset plus top inset being a multiple of 44 means the column rests exactly on a row
    // boundary.
    EXPECT_DOUBLE_EQ(std::fmod(column[0]->contentOffset().y + column[0]->contentInset().top, 44), 0);

    // A tap on the row under the middle turns it there.
    columns->log.clear();
    // Column 1 starts at row 0, so a tap one row below the middle selects row 1. Tapping the
    // middle row again changes nothing and logs nothing.
    tapRowsFromMiddle(*column[1], 1);
    EXPECT_EQ(columns->log, std::vector<std::string>{"1:1"});
    tapRowsFromMiddle(*column[1], 0);
    EXPECT_EQ(columns->log, std::vector<std::string>{"1:1"});

    // Fewer rows keep the selection inside them.
    columns->rows[0] = 3;
    // The selection, 8, lies past the new count of 3, so it is kept at the last row, 2.
    picker->reloadComponent(0);
    EXPECT_EQ(picker->selectedRowInComponent(0), 2);
    EXPECT_EQ(picker->numberOfRowsInComponent(0), 3);
}

// Rows shown as the delegate's own views, handed back for reuse as they turn away.
class LabelRows : public kit::PickerViewDataSource, public kit::PickerViewDelegate {
  public:
    int made = 0;
    int numberOfComponentsInPickerView(PickerView&) override { return 1; }
    int numberOfRowsInComponent(PickerView&, int) override { return 100; }
    std::shared_ptr<kit::View> viewForRow(PickerView&, int row, int,
                                          std::shared_ptr<kit::View> reusing) override {
        // A reused view that is a Label is retitled in place. Anything else causes a new Label to
        // be made and counted in made.
        auto label = std::dynamic_pointer_cast<kit::Label>(reusing);
        if (!label) {
            label = std::make_shared<kit::Label>();
            ++made;
        }
        label->setText("行" + std::to_string(row));
        return label;
    }
};

TEST_F(PickerViewTest, RowViewsShowTheirRowsAndAreReused) {
    auto rows = std::make_shared<LabelRows>();
    auto picker = std::make_shared<PickerView>(Rect{0, 300, 320, 216});
    picker->setDataSource(rows);
    picker->setDelegate(rows);
    window->addSubview(picker);
    host->settle();
    // Rows 0, 40, 99 and 7 cover both ends and long jumps. Each check spans the selected row and
    // two rows on each side, clamped to 0..99.
    for (int row : {0, 40, 99, 7}) {
        picker->selectRow(row, 0, false);
        for (int r = std::max(0, row - 2); r <= std::min(99, row + 2); ++r) {
            auto view = std::dynamic_pointer_cast<kit::Label>(picker->viewForRow(r, 0));
            ASSERT_NE(view, nullptr) << r;
            EXPECT_EQ(view->text(), "行" + std::to_string(r));
        }
    }
    // The four windows ask for 16 rows in all, so a bound of 7 made labels shows that views are
    // being reused.
    EXPECT_LE(rows->made, 7);
}

// Returns epoch seconds for a local wall-clock time. tm_isdst = -1 lets mktime decide daylight
// saving, so the given hour and minute are kept.
double localTime(int year, int month, int day, int hour, int minute) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_isdst = -1;
    return double(std::mktime(&fields));
}

TEST_F(PickerViewTest, DatePickerOffersRealDaysWithinItsLimits) {
    struct Case {
        const char* name;
        double start;
        int column;  // 0 year, 1 month, 2 day
        int rows;
        std::optional<double> minimum;
        const char* expected;
    };
    // Day 31 moved into February and 29 February moved to 2013 both fall back to the 28th. Going a
    // month back from 5 April would reach 5 March, which is before the 10 March minimum, so the
    // result is the minimum.
    const Case cases[] = {
        {"31 January to February", localTime(2013, 1, 31, 15, 30), 1, 1, std::nullopt, "2013-02-28 15:30"},
        {"29 February to a plain year", localTime(2012, 2, 29, 15, 30), 0, 1, std::nullopt,
         "2013-02-28 15:30"},
        {"a day back", localTime(2013, 3, 15, 15, 30), 2, -1, std::nullopt, "2013-03-14 15:30"},
        {"down to the minimum", localTime(2013, 3, 11, 15, 30), 2, -1, localTime(2013, 3, 10, 15, 30),
         "2013-03-10 15:30"},
        {"a month back into the minimum's month", localTime(2013, 4, 5, 15, 30), 1, -1,
         localTime(2013, 3, 10, 15, 30), "2013-03-10 15:30"},
    };
    for (const auto& c : cases) {
        auto picker = std::make_shared<kit::DatePicker>(Rect{0, 300, 320, 216});
        int changes = 0;
        // Counts value-changed actions, and each case expects exactly one for its single tap.
        picker->addAction([&](kit::Control&) { ++changes; }, kit::ControlEventValueChanged);
        picker->setMinimumDate(c.minimum);
        picker->setDate(c.start);
        window->addSubview(picker);
        host->settle();
        auto column = columnsOf(picker->pickerView());
        ASSERT_EQ(column.size(), 3u) << c.name;
        tapRowsFromMiddle(*column[size_t(c.column)], c.rows);
        EXPECT_EQ(base::text::formatDate(picker->date(), "yyyy-MM-dd HH:mm"), c.expected) << c.name;
        EXPECT_EQ(changes, 1) << c.name;
        const std::string shown = base::text::formatDate(picker->date(), "d");
        auto& wheel = picker->pickerView();
        // The day column's selected title must equal the date's day plus the suffix, so the wheel
        // and the date agree after clamping.
        EXPECT_EQ(*wheel.delegate()->titleForRow(wheel, wheel.selectedRowInComponent(2), 2), shown + "日")
            << c.name;
        // Removing the picker leaves the next case's picker alone in the window.
        picker->removeFromSuperview();
    }
}

// The columns offer nothing past the limits: a birth date's wheel has no
// day to come, not even later this month or this year.
TEST_F(PickerViewTest, DatePickerOffersNoYearMonthOrDayPastItsLimits) {
    auto picker = std::make_shared<kit::DatePicker>(Rect{0, 300, 320, 216});
    picker->setMinimumDate(localTime(2011, 11, 20, 12, 0));
    picker->setMaximumDate(localTime(2013, 3, 10, 12, 0));
    picker->setDate(localTime(2013, 3, 5, 12, 0));
    window->addSubview(picker);
    host->settle();
    auto& wheel = picker->pickerView();
    auto titles = [&](int component) {
        // Returns the first and last titles a column offers.
        const int rows = wheel.numberOfRowsInComponent(component);
        auto title = [&](int row) { return *wheel.delegate()->titleForRow(wheel, row, component); };
        return std::pair(title(0), title(rows - 1));
    };
    // The maximum's year, 2013, caps the years. In that year and month, months end at 3 and days
    // at 10.
    EXPECT_EQ(titles(0), std::pair(std::string("2011年"), std::string("2013年")));
    EXPECT_EQ(titles(1), std::pair(std::string("1月"), std::string("3月")));
    EXPECT_EQ(titles(2), std::pair(std::string("1日"), std::string("10日")));

    // A month back: all of February; in the minimum's year, from its month and day.
    auto column = columnsOf(wheel);
    ASSERT_EQ(column.size(), 3u);
    // One row above the middle of the month column moves to February 2013. Day 5 is kept, and the
    // day column now spans all 28 days.
    tapRowsFromMiddle(*column[1], -1);
    EXPECT_EQ(base::text::formatDate(picker->date(), "yyyy-MM-dd"), "2013-02-05");
    EXPECT_EQ(titles(2), std::pair(std::string("1日"), std::string("28日")));
    // In the minimum's year and month, months start at 11 and days at 20. Day 25 is therefore row
    // 5.
    picker->setDate(localTime(2011, 11, 25, 12, 0));
    host->settle();
    EXPECT_EQ(titles(1), std::pair(std::string("11月"), std::string("12月")));
    EXPECT_EQ(titles(2), std::pair(std::string("20日"), std::string("30日")));
    EXPECT_EQ(wheel.selectedRowInComponent(2), 5);
}

}  // namespace

}  // namespace picker_view_test
