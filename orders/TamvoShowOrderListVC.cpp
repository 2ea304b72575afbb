/*
 * Lists one goods' show-orders page by page. requestPage asks the product manager for a page
 * chosen by ListPaging. pageArrived lets paging_ decide whether the answer replaces the rows, adds
 * to them or is dropped, and pageLost hands the failure back to paging_. The pull table, the empty
 * picture and the no-network view share the area below the bar. shouldHideMainTB shows either the
 * table or the empty picture, and pageLost can show the no-network view while no rows exist. The
 * pull views are folded back after a short delay through endLoadingSoon.
 */
#include "orders/TamvoShowOrderListVC.h"

#include "base/RunLoop.h"
#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/Screen.h"
#include "orders/AfterSaleParts.h"
#include "orders/TamvoShowOrderCells.h"
#include "orders/TamvoShowOrderDetailVC.h"
#include "services/TamvoProductManager.h"
#include "ui/TamvoNoNetworkView.h"

TamvoShowOrderListVC::~TamvoShowOrderListVC() {
    // Cancels any pending performAfter call registered with this controller, so none runs after
    // destruction.
    base::cancelPerforms(this);
}

void TamvoShowOrderListVC::loadView() {
    setView(std::make_shared<kit::View>(kit::Screen::main().bounds()));
}

void TamvoShowOrderListVC::viewDidLoad() {
    auto& root = *view();
    root.setBackgroundColor(gfx::Color::grey(0.9));
    const double top = addTopBar();
    const auto bounds = root.bounds();
    // One frame shared by the table, the empty view and the no-network view.
    const gfx::Rect listFrame{0, top, bounds.size.width, bounds.size.height - top};

    showTableView_ = std::make_shared<UITableViewPull>(listFrame);
    auto self = std::static_pointer_cast<TamvoShowOrderListVC>(shared_from_this());
    // The controller is the pull delegate, data source and delegate of the table at once.
    showTableView_->setPullDelegate(self);
    showTableView_->setDataSource(self);
    showTableView_->setDelegate(self);
    showTableView_->setBackgroundColor(gfx::Color::clear());
    showTableView_->setSeparatorColor(after_sale::kLine);
    showTableView_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    // No separator lines below the last row.
    showTableView_->setTableFooterView(std::make_shared<kit::View>());
    showTableView_->registerCellFactory(
        TamvoShowOrderCell::kReuseIdentifier,
        [weak = std::weak_ptr<TamvoShowOrderListVC>(self)]() -> std::shared_ptr<kit::TableViewCell> {
            auto screen = weak.lock();
            return screen ? screen->makeCell() : nullptr;
        });
    root.addSubview(showTableView_);

    emptyBgView_ = std::make_shared<kit::View>(listFrame);
    emptyBgView_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    // A centred 120-point square: on a 320-point width its x is (320 − 120) / 2 = 100, and the
    // caption at y 190 sits 10 points below the picture's bottom at 180.
    auto picture =
        std::make_shared<kit::ImageView>(gfx::Rect{(listFrame.size.width - 120) / 2, 60, 120, 120});
    picture->setImage(gfx::Image::named(kEmptyImage));
    emptyBgView_->addSubview(picture);
    auto caption = after_sale::addLabel(*emptyBgView_, {0, 190, listFrame.size.width, 20},
                                        gfx::Font::system(14), after_sale::kText, kEmptyText);
    caption->setTextAlignment(gfx::TextAlignment::center);
    root.addSubview(emptyBgView_);
    // A retry tap is ignored while a page is still loading.
    noNetworkView_ = std::make_shared<TamvoNoNetworkView>(listFrame, [weak = std::weak_ptr(self)] {
        if (auto list = weak.lock(); list && !list->paging_.isLoading()) list->getGoodsShowOrderList();
    });
    noNetworkView_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    root.addSubview(noNetworkView_);
    // Until the first page came the list is not known to be empty.
    shouldHideMainTB(true);
    // shouldHideMainTB(true) has just shown the empty picture, so it is hidden again and the area
    // stays blank until the first answer.
    emptyBgView_->setHidden(true);
}

void TamvoShowOrderListVC::viewWillAppear(bool) {
    loading_.appearing(*view());
    // A return from a detail keeps the rows (and their reply counts) as they were.
    if (showOrderList_.empty() && !paging_.isLoading()) getGoodsShowOrderList();
}

void TamvoShowOrderListVC::getGoodsShowOrderList() {
    // A pull-down and the first load both ask the first page again through paging_.
    requestPage(paging_.first());
}

void TamvoShowOrderListVC::requestPage(const ListPaging::Request& request) {
    // Without rows the spinner shows the list is being asked; a pull shows its own.
    if (showOrderList_.empty() && !showTableView_->reloading()) loading_.began(*view());
    std::weak_ptr<TamvoShowOrderListVC> weak =
        std::static_pointer_cast<TamvoShowOrderListVC>(shared_from_this());
    TamvoProductManager::shareManager()->getShowOrderListResultWith(
        show_order::listParams(goodsId_, request.page),
        [weak, request](const base::json::Json& reply) {
            if (auto self = weak.lock()) self->pageArrived(request, reply);
        },
        loading_.whenFailed([weak, request](const net::Request*, const net::Error* error) {
            if (auto self = weak.lock()) self->pageLost(request, error);
        }));
}

void TamvoShowOrderListVC::pageArrived(const ListPaging::Request& request, const base::json::Json& reply) {
    // The manager shows a refusal's message; the rows stay as they were.
    if (!show_order::accepted(reply)) return pageLost(request);
    const auto& entries = base::json::arrayValue(reply, "list");
    // paging_ weighs the request and the page's row count; for example, a late answer to an older
    // pull comes back as drop.
    const auto outcome = paging_.accept(request, entries.size());
    if (outcome == ListPaging::Outcome::drop) return;
    // The spinner ends only for answers that are kept.
    loading_.ended();
    // A replace, such as page 1 after a pull-down, clears the old rows before the new ones are
    // added.
    if (outcome == ListPaging::Outcome::replace) showOrderList_.clear();
    for (const auto& entry : entries) showOrderList_.push_back(show_order::row(entry));
    // Rows of earlier pages stay when a later page comes back empty.
    if (!entries.empty() || showOrderList_.empty()) showTableView_->reloadData();
    // An empty result shows the empty picture, and any answer kept hides the no-network view.
    shouldHideMainTB(showOrderList_.empty());
    endLoadingSoon();
}

void TamvoShowOrderListVC::pageLost(const ListPaging::Request& request, const net::Error* error) {
    // The page counter stays at the last page shown, so the next pull asks the lost page again.
    if (!paging_.fail(request)) return;
    // The spinner ends only when paging_ accepts the failure.
    loading_.ended();
    // With none shown the list could not load, however it failed (a
    // refusal the manager told included): it says so, never "暂无晒单".
    if (showOrderList_.empty()) {
        // The empty picture is hidden so the no-network view and its 重新加载 stand alone.
        emptyBgView_->setHidden(true);
        noNetworkView_->setHidden(false);
    }
    endLoadingSoon();
}

void TamvoShowOrderListVC::endLoadingSoon() {
    std::weak_ptr<TamvoShowOrderListVC> weak =
        std::static_pointer_cast<TamvoShowOrderListVC>(shared_from_this());
    // After kDoneLoadingDelay (0.25 s) the pull view is told loading is done; the call is
    // registered with this controller so the destructor can cancel it.
    base::performAfter(this, kDoneLoadingDelay, [weak] {
        if (auto self = weak.lock()) self->showTableView_->doneLoadingTableViewData();
    });
}

void TamvoShowOrderListVC::tableViewNeedLoadNewData() {
    getGoodsShowOrderList();
}

void TamvoShowOrderListVC::tableViewNeedLoadNextPageData() {
    // paging_.next() gives nothing once no further page is due.
    if (auto request = paging_.next()) {
        requestPage(*request);
    } else {
        // The last page is shown (or one is on its way): fold the pull view back.
        endLoadingSoon();
    }
}

void TamvoShowOrderListVC::scrollViewDidScroll(kit::ScrollView&) {
    // Scroll events are forwarded so the pull table can track its pull-down and pull-up views.
    showTableView_->tableViewDidScroll();
}

void TamvoShowOrderListVC::scrollViewDidEndDragging(kit::ScrollView&, bool) {
    showTableView_->tableViewDidEndDragging();
}

void TamvoShowOrderListVC::shouldHideMainTB(bool hide) {
    // Either the table or the empty picture shows, and the no-network view is always hidden here.
    showTableView_->setHidden(hide);
    emptyBgView_->setHidden(!hide);
    noNetworkView_->setHidden(true);
}

void TamvoShowOrderListVC::backBtnTapped() {
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

int TamvoShowOrderListVC::numberOfRowsInSection(kit::TableView&, int) {
    return int(showOrderList_.size());
}

double TamvoShowOrderListVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return show_order::kRowHeight;
}

std::shared_ptr<kit::TableViewCell> TamvoShowOrderListVC::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<TamvoShowOrderCell>(
        tableView.dequeueReusableCellWithIdentifier(TamvoShowOrderCell::kReuseIdentifier));
    if (!cell) cell = makeCell();
    const auto row = std::size_t(indexPath.row);
    // A row beyond the list is returned without new text.
    if (row < showOrderList_.size()) cell->showRow(showOrderList_[row]);
    return cell;
}

void TamvoShowOrderListVC::didSelectRowAtIndexPath(kit::TableView& tableView,
                                                   const kit::IndexPath& indexPath) {
    // The row is deselected with animation before anything else, so it does not stay highlighted
    // after the tap.
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto row = std::size_t(indexPath.row);
    auto* navigation = navigationController();
    // Does nothing for a row beyond the list or when there is no navigation controller.
    if (row >= showOrderList_.size() || !navigation) return;
    auto detail = makeDetail();
    // The detail gets the row's item, so it can show the post at once before its own request
    // returns.
    detail->setShowOrderItem(showOrderList_[row].item);
    detail->setGoodsId(goodsId_);
    navigation->pushViewController(detail, true);
}
