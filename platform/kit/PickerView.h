#pragma once
// Spinning columns of rows ("components"), one row of each chosen where the
// selection bar crosses the middle. A column comes to rest on a whole row;
// when a person's turn or tap brings a new row to the middle the delegate
// hears didSelectRow. Rows chosen by code tell the delegate nothing.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/View.h"

namespace kit {

class PickerView;
class PickerColumn;
class PickerColumnRules;

class PickerViewDataSource {
  public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponentsInPickerView(PickerView& pickerView) = 0;
    virtual int numberOfRowsInComponent(PickerView& pickerView, int component) = 0;
};

class PickerViewDelegate {
  public:
    virtual ~PickerViewDelegate() = default;
    // Negative: the components share the width equally.
    virtual double widthForComponent(PickerView& pickerView, int component) { return -1; }
    virtual double rowHeightForComponent(PickerView& pickerView, int component);
    virtual std::optional<std::string> titleForRow(PickerView& pickerView, int row, int component) {
        return std::nullopt;
    }
    // A view to show for the row instead of a title; `reusingView` is one that scrolled away.
    virtual std::shared_ptr<View> viewForRow(PickerView& pickerView, int row, int component,
                                             std::shared_ptr<View> reusingView) {
        return nullptr;
    }
    virtual void didSelectRow(PickerView& pickerView, int row, int component) {}
};

class PickerView : public View {
  public:
    static constexpr double defaultHeight = 216;
    static constexpr double defaultRowHeight = 44;

    explicit PickerView(const gfx::Rect& frame = {0, 0, 320, defaultHeight});
    ~PickerView() override;

    std::shared_ptr<PickerViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<PickerViewDataSource> dataSource);
    std::shared_ptr<PickerViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PickerViewDelegate> delegate);

    bool showsSelectionIndicator() const { return showsSelectionIndicator_; }
    void setShowsSelectionIndicator(bool shows);

    int numberOfComponents() const { return int(columns_.size()); }
    int numberOfRowsInComponent(int component) const;
    gfx::Size rowSizeForComponent(int component) const;
    // -1 for a component without rows (or that does not exist).
    int selectedRowInComponent(int component) const;
    void selectRow(int row, int component, bool animated);
    // The view the delegate gave for a showing row.
    std::shared_ptr<View> viewForRow(int row, int component) const;

    // Asks everything again; selections stay, within the new row counts.
    void reloadAllComponents();
    void reloadComponent(int component);

    void layoutSubviews() override;
    void draw(gfx::Context& context) override;

  private:
    friend class PickerColumn;
    friend class PickerColumnRules;
    void build();
    void placeColumns();
    void loadColumn(int component);
    void columnCameToRest(int component);
    void columnTapped(int component, int row);

    std::weak_ptr<PickerViewDataSource> dataSource_;
    std::weak_ptr<PickerViewDelegate> delegate_;
    bool showsSelectionIndicator_ = false;
    bool loaded_ = false;
    std::vector<std::shared_ptr<PickerColumn>> columns_;
    std::vector<std::shared_ptr<PickerColumnRules>> rules_;
    std::vector<double> widths_;
    std::vector<int> selected_;
    std::shared_ptr<View> indicator_;
};

}  // namespace kit
