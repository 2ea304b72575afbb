/*
 * Left pane listing the shop's categories, fetched through TamvoProductManager into categories_
 * and shown one row each. A row tap goes through didSelectRowAtIndexPath, which either points the
 * goods list held weakly in rightVC_ at that category or lays chargeVC_'s view over that list.
 * goodsRow_ records which category the list shows, and markRow keeps the table's selection on that
 * row or on the recharge row. loading_ keeps viewWillAppear from starting a second fetch.
 * isCanClick_ is set from outside; while it is false, taps only raise an alert.
 */
#include "catalogue/TamvoCategoryVC_iPad.h"

#include <nlohmann/json.hpp>

#include "base/NotificationCenter.h"
#include "catalogue/TamvoProductCell_iPad.h"
#include "catalogue/TamvoProductFliterVC_iPad.h"
#include "gfx/Image.h"
#include "kit/AlertView.h"
#include "services/TamvoProductManager.h"
#include "sys/Analytics.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoPaneOverlay.h"
#include "ui/TamvoScreens.h"
#include "ui/WeakCalls.h"

void TamvoCategoryVC_iPad::loadView() {
    kit::ViewController::loadView();
    auto& root = *view();
    root.setBackgroundColor(
        gfx::Color::patternImage(gfx::Image::named("VYRK_iPhone4_4S_Greytexture_bg.png")));
    // A shadow offset 5 to the right at 0.6 opacity; clipsToBounds is turned off so the shadow can
    // show beyond the pane's edge.
    root.setShadowColor(gfx::Color::darkGrey());
    root.setShadowOffset({kShadowOffset, 0});
    root.setShadowOpacity(kShadowOpacity);
    root.setClipsToBounds(false);
    productTableView_ = std::make_shared<kit::TableView>(root.bounds(), kit::TableViewStyle::Plain);
    productTableView_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    productTableView_->setBackgroundColor(gfx::Color::clear());
    productTableView_->setTableFooterView(std::make_shared<kit::View>());
    root.addSubview(productTableView_);
}

void TamvoCategoryVC_iPad::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    auto self = std::static_pointer_cast<TamvoCategoryVC_iPad>(shared_from_this());
    productTableView_->registerCellFactory(TamvoProductCell_iPad::kReuseIdentifier,
                                           [] { return std::make_shared<TamvoProductCell_iPad>(); });
    productTableView_->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    productTableView_->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    // The no-network view covers the table's frame, and its reload fetches the categories again
    // through a weak call.
    noNetworkView_ =
        TamvoNoNetworkView::addTo(*view(), productTableView_->frame(),
                                  weak_calls::call(self, &TamvoCategoryVC_iPad::getProductCategoryData));
}

void TamvoCategoryVC_iPad::viewWillAppear(bool animated) {
    kit::ViewController::viewWillAppear(animated);
    // An empty list (a failed first request, nothing stored) is asked again.
    if (categories_.empty() && !loading_) getProductCategoryData();
}

void TamvoCategoryVC_iPad::viewDidAppear(bool animated) {
    kit::ViewController::viewDidAppear(animated);
    sys::Analytics::shared().beginPage(kPageName);
}

void TamvoCategoryVC_iPad::viewWillDisappear(bool animated) {
    kit::ViewController::viewWillDisappear(animated);
    sys::Analytics::shared().endPage(kPageName);
}

void TamvoCategoryVC_iPad::setLastSelectedRow(int row) {
    lastSelectedRow_ = row;
    if (lastSelectedRowObserver_) lastSelectedRowObserver_();
}

void TamvoCategoryVC_iPad::getProductCategoryData() {
    loading_ = true;
    // Over the categories alone: the goods list, the tabs and the search bar stay live.
    hud_.startOver(*view());
    auto self = std::static_pointer_cast<TamvoCategoryVC_iPad>(shared_from_this());
    TamvoProductManager::shareManager()->getProductCategoryInfo(
        weak_calls::call(self, &TamvoCategoryVC_iPad::categoriesArrived));
}

void TamvoCategoryVC_iPad::categoriesArrived(const nlohmann::json& list) {
    loading_ = false;
    hud_.stop();
    // A reply that is not an array becomes an empty array, so sizes and indexing stay valid: a
    // null reply gives 0 rows and shows the no-network view.
    categories_ = list.is_array() ? list : base::json::Json::array();
    productTableView_->reloadData();
    // Nothing came and nothing was stored: a blank pane would say nothing.
    noNetworkView_->setHidden(!categories_.empty());
    // A search from the root that came before the categories keeps its goods.
    if (auto list = rightVC_.lock()) {
        if (list->list().filterType() == GoodsList::kKeywordMode && !list->list().keyWords().empty()) return;
    }
    // Row 0 becomes the shown category; with no categories, the bounds check inside does nothing.
    refreshRightViewContentWithSelectedIndex(0);
}

void TamvoCategoryVC_iPad::refreshRightViewContentWithSelectedIndex(int row) {
    auto list = rightVC_.lock();
    // A gone goods list, a negative row or one past the last category changes nothing: with 3
    // categories, row 3 is ignored.
    if (!list || row < 0 || size_t(row) >= categories_.size()) return;
    const auto& category = categories_[size_t(row)];
    const std::string id = base::json::stringValue(category, "id");
    list->setCategory_id(id);
    list->setPath_id(base::json::stringValue(category, "path"));
    list->setFilterType(GoodsList::kCategoryMode);
    list->setCurrentPage(1);
    // Loads the list's view before its filter button and loading are touched.
    if (!list->isViewLoaded()) list->view();
    list->filterBtn().setHidden(false);
    list->startLoadDataWithType();
    goodsRow_ = row;
    // goodsRow_ is updated even while the recharge covers the list, so rechargeBackTapped later
    // marks this row; until then the recharge row keeps the mark.
    if (!rechargeShows()) markRow(row);
    // The notification carries the chosen category's id.
    base::NotificationCenter::defaultCenter().post(kCategorySelectNotification, id);
}

void TamvoCategoryVC_iPad::searchShown() {
    hideRecharge();
    // With goodsRow_ cleared, a later recharge 返回 marks no row.
    goodsRow_.reset();
    markRow(std::nullopt);
}

int TamvoCategoryVC_iPad::numberOfRowsInSection(kit::TableView&, int) {
    return int(categories_.size());
}

std::shared_ptr<kit::TableViewCell> TamvoCategoryVC_iPad::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = std::static_pointer_cast<TamvoProductCell_iPad>(
        tableView.dequeueReusableCellWithIdentifier(TamvoProductCell_iPad::kReuseIdentifier));
    cell->showCategory(base::json::element(categories_, size_t(indexPath.row)), indexPath.row);
    return cell;
}

double TamvoCategoryVC_iPad::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return TamvoProductCell_iPad::kRowHeight;
}

void TamvoCategoryVC_iPad::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath) {
    if (!isCanClick_) {
        // The tap chose nothing: the mark stays with what the pane shows.
        markRow(rechargeShows() ? std::optional<int>(kRechargeRow) : goodsRow_);
        auto alert = std::make_shared<kit::AlertView>(
            std::string(kBlockedTitle), std::string(kBlockedMessage), std::weak_ptr<kit::AlertViewDelegate>(),
            std::string(kBlockedButton), std::vector<std::string>{});
        alert->show();
        return;
    }
    // Checked before the recharge row, so that row exists only when there are at least 3
    // categories.
    if (size_t(indexPath.row) >= categories_.size()) return;
    // The recharge row leaves goodsRow_ and lastSelectedRow_ unchanged.
    if (indexPath.row == kRechargeRow) return showRecharge();
    // The category's goods on their way already: a second tap asks nothing more.
    auto list = rightVC_.lock();
    if (goodsRow_ == indexPath.row && !rechargeShows() && list && list->isLoading()) return;
    hideRecharge();
    // The observer hears of the new row before the list is pointed at it.
    setLastSelectedRow(indexPath.row);
    refreshRightViewContentWithSelectedIndex(indexPath.row);
}

void TamvoCategoryVC_iPad::showRecharge() {
    auto list = rightVC_.lock();
    if (!list) return;
    // The screen is made only on first use; its take-away is hooked up only if it is a
    // TamvoPaneOverlay.
    if (!chargeVC_) {
        chargeVC_ = createScreen("TamvoRechargeVC_iPad", kRechargeTitle);
        auto self = std::static_pointer_cast<TamvoCategoryVC_iPad>(shared_from_this());
        if (auto overlay = std::dynamic_pointer_cast<TamvoPaneOverlay>(chargeVC_))
            overlay->setTakeAway(weak_calls::call(self, &TamvoCategoryVC_iPad::rechargeBackTapped));
    }
    // Marked before the early return, so tapping the row while the recharge already shows keeps it
    // marked.
    markRow(kRechargeRow);
    if (rechargeShows()) return;
    auto& pane = *chargeVC_->view();
    // Fills the goods list's view and follows its resizes.
    pane.setFrame(list->view()->bounds());
    pane.setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    list->view()->addSubview(chargeVC_->view());
    // The goods the list showed (a search's among them) no longer show.
    base::NotificationCenter::defaultCenter().post(kGoodsCoveredNotification);
}

bool TamvoCategoryVC_iPad::rechargeShows() const {
    // Covered by what it presents (the contacts), it still holds the pane.
    return chargeVC_ && chargeVC_->isViewLoaded() &&
           (chargeVC_->view()->superview() || chargeVC_->presentedViewController());
}

void TamvoCategoryVC_iPad::hideRecharge() {
    if (!rechargeShows()) return;
    // What the form opened goes with it.
    if (chargeVC_->presentedViewController()) chargeVC_->dismissViewControllerAnimated(false);
    chargeVC_->view()->removeFromSuperview();
}

void TamvoCategoryVC_iPad::rechargeBackTapped() {
    hideRecharge();
    // With no goodsRow_ (after a search), no row ends up marked.
    markRow(goodsRow_);
}

void TamvoCategoryVC_iPad::markRow(std::optional<int> row) {
    // Before loadView there is no table to mark.
    if (!productTableView_) return;
    auto& table = *productTableView_;
    // Every selected row other than `row` is deselected; `row` is then selected only if it has a
    // category: row 2 with 1 category leaves nothing marked.
    for (const auto& path : table.indexPathsForSelectedRows())
        if (!row || path.row != *row) table.deselectRowAtIndexPath(path, false);
    if (row && size_t(*row) < categories_.size())
        table.selectRowAtIndexPath(kit::IndexPath::forRow(*row, 0), false,
                                   kit::TableViewScrollPosition::None);
}
