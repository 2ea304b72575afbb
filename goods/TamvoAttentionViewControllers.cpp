/*
 * Lists the signed-in user's favourite goods on two screens that share inherited data and actions
 * (dataArray, openGoods, removeFavourite, mainTable). On the phone each favourite is one row. A
 * swipe delete sends that favourite's goodsId to removeFavourite, and favouriteRemoved then
 * deletes just that row with animation. On the tablet each row pairs two favourites: the entries
 * at row*2 and row*2+1 become tiles. Each tile has a delete button that shows only while the bar's
 * edit button has edit mode on, and a tile tap goes through productSelectedWith to openGoods. When
 * a favourite is removed on the tablet, the whole table reloads, because the goods after it pair
 * up afresh.
 */
#include "goods/TamvoAttentionViewControllers.h"

#include "base/Log.h"
#include "gfx/Image.h"
#include "goods/GoodsNavigation.h"
#include "goods/GoodsVariantModel.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "ui/TamvoCustomOrderButton.h"
#include "ui/TamvoProductFliterCell_iPad.h"
#include "ui/TamvoProductFliterCell_iPhone.h"
#include "ui/TamvoSlideAsideRow.h"

// ---- Phone ---------------------------------------------------------------

namespace {

// The phone favourites' row: while its 删除 shows, the row's content slides
// left to end beside the button, so the button never lies over its text.
class FavouriteRow_iPhone : public TamvoProductFliterCell_iPhone {
  public:
    using TamvoProductFliterCell_iPhone::TamvoProductFliterCell_iPhone;

  protected:
    // The base lays the row out first, so the slide starts from its finished frames and the base
    // layout cannot undo it.
    void layoutSubviews() override {
        TamvoProductFliterCell_iPhone::layoutSubviews();
        // The goods facts keep fixed frames: the row clears its text of 删除 by sliding the whole way.
        slideRowAsideForDelete(*this, false);
    }
};

}  // namespace

std::shared_ptr<kit::View> TamvoMyAttentionViewController::makeTopBar() {
    return makeGoodsPhoneBar(*this, kTitle);
}

gfx::Color TamvoMyAttentionViewController::backgroundColor() const {
    return gfx::Color::patternImage(gfx::Image::named("VYRK_iPhone4_4S_Greytexture_bg.png"));
}

gfx::Rect TamvoMyAttentionViewController::tableFrame(double top) const {
    const auto screen = kit::Screen::main().bounds();
    // The table is 320 wide and runs from top to the bottom of the screen; for example, a top of
    // 64 on a 480-high screen gives a height of 416.
    return {0, top, 320, screen.size.height - top};
}

int TamvoMyAttentionViewController::numberOfRowsInSection(kit::TableView&, int) {
    return int(dataArray().size());
}

double TamvoMyAttentionViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return TamvoProductFliterCell_iPhone::kRowHeight;
}

std::shared_ptr<kit::TableViewCell> TamvoMyAttentionViewController::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    // A reused cell that is not this cell type casts to null and is replaced by a new
    // FavouriteRow_iPhone, so every new row gets the delete slide.
    auto cell = std::dynamic_pointer_cast<TamvoProductFliterCell_iPhone>(
        tableView.dequeueReusableCellWithIdentifier(kReuseIdentifier));
    if (!cell) cell = std::make_shared<FavouriteRow_iPhone>(kReuseIdentifier);
    // at() throws rather than reading past the data if the row lies beyond dataArray.
    cell->fill(factsOf(dataArray().at(std::size_t(indexPath.row))));
    return cell;
}

void TamvoMyAttentionViewController::didSelectRowAtIndexPath(kit::TableView& tableView,
                                                             const kit::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    openGoods(std::size_t(indexPath.row));
}

void TamvoMyAttentionViewController::commitEditingStyle(kit::TableView&, kit::TableViewCellEditingStyle style,
                                                        const kit::IndexPath& indexPath) {
    // Editing styles other than Delete are ignored. So is a row that is no longer inside
    // dataArray, so a stale index never reads past the end.
    if (style != kit::TableViewCellEditingStyle::Delete || std::size_t(indexPath.row) >= dataArray().size())
        return;
    // The removal is keyed by the goodsId text, not the row. The row itself goes only once
    // favouriteRemoved reports the index.
    removeFavourite(goodsJsonText(dataArray()[std::size_t(indexPath.row)], "goodsId"));
}

void TamvoMyAttentionViewController::favouriteRemoved(std::size_t index) {
    // The row count is read from dataArray's size, so this deletion matches the table only once
    // the entry is gone from dataArray.
    mainTable().deleteRowsAtIndexPaths({kit::IndexPath::forRow(int(index), 0)},
                                       kit::TableViewRowAnimation::Automatic);
}

// ---- Tablet --------------------------------------------------------------

std::shared_ptr<kit::View> TamvoAttentionViewController_ipad::makeTopBar() {
    auto bar = makeGoodsTabletBar(*this, kTitle, kEditTitle);
    // The bar is kept weakly as a TamvoiPadNavView so rowsShown can reach its right button; any
    // other bar casts to null and rowsShown then does nothing.
    bar_ = std::dynamic_pointer_cast<TamvoiPadNavView>(bar);
    return bar;
}

// With no rows to show, edit mode is switched off and the button's title goes back to kEditTitle
// before the button is hidden; showing rows only unhides the button.
void TamvoAttentionViewController_ipad::rowsShown(bool shown) {
    auto bar = bar_.lock();
    if (!bar) return;
    auto& edit = bar->rightButton();
    if (!shown && isEdit_) {
        isEdit_ = false;
        edit.setTitle(std::string(kEditTitle));
    }
    edit.setHidden(!shown);
}

gfx::Color TamvoAttentionViewController_ipad::backgroundColor() const {
    return gfx::Color::patternImage(gfx::Image::named("VYRK_iPadHD_Greytexture_bg.png"));
}

int TamvoAttentionViewController_ipad::numberOfRowsInSection(kit::TableView&, int) {
    // The row count comes from rowsFor applied to the favourite count, while cellForRowAtIndexPath
    // fills two favourites per row.
    return TamvoProductFliterCell_iPad::rowsFor(int(dataArray().size()));
}

double TamvoAttentionViewController_ipad::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return 120;
}

std::shared_ptr<kit::TableViewCell> TamvoAttentionViewController_ipad::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<TamvoProductFliterCell_iPad>(
        tableView.dequeueReusableCellWithIdentifier(TamvoProductFliterCell_iPad::kReuseIdentifier));
    if (!cell) {
        cell = std::make_shared<TamvoProductFliterCell_iPad>();
        // Selection is turned off for the row because taps reach the screen through each tile's
        // action, not through row selection.
        cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
        // The tile action holds the screen weakly, so a cell kept by the screen's table does not
        // in turn keep the screen alive.
        std::weak_ptr<TamvoAttentionViewController_ipad> weak =
            std::static_pointer_cast<TamvoAttentionViewController_ipad>(shared_from_this());
        cell->setTileAction([weak](const TamvoTilePath& path) {
            if (auto screen = weak.lock()) screen->productSelectedWith(path);
        });
    }
    // The delete buttons of the cell's last use go with it.
    for (int tag : {kLeftDeleteTag, kRightDeleteTag})
        if (auto* old = cell->viewWithTag(tag)) old->removeFromSuperview();
    cell->setIndexPath(indexPath);
    // Example: row 2 takes entries 4 and 5 when there are six or more; with five entries it takes
    // only entry 4, and the right tile stays empty with no delete button.
    const auto left = std::size_t(indexPath.row) * 2;
    const auto& entries = dataArray();
    std::optional<TamvoGoodsFacts> right;
    if (left + 1 < entries.size()) right = factsOf(entries[left + 1]);
    cell->fill(factsOf(entries.at(left)), right);
    addDeleteButton(*cell, kLeftDeleteTag, 0, entries[left]);
    if (right) addDeleteButton(*cell, kRightDeleteTag, 325, entries[left + 1]);
    return cell;
}

void TamvoAttentionViewController_ipad::addDeleteButton(kit::TableViewCell& cell, int tag, double x,
                                                        const base::json::Json& entry) {
    // Each delete button sits 50 down at the tile's left edge, either 0 or 325, and is 20 by 20.
    auto button = std::make_shared<TamvoCustomOrderButton>(gfx::Rect{x, 50, 20, 20});
    button->setTag(tag);
    // The button carries the favourite's goodsId in its order id, so deleteAttention can read back
    // which goods to remove.
    button->setOrderId(goodsJsonText(entry, "goodsId"));
    button->setImage(gfx::Image::named(kDeleteImage));
    button->addTarget(std::static_pointer_cast<TamvoAttentionViewController_ipad>(shared_from_this()),
                      &TamvoAttentionViewController_ipad::deleteAttention, kit::ControlEventTouchUpInside);
    // The button's visibility is fixed when it is built, which is why commitClick reloads the
    // table after toggling edit mode.
    button->setHidden(!isEdit_);
    cell.addSubview(button);
}

void TamvoAttentionViewController_ipad::viewDidLoad() {
    GoodsFavouritesVC::viewDidLoad();
    // Each row is a pair of tiles on the page's background: a line under them would cut across both.
    mainTable().setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
}

void TamvoAttentionViewController_ipad::commitClick(kit::Button& sender) {
    isEdit_ = !isEdit_;
    // The button says what a tap on it does next: end the editing, or start it.
    sender.setTitle(std::string(isEdit_ ? kDoneTitle : kEditTitle));
    // Reloading rebuilds every tile's delete button with the new edit state.
    mainTable().reloadData();
}

void TamvoAttentionViewController_ipad::productSelectedWith(const TamvoTilePath& path) {
    base::log("You selected item at index {}", path.goodsIndex());
    openGoods(std::size_t(path.goodsIndex()));
}

void TamvoAttentionViewController_ipad::deleteAttention(kit::Control& sender) {
    // Only a TamvoCustomOrderButton carries a goods id; a sender of any other type is ignored.
    if (auto* button = dynamic_cast<TamvoCustomOrderButton*>(&sender)) removeFavourite(button->orderId());
}

void TamvoAttentionViewController_ipad::favouriteRemoved(std::size_t) {
    // The goods after it move up and pair afresh.
    mainTable().reloadData();
}
