#pragma once
// Picks a calendar day on three columns (year, month, day, as Chinese
// readers order them). The date is a point in time, seconds since 1970;
// turning the columns keeps its local time of day. Days that a month lacks
// are not offered, nor years, months and days before the minimum date or
// after the maximum one; a turn to a day the columns then no longer offer
// (the 31st into a shorter month, a month past the maximum into its year)
// goes back to the nearest allowed day. A person's turn sends value-changed.

#include <memory>
#include <optional>

#include "kit/Control.h"

namespace kit {

class PickerView;
class DatePickerColumns;

class DatePicker : public Control {
  public:
    static constexpr int firstYear = 1900;
    static constexpr int lastYear = 2100;

    // Starts at the present moment.
    explicit DatePicker(const gfx::Rect& frame = {0, 0, 320, 216});
    ~DatePicker() override;

    double date() const { return date_; }
    void setDate(double secondsSince1970, bool animated = false);
    const std::optional<double>& minimumDate() const { return minimumDate_; }
    void setMinimumDate(std::optional<double> date);
    const std::optional<double>& maximumDate() const { return maximumDate_; }
    void setMaximumDate(std::optional<double> date);

    // The columns, for finding and turning them.
    PickerView& pickerView();

    void layoutSubviews() override;

  private:
    friend class DatePickerColumns;
    struct Day {
        int year = 1970, month = 1, day = 1;
    };
    // The months (or days) a column offers, first to last.
    struct Span {
        int first = 1, last = 1;
        int count() const { return last - first + 1; }
    };
    // Those of the year (and month) shown, within the limits.
    Span monthsOffered() const;
    Span daysOffered() const;
    static Day localDay(double seconds);
    // The same local time of day on another day.
    double onDay(const Day& day) const;
    static int daysInMonth(int year, int month);
    int yearBase() const;
    int yearCount() const;
    double clamped(double date) const;
    void showDate(bool animated);
    void columnsChanged();

    double date_ = 0;
    std::optional<double> minimumDate_;
    std::optional<double> maximumDate_;
    std::shared_ptr<PickerView> picker_;
    std::shared_ptr<DatePickerColumns> columns_;
};

}  // namespace kit
