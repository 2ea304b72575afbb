/*
 * Lays out one scrolling column per component side by side and keeps each column's selected row in
 * step with where it rests. build makes the columns, each with a PickerColumnRules delegate;
 * placeColumns sizes and places them and the selection band; loadColumn pulls the row count, row
 * height and titles or views from the data source and delegate. A column's rules snap each drag
 * target to a whole row and, once scrolling stops, call columnCameToRest, which either finishes
 * the turn or records the new row and tells the delegate. A tap on a row scrolls that row to the
 * middle.
 */
#include "kit/PickerView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "gfx/Context.h"
#include "gfx/TextLayout.h"
#include "kit/ScrollView.h"
#include "kit/Touch.h"

namespace kit {

namespace {

constexpr double columnGap = 4;
constexpr double pickerSideMargin = 9;
// A finger that moves less than this between down and up taps a row.
constexpr double tapSlop = 10;
const gfx::Color frameGrey = gfx::Color::grey(0.62);
const gfx::Color indicatorTint = gfx::Color::rgb(0.55, 0.62, 0.8, 0.35);

}  // namespace

// This is the height used when a delegate does not give its own.
double PickerViewDelegate::rowHeightForComponent(PickerView&, int) {
    return PickerView::defaultRowHeight;
}

// One column: a vertical scroll view whose rows are drawn as titles (or
// carried as the delegate's views) and whose insets let the first and last
// rows reach the middle.
class PickerColumn : public ScrollView {
  public:
    // The column keeps a raw pointer back to the picker, and detach clears it, so every use of
    // picker_ first checks for null.
    PickerColumn(PickerView& picker, int component) : picker_(&picker), component_(component) {
        setShowsVerticalScrollIndicator(false);
        setShowsHorizontalScrollIndicator(false);
        setAlwaysBounceVertical(true);
        setScrollsToTop(false);
        setBackgroundColor(gfx::Color::white());
    }

    int rows = 0;
    double rowHeight = PickerView::defaultRowHeight;
    std::vector<std::optional<std::string>> titles;
    std::map<int, std::shared_ptr<View>> rowViews;
    std::shared_ptr<View> spareView;  // given back as the reusing view of the next row asked
    bool usesViews = false;

    void detach() { picker_ = nullptr; }

    // Row r sits in the middle when the offset is r*rowHeight minus the top inset; with rows 32
    // high and an inset of 80, row 0 is at -80 and row 3 at 16.
    double offsetForRow(int row) const { return row * rowHeight - contentInset().top; }
    int rowAtOffset(double y) const {
        if (rows == 0 || rowHeight <= 0) return -1;
        // This undoes offsetForRow, rounding to the nearest row and clamping. It gives -1 only
        // with no rows or a row height that is not positive. For example, y = 0 with an inset of
        // 80 and rows 32 high gives 2.5, which lround takes to row 3.
        return std::clamp(int(std::lround((y + contentInset().top) / rowHeight)), 0, rows - 1);
    }
    bool isAligned() const {
        // The column is aligned when its offset matches a row's offset within 1e-6; an empty
        // column always counts as aligned.
        return rows == 0 || std::abs(contentOffset().y - offsetForRow(rowAtOffset(contentOffset().y))) < 1e-6;
    }

    void fit() {
        // Top and bottom insets of half the leftover height let the first and last rows scroll to
        // the middle; a height of 216 with rows 32 high gives a pad of 92.
        const double pad = std::max(0.0, (bounds().size.height - rowHeight) / 2);
        setContentInset({pad, 0, pad, 0});
        setContentSize({bounds().size.width, rows * rowHeight});
    }

    void placeRowViews() {
        if (!usesViews || !picker_) return;
        auto d = picker_->delegate();
        const double top = contentOffset().y, bottom = top + bounds().size.height;
        // The offset can be negative because of the inset, so the first visible row is clamped at
        // 0.
        const int first = std::max(0, int(std::floor(top / rowHeight)));
        const int last = std::min(rows - 1, int(std::floor(bottom / rowHeight)));
        std::vector<std::shared_ptr<View>> spare;
        // The view kept by loadColumn's probe joins the pool of views offered back to the delegate
        // for reuse.
        if (spareView) spare.push_back(std::exchange(spareView, nullptr));
        for (auto it = rowViews.begin(); it != rowViews.end();) {
            // Views of rows that have scrolled out of sight are taken off the column and pooled.
            if (it->first < first || it->first > last) {
                it->second->removeFromSuperview();
                spare.push_back(it->second);
                it = rowViews.erase(it);
            } else {
                ++it;
            }
        }
        for (int row = first; d && row <= last; ++row) {
            if (rowViews.count(row)) continue;
            std::shared_ptr<View> reuse;
            // Pooled views are handed out from the back of the pool, and the reusing view is null
            // once the pool is empty.
            if (!spare.empty()) reuse = spare.back(), spare.pop_back();
            auto view = d->viewForRow(*picker_, row, component_, reuse);
            // A row the delegate gives no view for stays empty and is asked for again at the next
            // placement.
            if (!view) continue;
            view->setFrame({0, row * rowHeight, bounds().size.width, rowHeight});
            // Row views take no touches, so taps reach the column itself.
            view->setUserInteractionEnabled(false);
            addSubview(view);
            rowViews[row] = view;
        }
    }

    void draw(gfx::Context& context) override {
        // In view mode the row views draw themselves, and titles are drawn only otherwise.
        if (usesViews) return;
        const double top = contentOffset().y, bottom = top + bounds().size.height;
        const int first = std::max(0, int(std::floor(top / rowHeight)));
        const int last = std::min(rows - 1, int(std::floor(bottom / rowHeight)));
        const gfx::Font font = gfx::Font::boldSystem(20);
        for (int row = first; row <= last; ++row) {
            const auto& title = titles[size_t(row)];
            if (!title || title->empty()) continue;
            gfx::TextLayout text(*title, font);
            text.setWidth(std::max(1.0, bounds().size.width - 16));
            text.setNumberOfLines(1);
            text.setAlignment(gfx::TextAlignment::center);
            // Each title is centred in its row, with an 8-point inset on each side to match the
            // width less 16.
            const double y = row * rowHeight + (rowHeight - text.size().height) / 2;
            context.drawText(text, {8, y}, gfx::Color::black());
        }
    }

    void touchesBegan(const TouchSet& touches, const Event&) override {
        touch_ = touches.front();
        down_ = touch_->locationInView(nullptr);
        // A touch that halted a scroll stops the column and is not taken as a tap on a row.
        stopped_ = touchStoppedScrolling();
    }
    void touchesEnded(const TouchSet& touches, const Event&) override {
        if (!touch_ || touches.front() != touch_) return;
        touch_ = nullptr;
        const gfx::Point up = touches.front()->locationInView(nullptr);
        // There is no tap if this touch stopped a scroll, if the finger moved more than tapSlop,
        // or if the column is detached.
        if (stopped_ || std::hypot(up.x - down_.x, up.y - down_.y) > tapSlop || !picker_) return;
        // The row is found in the column's coordinates, where row r spans r*rowHeight to
        // (r+1)*rowHeight, as in draw.
        const int row = int(std::floor(touches.front()->locationInView(this).y / rowHeight));
        if (row >= 0 && row < rows) picker_->columnTapped(component_, row);
    }
    void touchesCancelled(const TouchSet&, const Event&) override { touch_ = nullptr; }

  protected:
    void contentOffsetDidChange() override {
        // Every scroll step places the row views again and redraws the visible titles.
        placeRowViews();
        setNeedsDisplay();
    }

  private:
    PickerView* picker_;
    int component_;
    const Touch* touch_ = nullptr;
    gfx::Point down_;
    bool stopped_ = false;
};

// Brings every turn of a column to rest on a whole row.
class PickerColumnRules : public ScrollViewDelegate {
  public:
    PickerColumnRules(std::weak_ptr<View> picker, int component)
        : picker_(std::move(picker)), component_(component) {}

    // The target where the fling will stop is moved to the nearest row's offset, so the fling ends
    // on a whole row.
    void scrollViewWillEndDragging(ScrollView& scroll, gfx::Point, gfx::Point& target) override {
        auto& column = static_cast<PickerColumn&>(scroll);
        if (column.rows > 0) target.y = column.offsetForRow(column.rowAtOffset(target.y));
    }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
        // With no deceleration the drag stops here, so the rest is reported at once.
        if (!decelerate) rest();
    }
    void scrollViewDidEndDecelerating(ScrollView&) override { rest(); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { rest(); }

  private:
    void rest() {
        // Nothing happens once the picker is gone; the cast relies on build passing the picker
        // itself as this pointer.
        if (auto picker = std::static_pointer_cast<PickerView>(picker_.lock()))
            picker->columnCameToRest(component_);
    }
    std::weak_ptr<View> picker_;
    int component_;
};

PickerView::PickerView(const gfx::Rect& frame) : View(frame) {
    setBackgroundColor(gfx::Color::grey(0.85));
    setClipsToBounds(true);
}

// Columns are detached so that a column still held elsewhere never calls into a destroyed picker.
PickerView::~PickerView() {
    for (auto& column : columns_) column->detach();
}

void PickerView::setDataSource(std::weak_ptr<PickerViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    // A new data source or delegate marks the picker unloaded, so the next layout rebuilds every
    // column.
    loaded_ = false;
    setNeedsLayout();
}

void PickerView::setDelegate(std::weak_ptr<PickerViewDelegate> delegate) {
    delegate_ = std::move(delegate);
    loaded_ = false;
    setNeedsLayout();
}

void PickerView::setShowsSelectionIndicator(bool shows) {
    showsSelectionIndicator_ = shows;
    setNeedsLayout();
}

int PickerView::numberOfRowsInComponent(int component) const {
    if (component < 0 || component >= int(columns_.size())) return 0;
    return columns_[size_t(component)]->rows;
}

gfx::Size PickerView::rowSizeForComponent(int component) const {
    if (component < 0 || component >= int(columns_.size())) return {};
    return {widths_[size_t(component)], columns_[size_t(component)]->rowHeight};
}

int PickerView::selectedRowInComponent(int component) const {
    // An out-of-range component gives -1.
    if (component < 0 || component >= int(selected_.size())) return -1;
    return selected_[size_t(component)];
}

std::shared_ptr<View> PickerView::viewForRow(int row, int component) const {
    if (component < 0 || component >= int(columns_.size())) return nullptr;
    auto& views = columns_[size_t(component)]->rowViews;
    auto it = views.find(row);
    return it == views.end() ? nullptr : it->second;
}

void PickerView::selectRow(int row, int component, bool animated) {
    // Selecting before the first layout builds the columns first, so the column exists.
    if (!loaded_) build();
    if (component < 0 || component >= int(columns_.size())) return;
    auto& column = *columns_[size_t(component)];
    if (column.rows == 0) return;
    row = std::clamp(row, 0, column.rows - 1);
    selected_[size_t(component)] = row;
    // selected_ is set before scrolling, so when the column comes to rest columnCameToRest finds
    // this row already chosen and does not call didSelectRow.
    column.setContentOffset({0, column.offsetForRow(row)}, animated);
}

void PickerView::reloadAllComponents() {
    build();
}

void PickerView::reloadComponent(int component) {
    // A picker that is not yet loaded rebuilds everything instead of one column.
    if (!loaded_) {
        build();
        return;
    }
    if (component < 0 || component >= int(columns_.size())) return;
    loadColumn(component);
}

void PickerView::build() {
    // Old columns are detached before they are dropped, so none can reach this picker afterwards.
    for (auto& column : columns_) {
        column->detach();
        column->removeFromSuperview();
    }
    columns_.clear();
    rules_.clear();
    loaded_ = true;
    auto source = dataSource();
    const int count = source ? std::max(0, source->numberOfComponentsInPickerView(*this)) : 0;
    // resize keeps the selections of components that remain, and new components start at row 0.
    selected_.resize(size_t(count), 0);
    for (int c = 0; c < count; ++c) {
        auto column = std::make_shared<PickerColumn>(*this, c);
        // rules_ keeps each rules object alive beside its column; the rules reach the picker only
        // through a weak pointer.
        auto rules = std::make_shared<PickerColumnRules>(weak_from_this(), c);
        column->setDelegate(rules);
        columns_.push_back(column);
        rules_.push_back(rules);
        addSubview(column);
    }
    // Columns are placed before loading, so fit inside loadColumn sees their real height.
    placeColumns();
    for (int c = 0; c < count; ++c) loadColumn(c);
}

void PickerView::placeColumns() {
    const int count = int(columns_.size());
    auto d = delegate();
    const double usable =
        std::max(0.0, bounds().size.width - 2 * pickerSideMargin - columnGap * std::max(0, count - 1));
    widths_.assign(size_t(count), -1);
    double fixed = 0;
    int automatic = 0;
    for (int c = 0; c < count; ++c) {
        // A negative width from the delegate, or having no delegate, makes the column automatic.
        widths_[size_t(c)] = d ? d->widthForComponent(*this, c) : -1;
        if (widths_[size_t(c)] >= 0)
            fixed += widths_[size_t(c)];
        else
            ++automatic;
    }
    // Automatic columns split what the fixed widths leave, never below 0. With bounds 320 wide, 3
    // columns and one fixed at 100, usable is 320 - 18 - 8 = 294, so each automatic column gets
    // 97.
    const double share = automatic > 0 ? std::max(0.0, usable - fixed) / automatic : 0;
    double total = 0;
    for (auto& w : widths_) {
        if (w < 0) w = share;
        total += w;
    }
    // Fixed widths narrower than the picker sit centred.
    double x =
        std::max(pickerSideMargin, (bounds().size.width - total - columnGap * std::max(0, count - 1)) / 2);
    const double height = bounds().size.height;
    for (int c = 0; c < count; ++c) {
        columns_[size_t(c)]->setFrame({x, 0, widths_[size_t(c)], height});
        x += widths_[size_t(c)] + columnGap;
    }
    if (showsSelectionIndicator_) {
        if (!indicator_) {
            indicator_ = std::make_shared<View>();
            indicator_->setBackgroundColor(indicatorTint);
            indicator_->setBorderColor(frameGrey);
            indicator_->setBorderWidth(0.5);
            indicator_->setUserInteractionEnabled(false);
        }
        // The band takes the first column's row height, is centred vertically and is rounded to a
        // whole point.
        const double rowHeight = columns_.empty() ? defaultRowHeight : columns_.front()->rowHeight;
        indicator_->setFrame({0, std::round((height - rowHeight) / 2), bounds().size.width, rowHeight});
        addSubview(indicator_);
    } else if (indicator_) {
        indicator_->removeFromSuperview();
    }
}

void PickerView::loadColumn(int component) {
    auto source = dataSource();
    auto d = delegate();
    auto& column = *columns_[size_t(component)];
    column.rows = source ? std::max(0, source->numberOfRowsInComponent(*this, component)) : 0;
    column.rowHeight = d ? d->rowHeightForComponent(*this, component) : defaultRowHeight;
    // A row height that is not positive falls back to the default.
    if (column.rowHeight <= 0) column.rowHeight = defaultRowHeight;
    column.titles.assign(size_t(column.rows), std::nullopt);
    // Old row views are dropped here, and spareView is replaced just below.
    for (auto& [row, view] : column.rowViews) view->removeFromSuperview();
    column.rowViews.clear();
    column.usesViews = false;
    if (d && column.rows > 0) {
        // A delegate that gives views gives them for every row.
        auto probe = d->viewForRow(*this, 0, component, nullptr);
        // Row 0 decides the mode, and the probe view is kept as spareView so that placeRowViews
        // hands it back for reuse.
        column.usesViews = probe != nullptr;
        column.spareView = probe;
        if (!column.usesViews) {
            for (int r = 0; r < column.rows; ++r)
                column.titles[size_t(r)] = d->titleForRow(*this, r, component);
        }
    }
    column.fit();
    int& chosen = selected_[size_t(component)];
    // An empty column selects -1, and any other column clamps its selection. The offset uses
    // max(0, chosen), so -1 scrolls to row 0.
    chosen = column.rows == 0 ? -1 : std::clamp(chosen, 0, column.rows - 1);
    column.setContentOffset({0, column.offsetForRow(std::max(0, chosen))});
    column.placeRowViews();
    column.setNeedsDisplay();
}

void PickerView::columnCameToRest(int component) {
    if (component < 0 || component >= int(columns_.size())) return;
    // The picker is kept alive for the length of this call, including the call to the delegate.
    auto keep = sharedSelf();
    auto& column = *columns_[size_t(component)];
    if (column.rows == 0) return;
    const int row = column.rowAtOffset(column.contentOffset().y);
    // The animated scroll ends by calling back here, this time aligned, and the selection is
    // updated then.
    if (!column.isAligned()) {
        // Stopped between rows by a touch: finish the turn.
        column.setContentOffset({0, column.offsetForRow(row)}, true);
        return;
    }
    // Resting on the row already selected calls no didSelectRow.
    if (row == selected_[size_t(component)]) return;
    selected_[size_t(component)] = row;
    if (auto d = delegate()) d->didSelectRow(*this, row, component);
}

void PickerView::columnTapped(int component, int row) {
    auto& column = *columns_[size_t(component)];
    // A tap on the row already resting in the middle does nothing; any other row scrolls there,
    // and the selection follows once the column comes to rest.
    if (row == column.rowAtOffset(column.contentOffset().y) && column.isAligned()) return;
    column.setContentOffset({0, column.offsetForRow(row)}, true);
}

void PickerView::layoutSubviews() {
    if (!loaded_) {
        build();
        return;
    }
    // After a resize, the columns are placed again, their insets refitted, and each scrolls
    // without animation to its selected row.
    placeColumns();
    for (auto& column : columns_) {
        column->fit();
    }
    for (int c = 0; c < int(columns_.size()); ++c) {
        auto& column = *columns_[size_t(c)];
        column.setContentOffset({0, column.offsetForRow(std::max(0, selected_[size_t(c)]))});
    }
}

void PickerView::draw(gfx::Context& context) {
    const gfx::Rect b = bounds();
    gfx::StrokeStyle line;
    // The outline is stroked half a point inside the bounds.
    context.strokeRect(b.inset(0.5, 0.5), frameGrey, line);
}

}  // namespace kit
