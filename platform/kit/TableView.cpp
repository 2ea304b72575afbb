/*
 * Lays out and shows a scrolling list of sectioned rows. rebuildLayout asks the data source and
 * delegate for counts, heights and section views and records each section's top and running row
 * tops. tile then makes cells only for rows inside the bounds, returns the rest to per-identifier
 * reuse pools, and places section views, with plain headers floating. reloadData resets cells and
 * selection, and the insert/delete/reload calls collect into a batch that applyUpdates checks
 * against the new counts, remaps to new paths and animates, falling back to a full reload on any
 * mismatch. Touch handlers drive highlight and selection, and a swipe recognizer offers a per-row
 * delete button.
 */
#include "kit/TableView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/Log.h"
#include "gfx/Context.h"
#include "kit/Label.h"
#include "kit/SwipeGestureRecognizer.h"
#include "kit/Touch.h"

namespace kit {

namespace {

// Grouped rows and their rounded box sit this far in from each side.
constexpr double groupedMargin = 10;
// Grouped header and footer height when nothing sets one, and the height of a grouped header that
// has no view.
constexpr double groupedGap = 10;
// Grouped height for a header with a view, or a footer with a view, when the delegate gives no
// height.
constexpr double groupedTitleHeight = 45;
// Length of every fade and move that applyUpdates starts.
constexpr double updateAnimationDuration = 0.3;
const gfx::Color groupedBackground = gfx::Color::rgb(0.93, 0.93, 0.95);
const gfx::Color groupedBorder = gfx::Color::grey(0.75);
const gfx::Color plainHeaderColor = gfx::Color::rgb(0.6, 0.64, 0.69);

// Old places that survive, in order, take the new places nobody inserted.
std::vector<int> mapSurvivors(int oldCount, const std::set<int>& deleted, const std::set<int>& inserted) {
    // Deleted places stay -1. For example, oldCount 4, deleted {1} and inserted {0} give [1, -1,
    // 2, 3]: old 0 skips new place 0 because it was inserted. A negative oldCount gives an empty
    // map.
    std::vector<int> map(size_t(std::max(0, oldCount)), -1);
    int next = 0;
    for (int old = 0; old < oldCount; ++old) {
        if (deleted.count(old)) continue;
        while (inserted.count(next)) ++next;
        map[size_t(old)] = next++;
    }
    return map;
}

}  // namespace

// Default delegate answers: each row gets the table's uniform rowHeight. Header and footer return
// automaticDimension, and rebuildLayout uses any non-negative answer as it stands and otherwise
// falls back to its style rules.
double TableViewDelegate::heightForRowAtIndexPath(TableView& tableView, const IndexPath&) {
    return tableView.rowHeight();
}

double TableViewDelegate::heightForHeaderInSection(TableView&, int) {
    return TableView::automaticDimension;
}

double TableViewDelegate::heightForFooterInSection(TableView&, int) {
    return TableView::automaticDimension;
}

// The animation field is not looked at, so a batch that holds only an animation counts as empty
// and applyUpdates does nothing.
bool TableView::Batch::empty() const {
    return insertedRows.empty() && deletedRows.empty() && reloadedRows.empty() && insertedSections.empty() &&
           deletedSections.empty() && reloadedSections.empty();
}

// Grouped tables start with both section header and footer heights at groupedGap; plain tables
// keep the member defaults.
TableView::TableView(const gfx::Rect& frame, TableViewStyle style) : ScrollView(frame), style_(style) {
    setAlwaysBounceVertical(true);
    setBackgroundColor(style_ == TableViewStyle::Grouped ? groupedBackground : gfx::Color::white());
    if (style_ == TableViewStyle::Grouped) sectionHeaderHeight_ = sectionFooterHeight_ = groupedGap;
}

TableView::~TableView() = default;

// Settings ----------------------------------------------------------------------

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
    // Held weakly. Clearing loaded_ makes the next layoutSubviews call reloadData once a source is
    // present.
    dataSource_ = std::move(dataSource);
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
    // Stored twice: here for table callbacks and in ScrollView for scroll callbacks.
    tableDelegate_ = delegate;
    ScrollView::setDelegate(std::move(delegate));
    // When already loaded, layoutSubviews only rebuilds heights if the width changed; otherwise it
    // just retiles.
    if (loaded_) setNeedsLayout();
}

void TableView::setRowHeight(double height) {
    // Negative heights clamp to 0. Clearing loaded_ forces a full reloadData at the next layout,
    // which also drops the selection.
    rowHeight_ = std::max(0.0, height);
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setSectionHeaderHeight(double height) {
    sectionHeaderHeight_ = std::max(0.0, height);
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setSectionFooterHeight(double height) {
    sectionFooterHeight_ = std::max(0.0, height);
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style) {
    separatorStyle_ = style;
    // Visible cells take the change at once, and configure also resets their selection and frame.
    // Cells made later get it when tiled.
    for (auto& [path, cell] : visibleCells_) configure(*cell, path);
    setNeedsDisplay();
}

void TableView::setSeparatorColor(const gfx::Color& color) {
    separatorColor_ = color;
    for (auto& [path, cell] : visibleCells_) configure(*cell, path);
    setNeedsDisplay();
}

void TableView::setSeparatorInset(double left, double right) {
    // Each side clamps at 0 on its own.
    separatorInset_ = {std::max(0.0, left), std::max(0.0, right)};
    for (auto& [path, cell] : visibleCells_) configure(*cell, path);
    setNeedsDisplay();
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
    // The old view leaves the hierarchy first. When loaded, sections shift by the new view's
    // current frame height, so that height must be set before the call.
    if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = std::move(view);
    if (tableHeaderView_) addSubview(tableHeaderView_);
    if (loaded_) {
        rebuildLayout();
        tile();
    }
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
    if (tableFooterView_) tableFooterView_->removeFromSuperview();
    tableFooterView_ = std::move(view);
    if (tableFooterView_) addSubview(tableFooterView_);
    if (loaded_) {
        rebuildLayout();
        tile();
    }
}

// Cells -------------------------------------------------------------------------

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    // operator[] creates an empty pool for an unknown identifier.
    auto& pool = reusePool_[identifier];
    if (!pool.empty()) {
        auto cell = std::move(pool.back());
        pool.pop_back();
        // Update animations change alpha, so a pooled cell is reset to opaque before the data
        // source gets it.
        cell->setAlpha(1);
        cell->prepareForReuse();
        return cell;
    }
    // With no pooled cell, the registered factory makes a fresh one, without prepareForReuse. With
    // no factory it returns nullptr, which tile logs and skips.
    if (auto factory = factories_.find(identifier); factory != factories_.end()) return factory->second();
    return nullptr;
}

void TableView::registerCellFactory(const std::string& identifier,
                                    std::function<std::shared_ptr<TableViewCell>()> factory) {
    factories_[identifier] = std::move(factory);
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const {
    // Only cells currently on screen are found; a valid row scrolled out of view gives nullptr.
    auto it = visibleCells_.find(indexPath);
    return it == visibleCells_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
    std::vector<std::shared_ptr<TableViewCell>> cells;
    // visibleCells_ is an ordered map, so cells come out in IndexPath order.
    for (auto& [path, cell] : visibleCells_) cells.push_back(cell);
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    std::vector<IndexPath> paths;
    for (auto& [path, cell] : visibleCells_) paths.push_back(path);
    return paths;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
    // Linear scan comparing identity, not contents.
    for (auto& [path, shown] : visibleCells_) {
        if (shown.get() == &cell) return path;
    }
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(gfx::Point point) const {
    // Only the width is checked, so points in the grouped margins still hit a row.
    if (point.x < 0 || point.x >= bounds().size.width) return std::nullopt;
    for (int s = 0; s < int(sections_.size()); ++s) {
        const auto& section = sections_[size_t(s)];
        if (point.y < section.rowsTop() || point.y >= section.rowsBottom()) continue;
        // upper_bound finds the first row top above y, and the row is the one before it. For
        // example, with rowTops {100, 144, 188}, y 150 lands on index 2, giving row 1. A
        // zero-height row shares its top with the next row, so it is never hit.
        auto it = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), point.y);
        const int row = int(it - section.rowTops.begin()) - 1;
        if (row >= 0 && row < section.rows()) return IndexPath{s, row};
    }
    return std::nullopt;
}

bool TableView::isValid(const IndexPath& p) const {
    return p.section >= 0 && p.section < int(sections_.size()) && p.row >= 0 &&
           p.row < sections_[size_t(p.section)].rows();
}

int TableView::numberOfRowsInSection(int section) const {
    if (section < 0 || section >= int(sections_.size())) return 0;
    return sections_[size_t(section)].rows();
}

// Height is the gap to the next row top, so row must be below rows(). For a grouped table 320
// wide, x is 10 and the width is 300.
gfx::Rect TableView::rowFrame(const Section& section, int row) const {
    const double w = bounds().size.width;
    const double x = style_ == TableViewStyle::Grouped ? groupedMargin : 0;
    const double top = section.rowTops[size_t(row)];
    return {x, top, std::max(0.0, w - 2 * x), section.rowTops[size_t(row) + 1] - top};
}

gfx::Rect TableView::rectForRowAtIndexPath(const IndexPath& indexPath) const {
    if (!isValid(indexPath)) return {};
    return rowFrame(sections_[size_t(indexPath.section)], indexPath.row);
}

gfx::Rect TableView::rectForSection(int section) const {
    if (section < 0 || section >= int(sections_.size())) return {};
    const auto& s = sections_[size_t(section)];
    // Spans the header, the rows and the footer across the full width, ignoring grouped margins.
    return {0, s.top, bounds().size.width, s.bottom() - s.top};
}

gfx::Rect TableView::rectForHeaderInSection(int section) const {
    if (section < 0 || section >= int(sections_.size())) return {};
    const auto& s = sections_[size_t(section)];
    // The resting place at the section top, not where a floating plain header is drawn at the
    // moment.
    return {0, s.top, bounds().size.width, s.headerHeight};
}

gfx::Rect TableView::rectForFooterInSection(int section) const {
    if (section < 0 || section >= int(sections_.size())) return {};
    const auto& s = sections_[size_t(section)];
    return {0, s.rowsBottom(), bounds().size.width, s.footerHeight};
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position,
                                       bool animated) {
    // An invalid path gives an empty rect here and is then rejected.
    const gfx::Rect row = rectForRowAtIndexPath(indexPath);
    if (!isValid(indexPath)) return;
    const double height = bounds().size.height;
    const gfx::EdgeInsets inset = contentInset();
    // Height left between the top and bottom insets, used to centre a row.
    const double visible = height - inset.top - inset.bottom;
    double y = contentOffset().y;
    switch (position) {
        case TableViewScrollPosition::Top:
            y = row.minY() - inset.top;
            break;
        // Example: height 480, no insets, and a 44-tall row at 1000 give y = 1000 - (480 - 44) / 2
        // = 782.
        case TableViewScrollPosition::Middle:
            y = row.minY() - inset.top - (visible - row.height()) / 2;
            break;
        case TableViewScrollPosition::Bottom:
            y = row.maxY() - height + inset.bottom;
            break;
        // Scrolls only if the row is partly out of view, lining it up with the nearer edge;
        // otherwise the offset stays.
        case TableViewScrollPosition::None:
            if (row.minY() < y + inset.top)
                y = row.minY() - inset.top;
            else if (row.maxY() > y + height - inset.bottom)
                y = row.maxY() - height + inset.bottom;
            break;
    }
    // The clamp keeps rows near either end of the content from scrolling past the content.
    y = std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset({contentOffset().x, y}, animated);
}

// Loading and tiling --------------------------------------------------------------

double TableView::resolveHeaderHeight(double asked, bool hasContent) const {
    // A non-negative answer wins. Otherwise grouped tables use groupedTitleHeight with a view or
    // groupedGap without, ignoring sectionHeaderHeight_. Plain tables use sectionHeaderHeight_
    // only when a view exists, else 0.
    if (asked >= 0) return asked;
    if (style_ == TableViewStyle::Grouped) return hasContent ? groupedTitleHeight : groupedGap;
    return hasContent ? sectionHeaderHeight_ : 0;
}

std::shared_ptr<View> TableView::makeTitleView(const std::string& title, bool header) const {
    // Framed once so that autoresizing keeps the label's margins at any width.
    const double inset = style_ == TableViewStyle::Plain ? 12 : 20;
    auto view = std::make_shared<View>(gfx::Rect{0, 0, 320, 44});
    auto label = std::make_shared<Label>(gfx::Rect{inset, 0, 320 - 2 * inset, 44});
    label->setText(title);
    label->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    if (style_ == TableViewStyle::Plain) {
        view->setBackgroundColor(plainHeaderColor);
        label->setFont(gfx::Font::boldSystem(17));
        label->setTextColor(gfx::Color::white());
    } else {
        // Grouped footers get a smaller regular font and centred text; headers are bold.
        label->setFont(header ? gfx::Font::boldSystem(17) : gfx::Font::system(15));
        label->setTextColor(gfx::Color::rgb(0.3, 0.34, 0.42));
        if (!header) label->setTextAlignment(gfx::TextAlignment::center);
    }
    view->addSubview(label);
    return view;
}

void TableView::rebuildLayout() {
    // Header and footer views the delegate hands again stay where they are,
    // so a field inside one keeps the keyboard across a reload.
    std::vector<std::shared_ptr<View>> previous;
    for (auto& s : sections_) {
        if (s.headerView) previous.push_back(s.headerView);
        if (s.footerView) previous.push_back(s.footerView);
    }
    // The old views are still listed in previous and are weeded out at the end.
    sections_.clear();
    const double width = bounds().size.width;
    // layoutSubviews compares against this width to decide whether to rebuild.
    laidOutWidth_ = width;
    // y adds up the table header, then each section's header, rows and footer, then the table
    // footer, and ends as the content height.
    double y = 0;
    if (tableHeaderView_) {
        const double h = tableHeaderView_->frame().size.height;
        tableHeaderView_->setFrame({0, 0, width, h});
        y += h;
    }
    auto source = dataSource();
    auto d = delegate();
    // Negative counts from the data source clamp to 0.
    const int sectionCount = source ? std::max(0, source->numberOfSectionsInTableView(*this)) : 0;
    sections_.resize(size_t(sectionCount));
    for (int s = 0; s < sectionCount; ++s) {
        auto& section = sections_[size_t(s)];
        section.top = y;
        const int rows = std::max(0, source->numberOfRowsInSection(*this, s));
        // A delegate view comes first; only without one does a source title become a label view.
        section.headerView = d ? d->viewForHeaderInSection(*this, s) : nullptr;
        if (!section.headerView) {
            if (auto title = source->titleForHeaderInSection(*this, s))
                section.headerView = makeTitleView(*title, true);
        }
        section.footerView = d ? d->viewForFooterInSection(*this, s) : nullptr;
        if (!section.footerView) {
            if (auto title = source->titleForFooterInSection(*this, s))
                section.footerView = makeTitleView(*title, false);
        }
        const double header = d ? d->heightForHeaderInSection(*this, s) : automaticDimension;
        section.headerHeight = resolveHeaderHeight(header, section.headerView != nullptr);
        y += section.headerHeight;
        // rows + 1 entries: rowTops[r] is the top of row r and the last entry is the bottom of the
        // rows. A 22 header at 0 and two 44 rows give {22, 66, 110}.
        section.rowTops.resize(size_t(rows) + 1);
        section.rowTops[0] = y;
        for (int r = 0; r < rows; ++r) {
            // Without a delegate every row takes rowHeight_, and a negative height counts as 0.
            const double h = d ? d->heightForRowAtIndexPath(*this, {s, r}) : rowHeight_;
            y += std::max(0.0, h);
            section.rowTops[size_t(r) + 1] = y;
        }
        const double footer = d ? d->heightForFooterInSection(*this, s) : automaticDimension;
        // Unlike headers, a grouped footer without a view gets 0 rather than groupedGap.
        if (footer >= 0)
            section.footerHeight = footer;
        else if (style_ == TableViewStyle::Grouped)
            section.footerHeight = section.footerView ? groupedTitleHeight : 0;
        else
            section.footerHeight = section.footerView ? sectionFooterHeight_ : 0;
        y += section.footerHeight;
    }
    if (tableFooterView_) {
        const double h = tableFooterView_->frame().size.height;
        tableFooterView_->setFrame({0, y, width, h});
        y += h;
    }
    // Only views missing from the new layout are removed. Kept ones stay in the hierarchy until
    // placeSectionViews moves or hides them.
    for (const auto& view : previous) {
        const bool kept = std::any_of(sections_.begin(), sections_.end(), [&](const Section& section) {
            return section.headerView == view || section.footerView == view;
        });
        if (!kept) view->removeFromSuperview();
    }
    setContentSize({width, y});
    setNeedsDisplay();
}

// Used for new cells and after separator changes. The frame comes from the current layout, and
// selection from selected_.
void TableView::configure(TableViewCell& cell, const IndexPath& indexPath) const {
    cell.setSeparator(separatorStyle_, separatorColor_, separatorInset_);
    cell.setSelected(selected_.count(indexPath) > 0);
    cell.setFrame(rectForRowAtIndexPath(indexPath));
}

std::vector<IndexPath> TableView::indexPathsInRect(const gfx::Rect& rect) const {
    std::vector<IndexPath> paths;
    const double top = rect.minY(), bottom = rect.maxY();
    for (int s = 0; s < int(sections_.size()); ++s) {
        const auto& section = sections_[size_t(s)];
        // Skips sections with no rows or whose row band misses the rect.
        if (section.rowsBottom() <= top || section.rowsTop() >= bottom || section.rows() == 0) continue;
        auto it = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), top);
        // Starts at the row holding the rect's top, or at row 0 when the top lies above the
        // section.
        int row = std::max(0, int(it - section.rowTops.begin()) - 1);
        for (; row < section.rows() && section.rowTops[size_t(row)] < bottom; ++row) {
            // Zero-height rows are left out, so they never get cells. tile binary-searches this
            // list, so it must stay in ascending order.
            if (section.rowTops[size_t(row) + 1] > section.rowTops[size_t(row)]) paths.push_back({s, row});
        }
    }
    return paths;
}

void TableView::recycle(const std::shared_ptr<TableViewCell>& cell) {
    cell->removeFromSuperview();
    // A cell with an empty reuse identifier just leaves the view and is not pooled.
    if (!cell->reuseIdentifier().empty()) reusePool_[cell->reuseIdentifier()].push_back(cell);
}

void TableView::tile() {
    if (!loaded_) return;
    // Keeps the table alive while data source and delegate callbacks run.
    auto keep = sharedSelf();
    const gfx::Rect visible = bounds();
    const std::vector<IndexPath> wanted = indexPathsInRect(visible);
    for (auto it = visibleCells_.begin(); it != visibleCells_.end();) {
        if (std::binary_search(wanted.begin(), wanted.end(), it->first)) {
            ++it;
            continue;
        }
        // The press is released before erasing so the highlight is still cleared through the
        // mapped cell.
        if (pressedRow_ == it->first) releasePress();
        recycle(it->second);
        it = visibleCells_.erase(it);
    }
    auto source = dataSource();
    for (const auto& path : wanted) {
        if (auto shown = visibleCells_.find(path); shown != visibleCells_.end()) {
            // Cells already shown only take their new frame, which is how layout changes move
            // them.
            shown->second->setFrame(rectForRowAtIndexPath(path));
            continue;
        }
        // Without a data source, no new cells can be made.
        if (!source) break;
        auto cell = source->cellForRowAtIndexPath(*this, path);
        if (!cell) {
            base::log("table: the data source gave no cell for row {} of section {}", path.row, path.section);
            continue;
        }
        configure(*cell, path);
        // Index 0 puts cells beneath header and footer views, so floating headers cover the rows.
        insertSubview(cell, 0);
        visibleCells_[path] = cell;
        // The cell lays itself out before the delegate's willDisplayCell sees it.
        cell->layoutIfNeeded();
        if (auto d = delegate()) d->willDisplayCell(*this, *cell, path);
    }
    placeSectionViews(visible);
}

void TableView::placeSectionViews(const gfx::Rect& visible) {
    const double width = bounds().size.width;
    // Visible top plus the top inset: the line plain headers stick to.
    const double stickTo = visible.minY() + contentInset().top;
    for (auto& section : sections_) {
        if (section.headerView) {
            double y = section.top;
            // Plain headers float while their rows scroll under them.
            if (style_ == TableViewStyle::Plain && stickTo > y)
                y = std::min(stickTo, section.rowsBottom() - section.headerHeight);
            // A header never rises above its own section's top.
            y = std::max(y, section.top);
            const gfx::Rect frame{0, y, width, section.headerHeight};
            // Zero-height or off-screen views are taken out of the hierarchy rather than kept
            // hidden.
            const bool shows =
                section.headerHeight > 0 && frame.maxY() > visible.minY() && frame.minY() < visible.maxY();
            if (shows) {
                section.headerView->setFrame(frame);
                if (section.headerView->superview() != this)
                    addSubview(section.headerView);
                else
                    bringSubviewToFront(section.headerView.get());
            } else if (section.headerView->superview() == this) {
                section.headerView->removeFromSuperview();
            }
        }
        if (section.footerView) {
            const gfx::Rect frame{0, section.rowsBottom(), width, section.footerHeight};
            const bool shows =
                section.footerHeight > 0 && frame.maxY() > visible.minY() && frame.minY() < visible.maxY();
            if (shows) {
                section.footerView->setFrame(frame);
                if (section.footerView->superview() != this) addSubview(section.footerView);
            } else if (section.footerView->superview() == this) {
                section.footerView->removeFromSuperview();
            }
        }
    }
}

void TableView::keepOffsetInRange() {
    // Leaves the offset alone while the user touches or flings, so a drag is not yanked. Only
    // content that shrank below the offset is corrected.
    if (isTracking() || isDragging() || isDecelerating()) return;
    const gfx::Point o = contentOffset();
    const double maxY = maximumContentOffset().y;
    if (o.y > maxY) setContentOffset({o.x, maxY});
}

void TableView::reloadData() {
    auto keep = sharedSelf();
    // Closes any delete button first, so the delegate hears didEnd for the old path.
    endSwipeEditing();
    // The cell the pressing finger came down on: held since an earlier
    // reload, else its row's own.
    auto touchedCell = std::exchange(pressHolder_, nullptr);
    const std::optional<IndexPath> pressed = pressedRow_;
    const Touch* const pressTouch = pressTouch_;
    // pressHolder_ was already taken above, so releasePress does not pool that cell here.
    releasePress();
    for (auto& [path, cell] : visibleCells_) {
        // The pressed row's old cell stays out of the pool and in the view, so tile cannot hand it
        // to another row.
        if (pressed && path == *pressed && !touchedCell)
            touchedCell = cell;
        else
            recycle(cell);
    }
    visibleCells_.clear();
    // Selection and any pending batch do not survive a full reload.
    selected_.clear();
    batch_ = {};
    loaded_ = true;
    rebuildLayout();
    // Run before tile so the rows fetched match the clamped offset.
    keepOffsetInRange();
    tile();
    // An answer that reloads the rows while a finger rests on one (a count
    // or list arriving mid-tap) does not take the tap away: the row still
    // under the finger stays pressed and takes the release.
    const bool stillUnder =
        pressed && pressTouch && indexPathForRowAtPoint(pressTouch->locationInView(this)) == pressed;
    if (stillUnder) {
        pressTouch_ = pressTouch;
        pressedRow_ = pressed;
        if (auto cell = cellForRowAtIndexPath(*pressed)) cell->setHighlighted(true);
    }
    // If the data source handed the held cell back for a visible row, it is in use and is left
    // alone.
    if (!touchedCell || std::any_of(visibleCells_.begin(), visibleCells_.end(),
                                    [&](const auto& shown) { return shown.second == touchedCell; }))
        return;
    if (stillUnder) {
        // Hidden while held; a later releasePress shows it again and pools it. Otherwise it goes
        // straight back to the pool.
        touchedCell->setHidden(true);
        pressHolder_ = touchedCell;
    } else {
        touchedCell->setHidden(false);
        recycle(touchedCell);
    }
}

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // The first layout with a source does the full load; without one, nothing is shown.
    if (!loaded_) {
        if (dataSource()) reloadData();
        return;
    }
    // A full rebuild is needed only on a width change; otherwise retiling is enough.
    if (bounds().size.width != laidOutWidth_) rebuildLayout();
    tile();
}

void TableView::contentOffsetDidChange() {
    // Every scroll retiles, which also moves floating headers.
    tile();
}

void TableView::draw(gfx::Context& context) {
    const gfx::Rect b = bounds();
    if (style_ == TableViewStyle::Grouped) {
        gfx::StrokeStyle line;
        for (auto& section : sections_) {
            // Grouped tables draw a white rounded box with a border behind each on-screen
            // section's rows, and no filler lines.
            if (section.rows() == 0 || section.rowsBottom() < b.minY() || section.rowsTop() > b.maxY())
                continue;
            const gfx::Rect box{groupedMargin, section.rowsTop(), b.size.width - 2 * groupedMargin,
                                section.rowsBottom() - section.rowsTop()};
            context.fillRoundedRect(box, 8, gfx::Color::white());
            context.strokeRoundedRect(box, 8, groupedBorder, line);
        }
        return;
    }
    // A plain list ruled on below its last row, as far as the eye sees.
    if (separatorStyle_ == TableViewCellSeparatorStyle::None || tableFooterView_ || rowHeight_ <= 0) return;
    double y = sections_.empty() ? (tableHeaderView_ ? tableHeaderView_->frame().maxY() : 0)
                                 : sections_.back().bottom();
    // Example: content ending at 440 with rowHeight 44 gives lines ending at 484, 528 and so on,
    // each one separatorHeight tall. Lines above the visible top are skipped, and the loop stops
    // once a line's top passes the bottom.
    for (y += rowHeight_; y - TableViewCell::separatorHeight < b.maxY(); y += rowHeight_) {
        if (y < b.minY()) continue;
        context.fillRect({separatorInset_.left, y - TableViewCell::separatorHeight,
                          separatorInset_.lineWidth(b.size.width), TableViewCell::separatorHeight},
                         separatorColor_);
    }
}

// Updates -------------------------------------------------------------------------

void TableView::beginUpdates() {
    // Nesting counter: only the outermost endUpdates applies the batch.
    ++updateDepth_;
}

void TableView::endUpdates() {
    // An unmatched endUpdates is ignored.
    if (updateDepth_ == 0) return;
    if (--updateDepth_ == 0) applyUpdates();
}

void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
    // Outside begin/end the change applies at once. Inside, paths gather in sets where duplicates
    // merge, and the last animation given applies to the whole batch.
    batch_.insertedRows.insert(paths.begin(), paths.end());
    batch_.animation = animation;
    if (updateDepth_ == 0) applyUpdates();
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
    batch_.deletedRows.insert(paths.begin(), paths.end());
    batch_.animation = animation;
    if (updateDepth_ == 0) applyUpdates();
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
    batch_.reloadedRows.insert(paths.begin(), paths.end());
    batch_.animation = animation;
    if (updateDepth_ == 0) applyUpdates();
}

void TableView::insertSections(const std::vector<int>& sections, TableViewRowAnimation animation) {
    batch_.insertedSections.insert(sections.begin(), sections.end());
    batch_.animation = animation;
    if (updateDepth_ == 0) applyUpdates();
}

void TableView::deleteSections(const std::vector<int>& sections, TableViewRowAnimation animation) {
    batch_.deletedSections.insert(sections.begin(), sections.end());
    batch_.animation = animation;
    if (updateDepth_ == 0) applyUpdates();
}

void TableView::reloadSections(const std::vector<int>& sections, TableViewRowAnimation animation) {
    batch_.reloadedSections.insert(sections.begin(), sections.end());
    batch_.animation = animation;
    if (updateDepth_ == 0) applyUpdates();
}

void TableView::applyUpdates() {
    // Taken out first, so calls made during applying start a fresh batch.
    Batch b = std::exchange(batch_, {});
    if (b.empty()) return;
    auto source = dataSource();
    // Before the first load a full reload covers everything; without a source the batch is
    // dropped.
    if (!loaded_ || !source) {
        if (source) reloadData();
        return;
    }
    auto keep = sharedSelf();
    // Every failed check logs and reloads everything, so a bad batch never leaves the layout
    // half-updated.
    auto fallBack = [&](const char* why) {
        base::log("table: {}; reloading everything", why);
        reloadData();
    };

    // Sections: the old ones that stay, and where they go.
    const int oldSections = int(sections_.size());
    const int newSections = std::max(0, source->numberOfSectionsInTableView(*this));
    // Deleted and reloaded sections use old indices; inserted ones use new indices.
    for (int s : b.deletedSections) {
        if (s < 0 || s >= oldSections) return fallBack("a deleted section does not exist");
    }
    for (int s : b.reloadedSections) {
        if (s < 0 || s >= oldSections) return fallBack("a reloaded section does not exist");
    }
    for (int s : b.insertedSections) {
        if (s < 0 || s >= newSections) return fallBack("an inserted section is out of range");
    }
    // Example: 3 old sections, deleting {1} and inserting {0, 3}, must leave 4; the map becomes
    // [1, -1, 2].
    if (oldSections - int(b.deletedSections.size()) + int(b.insertedSections.size()) != newSections)
        return fallBack("the section count does not match the update");
    const std::vector<int> sectionMap = mapSurvivors(oldSections, b.deletedSections, b.insertedSections);

    // Rows of each surviving section.
    std::vector<std::vector<int>> rowMaps(static_cast<size_t>(oldSections));
    for (int s = 0; s < oldSections; ++s) {
        const int to = sectionMap[size_t(s)];
        if (to < 0) continue;
        const int oldRows = sections_[size_t(s)].rows();
        const int newRows = std::max(0, source->numberOfRowsInSection(*this, to));
        // Reloaded sections keep an empty row map, so none of their cells or selections carry
        // over.
        if (b.reloadedSections.count(s)) continue;  // every row is asked again
        std::set<int> deleted, inserted;
        for (auto& p : b.deletedRows) {
            if (p.section != s) continue;
            if (p.row < 0 || p.row >= oldRows) return fallBack("a deleted row does not exist");
            deleted.insert(p.row);
        }
        for (auto& p : b.reloadedRows) {
            // Reloaded rows are only range-checked. They keep their mapping for selection, but
            // their cells are replaced below.
            if (p.section == s && (p.row < 0 || p.row >= oldRows))
                return fallBack("a reloaded row does not exist");
        }
        for (auto& p : b.insertedRows) {
            // Rows inserted into a section that is itself new are not counted, since that whole
            // section is fresh.
            if (p.section != to || b.insertedSections.count(to)) continue;
            if (p.row < 0 || p.row >= newRows) return fallBack("an inserted row is out of range");
            inserted.insert(p.row);
        }
        // Example: 5 old rows, deleting {4} and inserting {0, 1}, must leave 6.
        if (oldRows - int(deleted.size()) + int(inserted.size()) != newRows)
            return fallBack("a section's row count does not match the update");
        rowMaps[size_t(s)] = mapSurvivors(oldRows, deleted, inserted);
    }
    auto mapPath = [&](const IndexPath& p) -> std::optional<IndexPath> {
        if (p.section < 0 || p.section >= oldSections) return std::nullopt;
        const int to = sectionMap[size_t(p.section)];
        const auto& rows = rowMaps[size_t(p.section)];
        // nullopt for deleted or reloaded sections, deleted rows and out-of-range paths.
        if (to < 0 || p.row < 0 || p.row >= int(rows.size()) || rows[size_t(p.row)] < 0) return std::nullopt;
        return IndexPath{to, rows[size_t(p.row)]};
    };

    // Both a non-None animation and global animations being on are needed.
    const bool animate = b.animation != TableViewRowAnimation::None && View::areAnimationsEnabled();
    std::map<IndexPath, std::shared_ptr<TableViewCell>> kept;
    std::map<TableViewCell*, gfx::Rect> oldFrames;
    for (auto& [path, cell] : visibleCells_) {
        const auto to = mapPath(path);
        // Surviving cells move to their new path and their old frame is noted, so they can slide
        // from it.
        if (to && !b.reloadedRows.count(path)) {
            kept[*to] = cell;
            oldFrames[cell.get()] = cell->frame();
        } else if (animate && !b.reloadedRows.count(path)) {
            // Fades where it stood, then goes for good.
            std::weak_ptr<TableViewCell> weak = cell;
            auto* raw = cell.get();
            View::animate(
                updateAnimationDuration, [raw] { raw->setAlpha(0); },
                [weak](bool) {
                    if (auto c = weak.lock()) c->removeFromSuperview();
                });
        } else {
            // Reloaded-row cells, and vanished cells when not animating, go straight back to the
            // pool.
            recycle(cell);
        }
    }
    std::set<IndexPath> selected;
    for (auto& p : selected_) {
        // Selections on removed rows are dropped with no deselect callbacks.
        if (auto to = mapPath(p)) selected.insert(*to);
    }
    if (deleteRow_ && !mapPath(*deleteRow_))
        deleteRow_.reset();
    else if (deleteRow_)
        deleteRow_ = mapPath(*deleteRow_);
    // Runs while visibleCells_ still has the old paths, so the highlight clears on the right cell.
    if (pressedRow_) releasePress();
    visibleCells_ = std::move(kept);
    selected_ = std::move(selected);

    rebuildLayout();
    keepOffsetInRange();
    std::set<TableViewCell*> before;
    // Cells present before tiling; any cell not in this set afterwards is new and fades in.
    for (auto& [path, cell] : visibleCells_) before.insert(cell.get());
    tile();
    if (!animate) return;
    for (auto& [path, cell] : visibleCells_) {
        auto* raw = cell.get();
        if (!before.count(raw)) {
            raw->setAlpha(0);
            View::animate(updateAnimationDuration, [raw] { raw->setAlpha(1); });
            continue;
        }
        const gfx::Rect target = raw->frame();
        // tile already gave kept cells their new frame; each is put back at its old frame and
        // animated to the new one.
        const gfx::Rect from = oldFrames[raw];
        if (from == target) continue;
        raw->setFrame(from);
        View::animate(updateAnimationDuration, [raw, target] { raw->setFrame(target); });
    }
}

// Selection -----------------------------------------------------------------------

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    if (selected_.empty()) return std::nullopt;
    // The lowest selected path in set order.
    return *selected_.begin();
}

void TableView::selectRowAtIndexPath(const IndexPath& indexPath, bool animated,
                                     TableViewScrollPosition position) {
    // Programmatic selection makes no delegate calls and does nothing for invalid paths or when
    // selection is off.
    if (!isValid(indexPath) || !allowsSelection_) return;
    if (!allowsMultipleSelection_) {
        // Iterates a copy because deselecting erases from selected_.
        for (auto& p : std::set<IndexPath>(selected_)) {
            if (p != indexPath) deselectRowAtIndexPath(p, animated);
        }
    }
    selected_.insert(indexPath);
    if (auto cell = cellForRowAtIndexPath(indexPath)) cell->setSelected(true, animated);
    if (position != TableViewScrollPosition::None) scrollToRowAtIndexPath(indexPath, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated) {
    if (!selected_.erase(indexPath)) return;
    if (auto cell = cellForRowAtIndexPath(indexPath)) cell->setSelected(false, animated);
}

void TableView::userSelect(const IndexPath& indexPath) {
    auto keep = sharedSelf();
    auto d = delegate();
    // willSelect can redirect the tap to another row or veto it with nullopt.
    const std::optional<IndexPath> target = d ? d->willSelectRowAtIndexPath(*this, indexPath) : indexPath;
    if (!target || !isValid(*target)) return;
    // With multiple selection, tapping a selected row toggles it off through the delegate.
    if (allowsMultipleSelection_ && selected_.count(*target)) {
        userDeselect(*target);
        return;
    }
    if (!allowsMultipleSelection_) {
        for (auto& p : std::set<IndexPath>(selected_)) {
            // Single selection deselects the others through the delegate; a row already selected
            // stays selected and gets didSelect again.
            if (p != *target) userDeselect(p);
        }
    }
    selected_.insert(*target);
    if (auto cell = cellForRowAtIndexPath(*target)) cell->setSelected(true);
    if (d) d->didSelectRowAtIndexPath(*this, *target);
}

void TableView::userDeselect(const IndexPath& indexPath) {
    auto d = delegate();
    // willDeselect may redirect or veto; a target that is not selected does nothing.
    const std::optional<IndexPath> target = d ? d->willDeselectRowAtIndexPath(*this, indexPath) : indexPath;
    if (!target || !selected_.erase(*target)) return;
    if (auto cell = cellForRowAtIndexPath(*target)) cell->setSelected(false);
    if (d) d->didDeselectRowAtIndexPath(*this, *target);
}

void TableView::releasePress() {
    if (pressedRow_) {
        if (auto cell = cellForRowAtIndexPath(*pressedRow_)) cell->setHighlighted(false);
    }
    pressedRow_.reset();
    pressTouch_ = nullptr;
    // Also shows and pools a cell that reloadData held under a resting finger.
    if (auto holder = std::exchange(pressHolder_, nullptr)) {
        holder->setHidden(false);
        recycle(holder);
    }
}

void TableView::touchesBegan(const TouchSet& touches, const Event&) {
    // Only a single touch starts a press, and only when none is in progress.
    if (pressTouch_ || touches.size() != 1) return;
    // A touch that stops a fling, or that closes a delete button, selects nothing.
    if (touchStoppedScrolling()) return;
    if (deleteRow_) {
        endSwipeEditing();
        return;
    }
    if (!allowsSelection_) return;
    Touch* touch = touches.front();
    const auto path = indexPathForRowAtPoint(touch->locationInView(this));
    if (!path) return;
    pressTouch_ = touch;
    pressedRow_ = path;
    if (auto cell = cellForRowAtIndexPath(*path)) cell->setHighlighted(true);
}

// Moving off the row cancels the press; moving back does not highlight it again.
void TableView::touchesMoved(const TouchSet& touches, const Event&) {
    for (auto* touch : touches) {
        if (touch != pressTouch_ || !pressedRow_) continue;
        if (indexPathForRowAtPoint(touch->locationInView(this)) != pressedRow_) releasePress();
    }
}

void TableView::touchesEnded(const TouchSet& touches, const Event&) {
    for (auto* touch : touches) {
        if (touch != pressTouch_ || !pressedRow_) continue;
        const IndexPath path = *pressedRow_;
        const bool inside = indexPathForRowAtPoint(touch->locationInView(this)) == path;
        // The highlight is off before userSelect, and selection happens only if the finger ends
        // over the same row.
        releasePress();
        if (inside) userSelect(path);
    }
}

void TableView::touchesCancelled(const TouchSet&, const Event&) {
    releasePress();
}

// Swipe to delete -----------------------------------------------------------------

void TableView::didMoveToSuperview() {
    ScrollView::didMoveToSuperview();
    // installSwipe is guarded by swipe_, so moving between superviews adds a single recognizer.
    installSwipe();
}

void TableView::installSwipe() {
    if (swipe_) return;
    swipe_ = std::make_shared<SwipeGestureRecognizer>();
    swipe_->setDirection(SwipeLeft | SwipeRight);
    // Captured weakly so the recognizer's action does not keep the table alive.
    std::weak_ptr<View> weakSelf = weak_from_this();
    swipe_->addAction([weakSelf](GestureRecognizer& g) {
        auto self = std::static_pointer_cast<TableView>(weakSelf.lock());
        // Only a finished swipe acts.
        if (self && g.state() == GestureState::Ended) self->handleSwipe(g.locationInView(self.get()));
    });
    addGestureRecognizer(swipe_);
}

void TableView::handleSwipe(gfx::Point location) {
    auto keep = sharedSelf();
    // A swipe cancels any pending tap.
    releasePress();
    const auto path = indexPathForRowAtPoint(location);
    auto source = dataSource();
    // A swipe while a delete button is shown closes it; swiping that same row again only closes
    // it.
    if (deleteRow_) {
        const bool same = deleteRow_ == path;
        endSwipeEditing();
        if (same) return;
    }
    // Needs a row, a source that allows editing it, and, when there is a delegate, the Delete
    // editing style.
    if (!path || !source || !source->canEditRowAtIndexPath(*this, *path)) return;
    auto d = delegate();
    if (d && d->editingStyleForRowAtIndexPath(*this, *path) != TableViewCellEditingStyle::Delete) return;
    if (d) d->willBeginEditingRowAtIndexPath(*this, *path);
    deleteRow_ = path;
    // Without a delegate a built-in default title is used.
    const std::string title = d ? d->titleForDeleteConfirmationButtonForRowAtIndexPath(*this, *path) : "删除";
    auto cell = cellForRowAtIndexPath(*path);
    if (!cell) return;
    std::weak_ptr<View> weakSelf = weak_from_this();
    std::weak_ptr<TableViewCell> weakCell = cell;
    // Captures are weak, so a button that outlives the table or the cell does nothing.
    cell->showDeleteConfirmation(title, [weakSelf, weakCell] {
        if (auto self = std::static_pointer_cast<TableView>(weakSelf.lock())) self->confirmDelete(weakCell);
    });
}

void TableView::confirmDelete(const std::weak_ptr<TableViewCell>& weakCell) {
    auto keep = sharedSelf();
    auto cell = weakCell.lock();
    if (!cell || !deleteRow_) return;
    // The path is looked up again from the cell, since updates may have moved it; otherwise the
    // stored row is used.
    const IndexPath path = indexPathForCell(*cell).value_or(*deleteRow_);
    // Cleared before commitEditingStyle, so any deleteRows the data source calls in answer finds
    // no delete row to remap.
    deleteRow_.reset();
    cell->hideDeleteConfirmation();
    if (auto source = dataSource())
        source->commitEditingStyle(*this, TableViewCellEditingStyle::Delete, path);
    if (auto d = delegate()) d->didEndEditingRowAtIndexPath(*this, path);
}

void TableView::endSwipeEditing() {
    if (!deleteRow_) return;
    auto keep = sharedSelf();
    // exchange clears the state first, so a call made from the delegate returns at once.
    const IndexPath path = *std::exchange(deleteRow_, std::nullopt);
    if (auto cell = cellForRowAtIndexPath(path)) cell->hideDeleteConfirmation();
    if (auto d = delegate()) d->didEndEditingRowAtIndexPath(*this, path);
}

void TableView::dragWillBegin() {
    // Dragging cancels the pending tap and closes any delete button.
    releasePress();
    endSwipeEditing();
}

}  // namespace kit
