/*
 * Builds the type chooser: a dimmed cover over the whole frame, a panel holding one or two tables,
 * and a small arrow picture. One Lists object feeds both tables and keeps their two entry arrays.
 * It tells the tables apart by comparing against the owner's first table, so in single-list mode,
 * which has only a second table, every table counts as the second. refreshViewData fills the
 * arrays, creates the tables and sizes the panel. A tap on a left type with sub-types refills the
 * right list; any other tap reports the type's id to the delegate.
 */
#include "forum/KQPopView.h"

#include <algorithm>

#include "base/Json.h"

#include "gfx/Color.h"
#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/TableViewCell.h"

namespace {

// A type has sub-types when its twoType array is non-empty; a missing key counts as empty.
bool hasSubTypes(const nlohmann::json& type) {
    return !base::json::arrayValue(type, "twoType").empty();
}

// A number or a string converts to an int; a missing or otherwise-typed typeId gives -1.
int typeIdOf(const nlohmann::json& type) {
    const auto& id = base::json::valueOf(type, "typeId");
    if (id.is_number() || id.is_string()) return base::json::toInt(id);
    return -1;
}

}  // namespace

// Data source and delegate of both lists.
class KQPopView::Lists : public kit::TableViewDataSource, public kit::TableViewDelegate {
  public:
    explicit Lists(KQPopView& owner) : owner_(owner) {}

    int numberOfRowsInSection(kit::TableView& table, int) override {
        return static_cast<int>(entries(table).size());
    }

    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& indexPath) override {
        // In single-list mode firstTableView_ is null, so this is false and the table is served as
        // the second list.
        const bool first = &table == owner_.firstTableView_.get();
        // Separate identifiers keep the two tables' reused cells apart.
        const char* identifier = first ? "popverCell" : "popverCell1";
        auto cell = table.dequeueReusableCellWithIdentifier(identifier);
        if (!cell) {
            cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Default, identifier);
            cell->setBackgroundColor(gfx::Color::white());
            cell->textLabel().setTextAlignment(gfx::TextAlignment::center);
            cell->textLabel().setTextColor(*gfx::Color::fromHex("#5F5F5F"));
            cell->setSelectedBackgroundView(
                std::make_shared<kit::ImageView>(gfx::Image::named(kSelectedRowPicture)));
        }
        const auto& list = entries(table);
        // A row past the list leaves the text a reused cell already had.
        if (static_cast<size_t>(indexPath.row) < list.size())
            cell->textLabel().setText(
                base::json::stringValue(list[static_cast<size_t>(indexPath.row)], "typeNmae"));
        return cell;
    }

    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath) override {
        const auto& list = entries(table);
        if (static_cast<size_t>(indexPath.row) >= list.size()) return;
        const auto& entry = list[static_cast<size_t>(indexPath.row)];
        const bool first = &table == owner_.firstTableView_.get();
        // In the left list, a type with sub-types only swaps the right list's entries and reloads
        // it; nothing is reported. Every other type, in either list, reports its id.
        if (first && hasSubTypes(entry)) {
            second = base::json::arrayValue(entry, "twoType");
            if (owner_.secondTableView_) owner_.secondTableView_->reloadData();
            return;
        }
        // Only the right list drops its highlight, so the left list keeps the chosen type marked.
        if (!first) table.deselectRowAtIndexPath(indexPath, true);
        // The delegate is held weakly, so once it is gone the choice goes nowhere.
        if (auto delegate = this->delegate.lock()) delegate->updateFatherView(typeIdOf(entry));
    }

    const nlohmann::json& entries(kit::TableView& table) const {
        return &table == owner_.firstTableView_.get() ? first : second;
    }

    // Both lists start as empty arrays, so a table asked for rows before refreshViewData shows
    // none.
    nlohmann::json first = nlohmann::json::array();
    nlohmann::json second = nlohmann::json::array();
    std::weak_ptr<PopViewDelegate> delegate;

  private:
    // The owner holds this object through lists_, and this reference lets it reach the owner's
    // tables.
    KQPopView& owner_;
};

// lists_ is built with *this during construction, and its constructor only stores the reference.
KQPopView::KQPopView(const gfx::Rect& frame) : kit::View(frame), lists_(std::make_shared<Lists>(*this)) {
    setBackgroundColor(gfx::Color::clear());
    // The grey cover spans the whole frame at 0.3 alpha, under the panel and the arrow.
    auto dim = std::make_shared<kit::View>(gfx::Rect{0, 0, frame.size.width, frame.size.height});
    dim->setBackgroundColor(gfx::Color::grey(0.5));
    dim->setAlpha(0.3);
    addSubview(dim);
    // The panel starts at its full 290-point height; refreshViewData then sets it to fit its rows.
    mainView_ = std::make_shared<kit::View>(gfx::Rect{0, 0, kPanelWidth, kPanelHeight});
    mainView_->setBackgroundColor(gfx::Color::clear());
    addSubview(mainView_);
    iconImageView_ = std::make_shared<kit::ImageView>(gfx::Image::named(kArrowPicture));
    iconImageView_->setFrame({0, 0, 7, 6});
    addSubview(iconImageView_);
}

KQPopView::~KQPopView() = default;

void KQPopView::setDelegate(std::weak_ptr<PopViewDelegate> delegate) {
    lists_->delegate = std::move(delegate);
}

bool KQPopView::isOnlyList(const nlohmann::json& types) {
    // A non-array counts as a single list.
    if (!types.is_array()) return true;
    for (const auto& type : types)
        if (hasSubTypes(type)) return false;
    return true;
}

std::shared_ptr<kit::TableView> KQPopView::makeTable(const gfx::Rect& frame) {
    auto table = std::make_shared<kit::TableView>(frame);
    table->setDataSource(lists_);
    table->setDelegate(lists_);
    table->setBackgroundColor(gfx::Color::white());
    table->setSeparatorInset(0);
    // Lines only under the types there are, no rows of empty cells beneath.
    table->setTableFooterView(std::make_shared<kit::View>());
    mainView_->addSubview(table);
    return table;
}

void KQPopView::refreshViewData(const nlohmann::json& types, bool isOnly) {
    isOnlyView_ = isOnly;
    // Anything but an array becomes an empty list.
    const auto list = types.is_array() ? types : nlohmann::json::array();
    // The panel is as tall as its longest column, so no blank block lies
    // under the types; a column longer than the panel allows scrolls.
    std::size_t rows = list.size();
    // In two-list mode the row count is the longest of the types list and every twoType. Example:
    // 3 types with sub-type lists of 2 and 7 give 7.
    if (!isOnly)
        for (const auto& type : list) rows = std::max(rows, base::json::arrayValue(type, "twoType").size());
    auto fit = [&](const std::shared_ptr<kit::TableView>& table) {
        auto frame = table->frame();
        // The height is rows times rowHeight, capped at 280 (290 minus twice 5). Example:
        // rowHeight 44 and 3 rows give 132; with the table at y 5, the lambda returns 5 + 132 + 5
        // = 142.
        frame.size.height = std::min(kListHeight, table->rowHeight() * static_cast<double>(rows));
        table->setFrame(frame);
        return frame.maxY() + kListInset;
    };
    double height = 0;
    if (isOnly) {
        // In single-list mode only the second table exists, 310 wide, that is, the panel minus
        // both insets.
        lists_->second = list;
        secondTableView_ = makeTable({kListInset, kListInset, kPanelWidth - 2 * kListInset, kListHeight});
        height = fit(secondTableView_);
    } else {
        lists_->first = list;
        // The right list starts with the first type's sub-types, matching the row selected below.
        if (!list.empty() && hasSubTypes(list[0]))
            lists_->second = base::json::arrayValue(list[0], "twoType");
        firstTableView_ = makeTable({kListInset, kListInset, 155, kListHeight});
        // The left table spans x 5 to 160 and the right one 161 to 316, leaving a 1-point gap and
        // 4 points at the panel's right edge.
        secondTableView_ = makeTable({161, kListInset, 155, kListHeight});
        // Both tables are fitted from the same row count, so they end up equally tall, and the
        // panel takes that height.
        height = std::max(fit(firstTableView_), fit(secondTableView_));
        if (!list.empty())
            firstTableView_->selectRowAtIndexPath({0, 0}, false, kit::TableViewScrollPosition::None);
    }
    // Only the panel's height changes; its origin and width stay as built.
    auto panel = mainView_->frame();
    panel.size.height = height;
    mainView_->setFrame(panel);
}
