/*
 * The picker keeps one point in time (date_) and optional minimum and maximum limits, and shows
 * that time on three picker columns. The columns' data source and delegate is a separate object
 * that reaches the picker through a weak owner pointer. That object is only attached on the first
 * layout, so showDate and the limit setters leave the columns alone until then. Row counts and
 * titles are worked out from the current date each time they are asked for. A turn of any column
 * rebuilds the date from all three selections, clamps it, re-selects the rows and sends
 * value-changed.
 */
#include "kit/DatePicker.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <string>

#include "kit/PickerView.h"

namespace kit {

// The picker's data source and delegate: years, months and the days of the
// shown month.
class DatePickerColumns : public PickerViewDataSource, public PickerViewDelegate {
  public:
    // Weak, because the picker owns this object through columns_; once the picker is gone every
    // callback answers zero rows or no title.
    std::weak_ptr<View> owner;

    int numberOfComponentsInPickerView(PickerView&) override { return 3; }
    int numberOfRowsInComponent(PickerView&, int component) override {
        auto self = picker();
        if (!self) return 0;
        switch (component) {
            case 0:
                return self->yearCount();
            case 1:
                return self->monthsOffered().count();
            default:
                return self->daysOffered().count();
        }
    }
    double widthForComponent(PickerView&, int component) override { return component == 0 ? 120 : 80; }
    std::optional<std::string> titleForRow(PickerView&, int row, int component) override {
        auto self = picker();
        if (!self) return std::nullopt;
        switch (component) {
            case 0:
                // Year rows count from yearBase: with a minimum date in 2020, row 3 reads 2023年.
                return std::to_string(self->yearBase() + row) + "年";
            case 1:
                return std::to_string(self->monthsOffered().first + row) + "月";
            default:
                return std::to_string(self->daysOffered().first + row) + "日";
        }
    }
    // The moved row and column are not used, since columnsChanged reads all three selections
    // again.
    void didSelectRow(PickerView&, int, int) override {
        if (auto self = picker()) self->columnsChanged();
    }

  private:
    // The cast relies on owner having been set from a DatePicker, as layoutSubviews does.
    std::shared_ptr<DatePicker> picker() const { return std::static_pointer_cast<DatePicker>(owner.lock()); }
};

DatePicker::DatePicker(const gfx::Rect& frame) : Control(frame) {
    using namespace std::chrono;
    // Whole seconds only; the fraction of the present second is dropped.
    date_ = double(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
    picker_ = std::make_shared<PickerView>(bounds());
    picker_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    picker_->setShowsSelectionIndicator(true);
    addSubview(picker_);
}

DatePicker::~DatePicker() = default;

// Lays out first so the columns are attached and their rows selected before a caller reads them.
PickerView& DatePicker::pickerView() {
    layoutIfNeeded();
    return *picker_;
}

DatePicker::Day DatePicker::localDay(double seconds) {
    // floor rather than truncation, so -0.5 becomes -1 and falls on the earlier day.
    const std::time_t t = std::time_t(std::floor(seconds));
    std::tm fields{};
    localtime_r(&t, &fields);
    return {fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday};
}

double DatePicker::onDay(const Day& day) const {
    // Starts from date_'s own local fields so the hour, minute and second carry over to the new
    // day.
    const std::time_t t = std::time_t(std::floor(date_));
    std::tm fields{};
    localtime_r(&t, &fields);
    fields.tm_year = day.year - 1900;
    fields.tm_mon = day.month - 1;
    fields.tm_mday = day.day;
    // -1 lets mktime choose daylight saving for the new day, so the wall-clock time holds across a
    // change.
    fields.tm_isdst = -1;
    // The fraction is added back: for date_ 100.25 the result keeps its .25.
    return double(std::mktime(&fields)) + (date_ - std::floor(date_));
}

int DatePicker::daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 2000 is a leap year, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month is clamped, so an out-of-range month reads as January or December instead of
    // indexing past the table.
    return month == 2 && leap ? 29 : days[std::clamp(month, 1, 12) - 1];
}

int DatePicker::yearBase() const {
    return minimumDate_ ? std::max(firstYear, localDay(*minimumDate_).year) : firstYear;
}

int DatePicker::yearCount() const {
    const int last = maximumDate_ ? std::min(lastYear, localDay(*maximumDate_).year) : lastYear;
    // Never fewer than one row, even when the maximum's year lies before yearBase.
    return std::max(1, last - yearBase() + 1);
}

DatePicker::Span DatePicker::monthsOffered() const {
    const Day day = localDay(date_);
    Span months{1, 12};
    // The months are narrowed only in a limit's own year: with a minimum of 2024-03-10, a date in
    // 2024 offers 3 to 12, and a date in 2025 offers 1 to 12.
    if (minimumDate_ && day.year == localDay(*minimumDate_).year)
        months.first = localDay(*minimumDate_).month;
    if (maximumDate_ && day.year == localDay(*maximumDate_).year) months.last = localDay(*maximumDate_).month;
    // When the limits cross, count() still gives at least 1.
    months.last = std::max(months.first, months.last);
    return months;
}

DatePicker::Span DatePicker::daysOffered() const {
    const Day day = localDay(date_);
    // With a maximum of 2024-02-20 and a date in February 2024, this starts as 1 to 29 and ends as
    // 1 to 20.
    Span days{1, daysInMonth(day.year, day.month)};
    auto sameMonth = [&](double limit) {
        const Day other = localDay(limit);
        return other.year == day.year && other.month == day.month;
    };
    if (minimumDate_ && sameMonth(*minimumDate_)) days.first = localDay(*minimumDate_).day;
    if (maximumDate_ && sameMonth(*maximumDate_))
        days.last = std::min(days.last, localDay(*maximumDate_).day);
    days.last = std::max(days.first, days.last);
    return days;
}

double DatePicker::clamped(double date) const {
    // The minimum is applied first, so when the minimum lies after the maximum, the maximum wins.
    if (minimumDate_ && date < *minimumDate_) date = *minimumDate_;
    if (maximumDate_ && date > *maximumDate_) date = *maximumDate_;
    return date;
}

void DatePicker::setDate(double secondsSince1970, bool animated) {
    date_ = clamped(secondsSince1970);
    showDate(animated);
}

void DatePicker::setMinimumDate(std::optional<double> date) {
    minimumDate_ = date;
    date_ = clamped(date_);
    // A limit can change yearBase and yearCount, so all three columns reload, not only months and
    // days.
    if (columns_) picker_->reloadAllComponents();
    showDate(false);
}

void DatePicker::setMaximumDate(std::optional<double> date) {
    maximumDate_ = date;
    date_ = clamped(date_);
    if (columns_) picker_->reloadAllComponents();
    showDate(false);
}

void DatePicker::showDate(bool animated) {
    // Before the first layout only date_ is kept; the columns pick it up when they are attached.
    if (!columns_) return;
    const Day day = localDay(date_);
    // The months and days offered follow the year and month shown.
    picker_->reloadComponent(1);
    // The spans are reloaded before selecting, so the row numbers below match the new spans.
    picker_->reloadComponent(2);
    // Row equals value minus first offered: day 15, with days offered from 10, is row 5.
    picker_->selectRow(day.year - yearBase(), 0, animated);
    picker_->selectRow(day.month - monthsOffered().first, 1, animated);
    picker_->selectRow(day.day - daysOffered().first, 2, animated);
}

void DatePicker::columnsChanged() {
    // Holds the picker alive through the call, including while value-changed actions run.
    auto keep = sharedSelf();
    // The rows are read against what the columns offered as they were turned.
    const Span months = monthsOffered(), days = daysOffered();
    Day day{yearBase() + picker_->selectedRowInComponent(0),
            months.first + picker_->selectedRowInComponent(1),
            days.first + picker_->selectedRowInComponent(2)};
    // January 31 turned to February 2023 becomes February 28.
    day.day = std::min(day.day, daysInMonth(day.year, day.month));
    const double chosen = onDay(day);
    // Clamping may move the date off the turned rows. The showDate call below re-selects the rows,
    // and animates only if the date moved or a column's size changed.
    date_ = clamped(chosen);
    // Back to what may be chosen: a shorter month, a month or day out of range.
    showDate(date_ != chosen || monthsOffered().count() != months.count() ||
             daysOffered().count() != days.count());
    // Sent on every turn, even when clamping leaves date_ where it was.
    sendActionsForControlEvents(ControlEventValueChanged);
}

void DatePicker::layoutSubviews() {
    // Only the first layout attaches the columns; later layouts change nothing here.
    if (columns_) return;
    columns_ = std::make_shared<DatePickerColumns>();
    // weak_from_this is empty unless the picker is owned by a shared_ptr, and then every column
    // answers zero rows.
    columns_->owner = weak_from_this();
    picker_->setDataSource(columns_);
    picker_->setDelegate(columns_);
    picker_->reloadAllComponents();
    showDate(false);
}

}  // namespace kit
