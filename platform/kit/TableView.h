#pragma once
// A scrolling list of rows in sections, plain or grouped, filled by a data
// source and steered by a delegate. Row heights are asked for every row when
// the data is (re)loaded, before any cell is; cells are asked only for the
// rows that show and are handed back for reuse, by identifier, once they
// scroll away. Plain section headers float at the top while their rows
// scroll under them.
//
// A tap selects a row (will-select may redirect or refuse it); a sideways
// swipe over a row the data source can edit shows a delete button, and
// pressing it commits the deletion through the data source. Updates can be
// batched between beginUpdates() and endUpdates(): deletions and reloads
// name the rows as they were, insertions the rows as they will be. A batch
// that does not add up with the data source's new counts falls back to a
// full reload (and says so in the log) instead of showing wrong rows.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/IndexPath.h"
#include "kit/ScrollView.h"
#include "kit/TableViewCell.h"

namespace kit {

class TableView;
class SwipeGestureRecognizer;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewCellEditingStyle { None, Delete, Insert };

class TableViewDataSource {
  public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView& tableView) { return 1; }
    virtual int numberOfRowsInSection(TableView& tableView, int section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView,
                                                                 const IndexPath& indexPath) = 0;
    virtual std::optional<std::string> titleForHeaderInSection(TableView& tableView, int section) {
        return std::nullopt;
    }
    virtual std::optional<std::string> titleForFooterInSection(TableView& tableView, int section) {
        return std::nullopt;
    }
    // Rows offer swipe-to-delete only where this answers true.
    virtual bool canEditRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) { return false; }
    virtual void commitEditingStyle(TableView& tableView, TableViewCellEditingStyle style,
                                    const IndexPath& indexPath) {}
};

class TableViewDelegate : public ScrollViewDelegate {
  public:
    // The defaults answer the table's rowHeight(); header and footer heights
    // default to automaticDimension (the table's section height when the
    // section has a title or view, otherwise none in plain style and a small
    // gap in grouped style).
    virtual double heightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath);
    virtual double heightForHeaderInSection(TableView& tableView, int section);
    virtual double heightForFooterInSection(TableView& tableView, int section);
    virtual std::shared_ptr<View> viewForHeaderInSection(TableView& tableView, int section) {
        return nullptr;
    }
    virtual std::shared_ptr<View> viewForFooterInSection(TableView& tableView, int section) {
        return nullptr;
    }
    virtual void willDisplayCell(TableView& tableView, TableViewCell& cell, const IndexPath& indexPath) {}
    // Answer another row to select that one instead, or none to select nothing.
    virtual std::optional<IndexPath> willSelectRowAtIndexPath(TableView& tableView,
                                                              const IndexPath& indexPath) {
        return indexPath;
    }
    virtual void didSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {}
    virtual std::optional<IndexPath> willDeselectRowAtIndexPath(TableView& tableView,
                                                                const IndexPath& indexPath) {
        return indexPath;
    }
    virtual void didDeselectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {}
    virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView& tableView,
                                                                    const IndexPath& indexPath) {
        return TableViewCellEditingStyle::Delete;
    }
    virtual std::string titleForDeleteConfirmationButtonForRowAtIndexPath(TableView& tableView,
                                                                          const IndexPath& indexPath) {
        return "删除";
    }
    // Around the delete button of swipe-to-delete: it appears, then it goes
    // (after the commit when it was pressed).
    virtual void willBeginEditingRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {}
    virtual void didEndEditingRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {}
};

class TableView : public ScrollView {
  public:
    static constexpr double automaticDimension = -1;

    explicit TableView(const gfx::Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;

    TableViewStyle style() const { return style_; }

    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    std::shared_ptr<TableViewDelegate> delegate() const { return tableDelegate_.lock(); }
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double height);

    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    const gfx::Color& separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const gfx::Color& color);
    // Separator lines start `left` points in and stop `right` points short of the edge.
    double separatorInset() const { return separatorInset_.left; }
    double separatorInsetRight() const { return separatorInset_.right; }
    void setSeparatorInset(double left, double right = 0);

    // Above the first section and below the last one; their heights count, widths follow the table.
    const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<View> view);

    // Cells.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    // dequeueReusableCellWithIdentifier makes a cell this way when none waits.
    void registerCellFactory(const std::string& identifier,
                             std::function<std::shared_ptr<TableViewCell>()> factory);
    // The showing cell of a row, if it shows.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& indexPath) const;
    std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    // `point` in the table's (content) coordinates.
    std::optional<IndexPath> indexPathForRowAtPoint(gfx::Point point) const;

    // Geometry in content coordinates; empty for rows that do not exist.
    int numberOfSections() const { return int(sections_.size()); }
    int numberOfRowsInSection(int section) const;
    gfx::Rect rectForRowAtIndexPath(const IndexPath& indexPath) const;
    gfx::Rect rectForSection(int section) const;
    gfx::Rect rectForHeaderInSection(int section) const;
    gfx::Rect rectForFooterInSection(int section) const;
    void scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated);

    // Data.
    void reloadData();
    void beginUpdates();
    void endUpdates();
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void insertSections(const std::vector<int>& sections, TableViewRowAnimation animation);
    void deleteSections(const std::vector<int>& sections, TableViewRowAnimation animation);
    void reloadSections(const std::vector<int>& sections, TableViewRowAnimation animation);

    // Selection made by code tells the delegate nothing.
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
    std::optional<IndexPath> indexPathForSelectedRow() const;
    std::vector<IndexPath> indexPathsForSelectedRows() const { return {selected_.begin(), selected_.end()}; }
    void selectRowAtIndexPath(const IndexPath& indexPath, bool animated, TableViewScrollPosition position);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);

    // The row whose delete button shows, if any.
    const std::optional<IndexPath>& rowShowingDeleteConfirmation() const { return deleteRow_; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void layoutSubviews() override;
    void draw(gfx::Context& context) override;

  protected:
    void contentOffsetDidChange() override;
    void dragWillBegin() override;
    void didMoveToSuperview() override;

  private:
    struct Section {
        double top = 0;
        double headerHeight = 0;
        double footerHeight = 0;
        std::vector<double> rowTops;  // rows + 1 entries: row r spans rowTops[r] ..< rowTops[r + 1]
        std::shared_ptr<View> headerView;
        std::shared_ptr<View> footerView;
        int rows() const { return int(rowTops.size()) - 1; }
        double rowsTop() const { return rowTops.front(); }
        double rowsBottom() const { return rowTops.back(); }
        double bottom() const { return rowTops.back() + footerHeight; }
    };
    struct Batch {
        std::set<IndexPath> insertedRows, deletedRows, reloadedRows;
        std::set<int> insertedSections, deletedSections, reloadedSections;
        TableViewRowAnimation animation = TableViewRowAnimation::None;
        bool empty() const;
    };

    void rebuildLayout();
    std::shared_ptr<View> makeTitleView(const std::string& title, bool header) const;
    double resolveHeaderHeight(double asked, bool hasContent) const;
    void tile();
    void placeSectionViews(const gfx::Rect& visible);
    void recycle(const std::shared_ptr<TableViewCell>& cell);
    void configure(TableViewCell& cell, const IndexPath& indexPath) const;
    gfx::Rect rowFrame(const Section& section, int row) const;
    std::vector<IndexPath> indexPathsInRect(const gfx::Rect& rect) const;
    bool isValid(const IndexPath& indexPath) const;
    void applyUpdates();
    void keepOffsetInRange();
    void installSwipe();
    void handleSwipe(gfx::Point location);
    void confirmDelete(const std::weak_ptr<TableViewCell>& cell);
    void endSwipeEditing();
    void userSelect(const IndexPath& indexPath);
    void userDeselect(const IndexPath& indexPath);
    void releasePress();

    TableViewStyle style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> tableDelegate_;
    double rowHeight_ = 44;
    double sectionHeaderHeight_ = 22;
    double sectionFooterHeight_ = 22;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    gfx::Color separatorColor_ = gfx::Color::grey(0.88);
    SeparatorInset separatorInset_;
    std::shared_ptr<View> tableHeaderView_;
    std::shared_ptr<View> tableFooterView_;

    bool loaded_ = false;
    double laidOutWidth_ = -1;
    std::vector<Section> sections_;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> visibleCells_;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reusePool_;
    std::map<std::string, std::function<std::shared_ptr<TableViewCell>()>> factories_;

    int updateDepth_ = 0;
    Batch batch_;

    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;
    std::set<IndexPath> selected_;
    const Touch* pressTouch_ = nullptr;
    std::optional<IndexPath> pressedRow_;
    // The cell the pressing finger came down on, kept (hidden) in the table
    // when a reload put another cell in its row: the finger's touch goes to
    // the view it began on, and through this cell it still reaches the table.
    std::shared_ptr<TableViewCell> pressHolder_;
    std::optional<IndexPath> deleteRow_;
    std::shared_ptr<SwipeGestureRecognizer> swipe_;
};

}  // namespace kit
