/*
 * Builds the phone products tab and drives its category list. loadView lays out a textured
 * background, a titled top bar, a search bar and the category table; viewDidLoad then connects the
 * table to this screen, and the search bar and display controller to one phone search delegate, so
 * loadView must run first. Categories are asked of the product manager when the screen appears
 * with none and no request running. The reply replaces the list, reloads the table and shows the
 * no-network view when it is empty. A tapped row pushes either the recharge screen or a goods list
 * set up from that row's category.
 */
#include "catalogue/TamvoProductVC_iPhone.h"

#include <nlohmann/json.hpp>

#include "catalogue/HomeFeed.h"
#include "catalogue/TamvoProductCell_iPhone.h"
#include "catalogue/TamvoProductFliterVC.h"
#include "catalogue/TamvoSearchDisplayDelegate.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "services/TamvoProductManager.h"
#include "sys/Analytics.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoScreens.h"
#include "ui/WeakCalls.h"

void TamvoProductVC_iPhone::loadView() {
    kit::ViewController::loadView();
    auto& root = *view();
    root.setBackgroundColor(
        gfx::Color::patternImage(gfx::Image::named("VYRK_iPhone4_4S_Greytexture_bg.png")));
    const gfx::Rect bounds = root.bounds();

    // The bar sits at y 20 and is 44 high. The search bar starts at 64, and the table starts at 64
    // plus the search bar's default height and takes what is left of the bounds.
    auto bar = std::make_shared<kit::ImageView>(gfx::Rect{0, kTop, bounds.size.width, kBarHeight});
    bar->setImage(gfx::Image::named("VYRK_iPhone_Topbar_single.png"));
    bar->setAutoresizingMask(kit::FlexibleWidth);
    auto title = std::make_shared<kit::Label>(bar->bounds());
    title->setText(kTitle);
    title->setTextAlignment(gfx::TextAlignment::center);
    title->setFont(gfx::Font::boldSystem(18));
    title->setAutoresizingMask(kit::FlexibleWidth);
    bar->addSubview(title);

    productSearchBar_ = std::make_shared<kit::SearchBar>(
        gfx::Rect{0, kTop + kBarHeight, bounds.size.width, kit::SearchBar::defaultHeight});
    productSearchBar_->setAutoresizingMask(kit::FlexibleWidth);
    productSearchBar_->setBackgroundImage(gfx::Image::named("VYRK_iPhone_Topbar_single.png"));
    productSearchBar_->setPlaceholder("搜索商品");
    const double top = kTop + kBarHeight + kit::SearchBar::defaultHeight;
    productTableView_ = std::make_shared<kit::TableView>(
        gfx::Rect{0, top, bounds.size.width, bounds.size.height - top}, kit::TableViewStyle::Plain);
    productTableView_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    productTableView_->setBackgroundColor(gfx::Color::clear());
    // No separator lines below the last row.
    productTableView_->setTableFooterView(std::make_shared<kit::View>());
    // The table is added first, so the bar and the search bar draw above it.
    root.addSubview(productTableView_);
    root.addSubview(bar);
    root.addSubview(productSearchBar_);
    // The display controller is built over the finished view, and viewDidLoad sets its delegates.
    productSearchDisplayController_ = kit::SearchDisplayController::make(productSearchBar_, view());
}

void TamvoProductVC_iPhone::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    // shared_from_this needs this screen to be owned by a shared_ptr, because the table, the retry
    // action and the search delegate are all given this pointer.
    auto self = std::static_pointer_cast<TamvoProductVC_iPhone>(shared_from_this());
    productTableView_->registerCellFactory(TamvoProductCell_iPhone::kReuseIdentifier,
                                           [] { return std::make_shared<TamvoProductCell_iPhone>(); });
    productTableView_->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    productTableView_->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    // The no-network view covers the table's frame, and its retry runs getProductCategoryData
    // again.
    noNetworkView_ =
        TamvoNoNetworkView::addTo(*view(), productTableView_->frame(),
                                  weak_calls::call(self, &TamvoProductVC_iPhone::getProductCategoryData));
    // One delegate is the bar's delegate and the display controller's delegate, results source and
    // results delegate, so typing, history rows and the search button all reach it. setCurrentVC
    // gives it this screen to push from.
    searchDisplayDelegate_ = std::make_shared<TamvoSearchDisplayDelegate_iPhone>();
    searchDisplayDelegate_->setCurrentVC(self);
    searchDisplayDelegate_->setSearchDisplayController(productSearchDisplayController_);
    productSearchBar_->setDelegate(searchDisplayDelegate_);
    productSearchDisplayController_->setDelegate(searchDisplayDelegate_);
    productSearchDisplayController_->setSearchResultsDataSource(searchDisplayDelegate_);
    productSearchDisplayController_->setSearchResultsDelegate(searchDisplayDelegate_);
}

void TamvoProductVC_iPhone::viewWillAppear(bool animated) {
    kit::ViewController::viewWillAppear(animated);
    // A list already held is kept across appearances, and loading_ stops a second request while
    // one is running.
    if (categories_.empty() && !loading_) getProductCategoryData();
}

void TamvoProductVC_iPhone::viewDidAppear(bool animated) {
    kit::ViewController::viewDidAppear(animated);
    sys::Analytics::shared().beginPage(kPageName);
}

void TamvoProductVC_iPhone::viewWillDisappear(bool animated) {
    kit::ViewController::viewWillDisappear(animated);
    sys::Analytics::shared().endPage(kPageName);
}

void TamvoProductVC_iPhone::getProductCategoryData() {
    // loading_ is cleared and the HUD stopped only in categoriesArrived.
    loading_ = true;
    hud_.startOver(*view());
    auto self = std::static_pointer_cast<TamvoProductVC_iPhone>(shared_from_this());
    TamvoProductManager::shareManager()->getProductCategoryInfo(
        weak_calls::call(self, &TamvoProductVC_iPhone::categoriesArrived));
}

void TamvoProductVC_iPhone::categoriesArrived(const nlohmann::json& list) {
    loading_ = false;
    hud_.stop();
    // Anything but a JSON array, such as null or an object, becomes an empty list. That gives zero
    // rows, and the no-network view shows.
    categories_ = list.is_array() ? list : base::json::Json::array();
    productTableView_->reloadData();
    // Nothing came and nothing was stored: a blank pane would say nothing.
    noNetworkView_->setHidden(!categories_.empty());
}

int TamvoProductVC_iPhone::numberOfRowsInSection(kit::TableView&, int) {
    // Every section gets the full list, because the section index is ignored.
    return int(categories_.size());
}

std::shared_ptr<kit::TableViewCell> TamvoProductVC_iPhone::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = std::static_pointer_cast<TamvoProductCell_iPhone>(
        tableView.dequeueReusableCellWithIdentifier(TamvoProductCell_iPhone::kReuseIdentifier));
    // The cell gets the row index as well as the category.
    cell->showCategory(base::json::element(categories_, size_t(indexPath.row)), indexPath.row);
    return cell;
}

double TamvoProductVC_iPhone::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return TamvoProductCell_iPhone::kRowHeight;
}

void TamvoProductVC_iPhone::didSelectRowAtIndexPath(kit::TableView& tableView,
                                                    const kit::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    // A row beyond the current list does nothing.
    if (size_t(indexPath.row) >= categories_.size()) return;
    // The third row is the credit recharge, whatever category the server put there.
    auto screen = indexPath.row == kRechargeRow
                      ? createScreen("TamvoRechargeVC_iPhone", kRechargeTitle)
                      : createScreen("TamvoProductFliterVC_iPhone",
                                     base::json::stringValue(categories_[size_t(indexPath.row)], "name"));
    // Only a goods list takes the category's name, id and path. The recharge screen fails this
    // cast and is pushed as created.
    if (auto* list = dynamic_cast<TamvoProductFliterVC*>(screen.get())) {
        const auto& category = categories_[size_t(indexPath.row)];
        list->setTitle(base::json::stringValue(category, "name"));
        list->setCategory_id(base::json::stringValue(category, "id"));
        list->setPath_id(base::json::stringValue(category, "path"));
    }
    // The tab bar is hidden under the pushed screen. Without a navigation controller, nothing is
    // pushed.
    screen->setHidesBottomBarWhenPushed(true);
    if (auto* navigation = navigationController()) navigation->pushViewController(screen, true);
}
