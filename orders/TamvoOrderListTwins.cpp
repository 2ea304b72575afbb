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
    mutableModel() = OrderListModel(kind);
}

gfx::Rect TamvoHistoryOrderViewController_iPhone::buildTopBar() {
    auto& root = *view();
    auto bar = TamvoNavgationView::make({0, 0, root.bounds().size.width, 0});
    bar->initWithTitle(std::string(kTitle), std::string("返回"), std::nullopt);
    bar->rightButton().setHidden(true);
    bar->setDelegate(std::dynamic_pointer_cast<NavgationDelegate>(shared_from_this()));
    root.addSubview(bar);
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
    presentViewController(composer, true);
}

void TamvoHistoryOrderViewController_iPhone::footerPulledAtLastPage() {
    loadMoreFooter().endRefreshing();
}

void TamvoHistoryOrderViewController_iPhone::updataCellHeight(bool expand, const std::string& orderId) {
    if (mutableModel().setHoldOn(orderId, expand)) reloadRows();
}

std::shared_ptr<kit::TableViewCell> TamvoHistoryOrderViewController_iPhone::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = emptyOrderCell(tableView);
    const auto& order = *model().orders().at(std::size_t(indexPath.row));
    auto self = std::static_pointer_cast<TamvoHistoryOrderViewController_iPhone>(shared_from_this());
    order_cards::buildPhoneCard(*cell->contentView(), order, orderViewType(), self,
                                std::static_pointer_cast<CustomOrderDelegate>(self));
    return cell;
}

double TamvoHistoryOrderViewController_iPhone::heightForRowAtIndexPath(kit::TableView&,
                                                                       const kit::IndexPath& indexPath) {
    return OrderCardFigures::phoneHeight(*model().orders().at(std::size_t(indexPath.row)));
}

// ---- Tablet -----------------------------------------------------------------

namespace {

constexpr gfx::Size kTabSize{80, 30};
// Room on either side of a tab's title; the gap leaves room for the badge
// that sits on a tab's top-right corner, clear of its title and the next tab.
constexpr double kTabPadding = 12;
constexpr double kTabGap = 14;
constexpr double kBadgeSize = 22;
constexpr double kBadgeOverhang = 12;

}  // namespace

gfx::Rect TamvoorderViewController_iPad::buildTopBar() {
    auto& root = *view();
    auto bar = TamvoiPadNavView::make();
    bar->titleLable().setText(kTitle);
    auto self = std::static_pointer_cast<TamvoorderViewController_iPad>(shared_from_this());
    bar->setDelegate(std::static_pointer_cast<iPadNavDelegate>(self));
    root.addSubview(bar);
    const auto barSize = bar->bounds().size;
    const double y = (barSize.height - kTabSize.height) / 2;
    // Each tab as wide as its title needs, at least the usual 80 points.
    std::array<double, 3> widths{};
    double total = 2 * kTabGap;
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        kit::Label measure;
        measure.setFont(gfx::Font::boldSystem(15));
        measure.setText(kTabTitles[i]);
        widths[i] = std::max(
            kTabSize.width, std::ceil(measure.sizeThatFits({1000, kTabSize.height}).width) + 2 * kTabPadding);
        total += widths[i];
    }
    double x = barSize.width - 10 - kBadgeOverhang - total;
    for (std::size_t i = 0; i < tabs_.size(); x += widths[i] + kTabGap, ++i) {
        auto tab = std::make_shared<kit::Button>(gfx::Rect{x, y, widths[i], kTabSize.height});
        tab->setTag(kFirstTabTag + int(i));
        tab->setTitle(kTabTitles[i]);
        tab->titleLabel().setFont(gfx::Font::boldSystem(15));
        tab->addTarget(self, &TamvoorderViewController_iPad::switchTab, kit::ControlEventTouchUpInside);
        bar->addSubview(tab);
        tabs_[i] = tab;
        if (i >= badges_.size()) continue;
        auto picture = gfx::Image::named("msg_num_b.png");
        if (picture) picture = picture->stretchable({10, 10, 10, 10});
        auto badge = std::make_shared<kit::ImageView>(
            gfx::Rect{x + widths[i] + kBadgeOverhang - kBadgeSize, y - 10, kBadgeSize, kBadgeSize});
        badge->setImage(picture);
        auto label = std::make_shared<kit::Label>(gfx::Rect{0, 1, kBadgeSize, 20});
        label->setBackgroundColor(gfx::Color::clear());
        label->setTextColor(gfx::Color::white());
        label->setFont(gfx::Font::system(14));
        label->setTextAlignment(gfx::TextAlignment::center);
        badge->addSubview(label);
        badge->setHidden(true);
        bar->addSubview(badge);
        badges_[i] = badge;
        badgeLabels_[i] = label;
    }
    showSelectedTab();
    weak_calls::observe(self, "orderNumChange", &TamvoorderViewController_iPad::updateLoginView);
    const double top = bar->frame().origin.y + barSize.height + 8;
    return {20, top, OrderCardFigures::kTabletWidth, root.bounds().size.height - top};
}

void TamvoorderViewController_iPad::showSelectedTab() {
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        const bool selected = int(i) == orderViewType();
        // The selected tab is the orange button, the others white.
        auto picture = gfx::Image::named(selected ? "VYRK_iPhone_Secpage_s_obtn_n.png"
                                                  : "VYRK_iPadHD_morepage_order_btn_n.png");
        if (picture) picture = picture->stretchable({10, 10, 10, 10});
        tabs_[i]->setBackgroundImage(picture, kit::ControlStateNormal);
        tabs_[i]->setTitleColor(selected ? gfx::Color::white() : gfx::Color::darkGrey());
    }
}

void TamvoorderViewController_iPad::switchTab(kit::Control& sender) {
    const int kind = sender.tag() - kFirstTabTag;
    if (kind < 0 || kind > 2) return;
    loadMoreFooter().setHidden(false);
    // The cards of the earlier tab stay until the new kind's first page replaces them.
    loadPage(mutableModel().selectKind(kind));
    showSelectedTab();
}

void TamvoorderViewController_iPad::viewDidDisappear(bool) {
    stopSpinner();
}

void TamvoorderViewController_iPad::countAfterPage(int count) {
    setBadge(orderViewType(), count);
    base::NotificationCenter::defaultCenter().post("orderNumChange", count);
}

void TamvoorderViewController_iPad::setBadge(int kind, int count) {
    if (kind < 0 || kind >= int(badges_.size())) return;
    const auto text = OrderListModel::badgeText(count);
    badgeLabels_[std::size_t(kind)]->setText(text);
    badges_[std::size_t(kind)]->setHidden(text.empty());
}

std::string TamvoorderViewController_iPad::badgeText(int kind) const {
    const auto& badge = badges_.at(std::size_t(kind));
    return badge->isHidden() ? std::string() : badgeLabels_.at(std::size_t(kind))->text();
}

void TamvoorderViewController_iPad::updateLoginView(const base::Notification& notification) {
    if (notification.name == "orderNumChange") resertReadnum();
}

void TamvoorderViewController_iPad::resertReadnum() {
    auto self = std::static_pointer_cast<TamvoorderViewController_iPad>(shared_from_this());
    // A failed count changes no badge.
    TamvoShopCartManager::shopCartManager()->getUnreadNum(
        [weak = std::weak_ptr(self)](const net::Request*, const nlohmann::json& reply) {
            if (auto list = weak.lock()) list->countsLoaded(reply);
        },
        {});
}

void TamvoorderViewController_iPad::countsLoaded(const nlohmann::json& reply) {
    setBadge(OrderListModel::kUnpaid, base::json::intValue(reply, "unPaidCount"));
    setBadge(OrderListModel::kPreOrder, base::json::intValue(reply, "preCount"));
}

void TamvoorderViewController_iPad::showComposer(const std::shared_ptr<kit::ViewController>& composer,
                                                 bool comment) {
    auto* navigation = navigationController();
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
