/*
 * Shows the goods of one activity or promotion in a pull table, with a no-network view and an
 * empty view that share the table's frame; the show methods make exactly one of the three visible.
 * viewDidLoad hands the table to a phone or tablet table source, which reports row taps back here,
 * while pulls come straight to this class. Each request carries the query list_ made for it and a
 * weak pointer to the screen; the reply goes to pageArrived or pageFailed, which act only when
 * list_ accepts it. Both stop the HUD and end the pull's loading state after a short delay.
 */
#include "catalogue/TamvoActivityGoodsVC.h"

#include <nlohmann/json.hpp>

#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "catalogue/CataloguePageParts.h"
#include "catalogue/KQPRDTBDelegate_iPad.h"
#include "catalogue/KQPRDTBDelegate_iPhone.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/NavigationController.h"
#include "services/TamvoHomeManager.h"
#include "sys/Analytics.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoGoodsDetail.h"
#include "ui/TamvoNoNetwork.h"
#include "ui/TamvoProductFliterCell_iPhone.h"
#include "ui/TamvoScreens.h"
#include "ui/UITableViewPull.h"
#include "ui/WeakCalls.h"

TamvoActivityGoodsVC::~TamvoActivityGoodsVC() {
    // Drops the delayed calls endLoadingSoon scheduled under this pointer, so none runs after the
    // screen is gone.
    base::cancelPerforms(this);
}

void TamvoActivityGoodsVC::loadView() {
    kit::ViewController::loadView();
    auto& root = *view();
    root.setBackgroundColor(gfx::Color::patternImage(gfx::Image::named(catalogue_parts::kListBackground)));
    const gfx::Rect bounds = root.bounds();
    auto bar = catalogue_parts::makeTopBar(*this, isTablet(), title());
    // The three views start under the bar and fill the rest: with bounds 480 tall and the bar
    // ending at y 64, they sit at y 64 and are 416 tall.
    const double top = bar->frame().maxY();
    const gfx::Rect listFrame{0, top, bounds.size.width, bounds.size.height - top};

    badNetworkView_ = catalogue_parts::makeNoNetworkView(listFrame);
    emptyProductView_ = catalogue_parts::makeStateView(listFrame, catalogue_parts::kNoGoodsPicture,
                                                       catalogue_parts::kNoGoodsText);
    goodsTable_ = std::make_shared<UITableViewPull>(listFrame);
    goodsTable_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    goodsTable_->setBackgroundColor(gfx::Color::clear());
    // An empty footer: no separators after the last goods.
    goodsTable_->setTableFooterView(std::make_shared<kit::View>());
    // Later subviews lie above earlier ones: the table covers the two state views, and the bar,
    // added last, lies above all of them.
    root.addSubview(badNetworkView_);
    root.addSubview(emptyProductView_);
    root.addSubview(goodsTable_);
    root.addSubview(bar);
}

void TamvoActivityGoodsVC::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    auto self = std::static_pointer_cast<TamvoActivityGoodsVC>(shared_from_this());
    // Tablet rows take their height from the subclass; only the phone registers the goods cell
    // factory with the table.
    if (isTablet()) {
        auto source = std::make_shared<KQPRDTBDelegate_iPad>();
        source->setRowHeight(tabletRowHeight());
        tableSource_ = source;
    } else {
        tableSource_ = std::make_shared<KQPRDTBDelegate_iPhone>();
        goodsTable_->registerCellFactory(TamvoProductFliterCell_iPhone::kReuseIdentifier,
                                         [] { return std::make_shared<TamvoProductFliterCell_iPhone>(); });
    }
    tableSource_->setProductTableView(goodsTable_);
    // The table source reports row taps to this screen through productTableViewSelectAt.
    tableSource_->setDelegate(std::static_pointer_cast<::productTableViewDelegate>(self));
    goodsTable_->setDataSource(tableSource_);
    goodsTable_->setDelegate(tableSource_);
    // The pulls come here rather than to the table source.
    goodsTable_->setPullDelegate(std::static_pointer_cast<PullRefreshDelegate>(self));
    // The screen is captured weakly, so the reload closure does not keep the screen alive.
    catalogue_parts::offerReload(*badNetworkView_, [weak = std::weak_ptr(self)] {
        if (auto screen = weak.lock()) screen->reloadBtnTapped();
    });
    // Until the first page came the list is not known to be empty: the spinner alone shows.
    showProductView();
    // After showProductView this leaves all three views hidden until pageArrived or pageFailed
    // picks one.
    goodsTable_->setHidden(true);
}

void TamvoActivityGoodsVC::viewWillAppear(bool animated) {
    kit::ViewController::viewWillAppear(animated);
    // Back from the goods a row opened: the row is no longer the one being looked at.
    if (auto selected = goodsTable_->indexPathForSelectedRow())
        goodsTable_->deselectRowAtIndexPath(*selected, animated);
    if (list_.isEmpty()) getActivityGoodsList();
}

void TamvoActivityGoodsVC::viewDidAppear(bool animated) {
    kit::ViewController::viewDidAppear(animated);
    // Only the promotion screens return a page name, so the activity lists are never counted;
    // beginPage here pairs with endPage in viewWillDisappear.
    if (pageName()) sys::Analytics::shared().beginPage(pageName());
}

void TamvoActivityGoodsVC::viewWillDisappear(bool animated) {
    kit::ViewController::viewWillDisappear(animated);
    if (pageName()) sys::Analytics::shared().endPage(pageName());
}

void TamvoActivityGoodsVC::getActivityGoodsList() {
    // The query is made before asking and is captured by both callbacks, so list_ can match each
    // reply with the query it answers.
    const auto query = list_.makeQuery();
    // A list without goods shows the spinner over itself; a pull shows its own.
    if (list_.isEmpty() && !goodsTable_->reloading()) hud_.startOver(*view());
    // Held weakly: a pending request does not keep the screen alive, and a reply arriving after
    // the screen is gone is dropped.
    std::weak_ptr<TamvoActivityGoodsVC> weak =
        std::static_pointer_cast<TamvoActivityGoodsVC>(shared_from_this());
    auto finish = [weak, query](const nlohmann::json& reply) {
        if (auto list = weak.lock()) list->pageArrived(query, reply);
    };
    auto error = [weak, query](const net::Request*, const net::Error* failure) {
        if (auto list = weak.lock()) list->pageFailed(query, failure);
    };
    auto manager = TamvoHomeManager::shareManager();
    // Only TamvoHDDetailVC_iPhone returns true here.
    if (asksAsActivity())
        manager->getHDGoodsListWithActivityPara(query.params, finish, error);
    else
        manager->getCXGoodsListWithActivityPara(query.params, finish, error);
}

void TamvoActivityGoodsVC::pageArrived(const ActivityGoodsList::Query& query, const base::json::Json& reply) {
    // A reply list_ does not take returns here, leaving the HUD and the pull loading as they are.
    if (!list_.take(query, reply)) return;
    hud_.stop();
    // The table source receives every goods item list_ holds, not just this page, before the table
    // reloads.
    tableSource_->setProductArray(list_.goods());
    if (list_.isEmpty()) {
        showEmptyProductView();
    } else {
        showProductView();
    }
    goodsTable_->reloadData();
    endLoadingSoon();
}

void TamvoActivityGoodsVC::pageFailed(const ActivityGoodsList::Query& query, const net::Error* error) {
    // A failure list_ does not accept is ignored in the same way.
    if (!list_.fail(query)) return;
    // The manager shows the failure's message; a spinner of this list ends here.
    hud_.stop();
    endLoadingSoon();
    // A refusal (no error) keeps goods shown; with none shown the list
    // could not load, however it failed, and says so.
    if (TamvoNoNetwork::couldNotLoad(error, !list_.isEmpty())) showBadNetworkView();
}

void TamvoActivityGoodsVC::endLoadingSoon() {
    // The table is captured weakly so the delay does not keep it alive; it ends its loading state
    // 0.25 s later.
    std::weak_ptr<UITableViewPull> weak = goodsTable_;
    base::performAfter(this, kDoneLoadingDelay, [weak] {
        if (auto table = weak.lock()) table->doneLoadingTableViewData();
    });
}

void TamvoActivityGoodsVC::tableViewNeedLoadNewData() {
    // list_ goes back to its first page before it is asked.
    list_.loadNewPage();
    getActivityGoodsList();
}

void TamvoActivityGoodsVC::tableViewNeedLoadNextPageData() {
    // With no next page nothing is asked, but the loading state still ends so the pull does not
    // stay spinning.
    if (list_.loadNextPage()) return getActivityGoodsList();
    endLoadingSoon();
}

void TamvoActivityGoodsVC::reloadBtnTapped() {
    // list_ is pointed back at the page that failed before asking again.
    list_.retryFailedPage();
    // The spinner stands in its place while it is asked again: no second tap asks twice.
    badNetworkView_->setHidden(true);
    getActivityGoodsList();
}

void TamvoActivityGoodsVC::backBtnTapped() {
    // Only TamvoCXVC_iPad leaves by notification; it does not pop.
    if (leavesHomePane()) {
        base::NotificationCenter::defaultCenter().post(kHomeBackNotification);
        return;
    }
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void TamvoActivityGoodsVC::showProductView() {
    goodsTable_->setHidden(false);
    emptyProductView_->setHidden(true);
    badNetworkView_->setHidden(true);
}

void TamvoActivityGoodsVC::showEmptyProductView() {
    goodsTable_->setHidden(true);
    emptyProductView_->setHidden(false);
    badNetworkView_->setHidden(true);
}

void TamvoActivityGoodsVC::showBadNetworkView() {
    goodsTable_->setHidden(true);
    emptyProductView_->setHidden(true);
    badNetworkView_->setHidden(false);
}

void TamvoActivityGoodsVC::productTableViewSelectAt(kit::TableView&, const TamvoTilePath& path) {
    // A tablet row holds two goods, so the goods index comes from the path; a phone row is one
    // goods item. An index with no goods does nothing.
    const auto* goods = list_.goodsAt(isTablet() ? path.goodsIndex() : path.row);
    if (!goods) return;
    auto screen = createScreen(isTablet() ? "TamvoGoodsVC_iPad" : "TamvoGoodsVC_iPhone", kGoodsDetailTitle);
    // A screen that is not a TamvoGoodsDetail is still pushed, but without the goods.
    if (auto* detail = dynamic_cast<TamvoGoodsDetail*>(screen.get())) detail->setProductInfoDict(*goods);
    screen->setHidesBottomBarWhenPushed(true);
    if (auto* navigation = navigationController()) navigation->pushViewController(screen, true);
}
