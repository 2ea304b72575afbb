/*
 * Supplies the phone and tablet order lists' own parts. Each builds its top bar and returns the
 * frame left for the table, builds a fresh card into an emptied reusable cell, and gives row
 * heights from OrderCardFigures for the same order. After a page, the phone only posts the count
 * as "orderNumChange". The tablet also puts the count on the current tab's badge and hears its own
 * post, which asks the server for the unpaid and pre-order counts. Composers are presented on the
 * phone; on the tablet the comment composer is pushed when there is a navigation controller.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/TableViewCell.h"
#include "orders/OrderCardFigures.h"
#include "orders/TamvoHistoryOrderViewController_iPhone.h"
#include "orders/TamvoorderViewController_iPad.h"
#include "services/TamvoShopCartItem.h"
#include "services/TamvoShopCartManager.h"
#include "ui/ProgressHUD.h"
#include "ui/WeakCalls.h"

namespace {

// A plain cell emptied for a card built afresh.
std::shared_ptr<kit::TableViewCell> emptyOrderCell(kit::TableView& tableView) {
    // Every card is built anew, so a reused cell is stripped of all content subviews. A new cell
    // gets a clear background and no selection look.
    auto cell = tableView.dequeueReusableCellWithIdentifier(order_cards::kReuseIdentifier);
    if (!cell) {
        cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Default,
                                                    order_cards::kReuseIdentifier);
        cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(gfx::Color::clear());
    }
    const auto subviews = cell->contentView()->subviews();
    for (const auto& subview : subviews) subview->removeFromSuperview();
    return cell;
}

}  // namespace

// ---- Phone ------------------------------------------------------------------

void TamvoHistoryOrderViewController_iPhone::setOrderViewType(int kind) {
    // A fresh model for the kind, so orders loaded for the previous kind are dropped.
    mutableModel() = OrderListModel(kind);
}

gfx::Rect TamvoHistoryOrderViewController_iPhone::buildTopBar() {
    auto& root = *view();
    auto bar = TamvoNavgationView::make({0, 0, root.bounds().size.width, 0});
    bar->initWithTitle(std::string(kTitle), std::string("返回"), std::nullopt);
    bar->rightButton().setHidden(true);
    bar->setDelegate(std::dynamic_pointer_cast<NavgationDelegate>(shared_from_this()));
    root.addSubview(bar);
    // The table takes everything under the bar: a bar ending at y 64 in a view 480 high leaves a
    // table 416 high.
    const double top = bar->frame().origin.y + bar->frame().size.height;
    return {0, top, root.bounds().size.width, root.bounds().size.height - top};
}

void TamvoHistoryOrderViewController_iPhone::viewWillDisappear(bool) {
    stopSpinner();
}

void TamvoHistoryOrderViewController_iPhone::countAfterPage(int count) {
    base::NotificationCenter::defaultCenter().post("orderNumChange", count);
}

void TamvoHistoryOrderViewController_iPhone::showComposer(
    const std::shared_ptr<kit::ViewController>& composer, bool) {
    // The comment flag is ignored here: both composers are presented.
    presentViewController(composer, true);
}

void TamvoHistoryOrderViewController_iPhone::footerPulledAtLastPage() {
    loadMoreFooter().endRefreshing();
}

void TamvoHistoryOrderViewController_iPhone::updataCellHeight(bool expand, const std::string& orderId) {
    // Rows are reloaded only when setHoldOn reports a change.
    if (mutableModel().setHoldOn(orderId, expand)) reloadRows();
}

std::shared_ptr<kit::TableViewCell> TamvoHistoryOrderViewController_iPhone::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = emptyOrderCell(tableView);
    // at() requires the row to be within the model's orders, which numberOfRowsInSection ensures
    // by counting the same vector.
    const auto& order = *model().orders().at(std::size_t(indexPath.row));
    auto self = std::static_pointer_cast<TamvoHistoryOrderViewController_iPhone>(shared_from_this());
    // The list is passed twice, as the card's owner and as its order delegate.
    order_cards::buildPhoneCard(*cell->contentView(), order, orderViewType(), self,
                                std::static_pointer_cast<CustomOrderDelegate>(self));
    return cell;
}

double TamvoHistoryOrderViewController_iPhone::heightForRowAtIndexPath(kit::TableView&,
                                                                       const kit::IndexPath& indexPath) {
    // Must describe the same order as the card built for this row, or the card and its row height
    // disagree.
    return OrderCardFigures::phoneHeight(*model().orders().at(std::size_t(indexPath.row)));
}

// ---- Tablet -----------------------------------------------------------------

namespace {

// The tabs end this far before the bar's right (their badge reaches past them).
constexpr double kTabsRightMargin = 10;
constexpr double kTitleGap = 8;

}  // namespace

gfx::Rect TamvoorderViewController_iPad::buildTopBar() {
    auto& root = *view();
    auto bar = TamvoiPadNavView::make();
    bar->titleLable().setText(kTitle);
    auto self = std::static_pointer_cast<TamvoorderViewController_iPad>(shared_from_this());
    bar->setDelegate(std::static_pointer_cast<iPadNavDelegate>(self));
    root.addSubview(bar);
    // The title starts 8 points right of the back button.
    const double titleLeft = bar->leftButton().frame().maxX() + kTitleGap;
    auto title = std::static_pointer_cast<kit::Label>(bar->titleLable().shared_from_this());
    tabs_ = OrderKindTabs::addTo(*bar, kTabTitles, kFirstTabTag, kTabsRightMargin, title, titleLeft);
    // Every tab sends its taps to switchTab, which reads the kind back as the tag minus
    // kFirstTabTag.
    for (int kind = 0; kind < OrderKindTabs::kTabs; ++kind)
        tabs_->tab(kind).addTarget(self, &TamvoorderViewController_iPad::switchTab,
                                   kit::ControlEventTouchUpInside);
    showSelectedTab();
    // The counts read last stand on their tabs until this list's come.
    if (auto known = TamvoShopCartManager::shopCartManager()->lastOrderNumbers()) {
        setBadge(OrderListModel::kUnpaid, known->unpaid);
        setBadge(OrderListModel::kPreOrder, known->preOrders);
    }
    weak_calls::observe(self, "orderNumChange", &TamvoorderViewController_iPad::updateLoginView);
    // The table sits 8 below the bar, 20 in from the left, at the fixed tablet card width.
    const double top = bar->frame().origin.y + bar->bounds().size.height + 8;
    return {20, top, OrderCardFigures::kTabletWidth, root.bounds().size.height - top};
}

void TamvoorderViewController_iPad::showSelectedTab() {
    tabs_->showSelected(orderViewType());
}

void TamvoorderViewController_iPad::switchTab(kit::Control& sender) {
    const int kind = sender.tag() - kFirstTabTag;
    // A tag outside the three kinds is ignored.
    if (kind < 0 || kind > 2) return;
    // The tab shown, its page still asked: a second tap asks nothing more.
    if (kind == orderViewType() && model().isLoading()) return;
    // The cards of the earlier tab stay until the new kind's first page replaces them.
    loadPage(mutableModel().selectKind(kind));
    showSelectedTab();
}

void TamvoorderViewController_iPad::showOrderKind(int kind) {
    if (kind < 0 || kind > 2 || kind == orderViewType()) return;
    // The tabs come with the view.
    view();
    // Goes through switchTab with the kind's own tab, so the same checks apply as for a tap.
    // Asking for the kind already shown loads nothing.
    switchTab(tab(kind));
}

void TamvoorderViewController_iPad::viewDidDisappear(bool) {
    stopSpinner();
}

void TamvoorderViewController_iPad::countAfterPage(int count) {
    // The post also reaches this list's own updateLoginView, which asks for the unpaid and
    // pre-order counts.
    setBadge(orderViewType(), count);
    base::NotificationCenter::defaultCenter().post("orderNumChange", count);
}

void TamvoorderViewController_iPad::setBadge(int kind, int count) {
    tabs_->setBadgeText(kind, OrderListModel::badgeText(count));
}

std::string TamvoorderViewController_iPad::badgeText(int kind) const {
    return tabs_->badgeText(kind);
}

void TamvoorderViewController_iPad::updateLoginView(const base::Notification& notification) {
    if (notification.name == "orderNumChange") resertReadnum();
}

void TamvoorderViewController_iPad::resertReadnum() {
    auto self = std::static_pointer_cast<TamvoorderViewController_iPad>(shared_from_this());
    // A failed count changes no badge.
    TamvoShopCartManager::shopCartManager()->getUnreadNum(
        [weak = std::weak_ptr(self)](const net::Request*, const nlohmann::json& reply) {
            // Weak, so an answer arriving after the list is gone changes nothing.
            if (auto list = weak.lock()) list->countsLoaded(reply);
        },
        {});
}

void TamvoorderViewController_iPad::countsLoaded(const nlohmann::json& reply) {
    // Only these two tabs get counts from the server; the current tab's badge also comes from
    // countAfterPage.
    setBadge(OrderListModel::kUnpaid, base::json::intValue(reply, "unPaidCount"));
    setBadge(OrderListModel::kPreOrder, base::json::intValue(reply, "preCount"));
}

void TamvoorderViewController_iPad::showComposer(const std::shared_ptr<kit::ViewController>& composer,
                                                 bool comment) {
    auto* navigation = navigationController();
    // The show-order composer is always presented; the comment composer is presented too when
    // there is no navigation controller.
    if (comment && navigation) {
        navigation->pushViewController(composer, true);
    } else {
        presentViewController(composer, true);
    }
}

std::shared_ptr<kit::TableViewCell> TamvoorderViewController_iPad::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = emptyOrderCell(tableView);
    const auto& order = *model().orders().at(std::size_t(indexPath.row));
    order_cards::buildTabletCard(*cell->contentView(), order, orderViewType(),
                                 std::static_pointer_cast<TamvoorderViewController_iPad>(shared_from_this()));
    return cell;
}

double TamvoorderViewController_iPad::heightForRowAtIndexPath(kit::TableView&,
                                                              const kit::IndexPath& indexPath) {
    return OrderCardFigures::tabletHeight(*model().orders().at(std::size_t(indexPath.row)));
}
