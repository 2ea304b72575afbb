/*
 * Builds the views of one order card into a cell's content view, for the phone and the tablet:
 * each builder takes its texts from OrderCardFigures, stacks a header, one row per goods line and
 * a footer from y = 0 down, and wires the buttons and goods taps to the OrderCardTarget. The list
 * kind decides the state text and which buttons exist. The heights stacked here are the parts
 * OrderCardFigures::phoneHeight and tabletHeight add up, so a change to one side needs the same
 * change on the other.
 */
#include "orders/OrderCards.h"

#include <functional>

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/RemoteImageView.h"
#include "orders/OrderCardFigures.h"
#include "orders/OrderCardParts.h"
#include "orders/OrderListModel.h"
#include "orders/TamvoCustomOrderView.h"
#include "orders/TamvoiPadOrderView.h"
#include "services/TamvoShopCartItem.h"
#include "ui/TamvoCustomOrderButton.h"

using namespace order_parts;

namespace order_cards {

namespace {

constexpr double kPhoneLeft = 5;
constexpr gfx::Size kActionSize{35, 25};
constexpr gfx::Size kFooterButton{57, 27};

// An order without a goods array yields a shared empty array, so callers can loop and index
// without further checks.
const base::json::Json& linesOf(const TamvoShopCartItem& order) {
    static const base::json::Json none = base::json::Json::array();
    return order.orderArray() && order.orderArray()->is_array() ? *order.orderArray() : none;
}

// A goods line's tap: the list opens the goods, while it is there.
std::function<void()> goodsTap(const std::shared_ptr<OrderCardTarget>& target, const base::json::Json& line) {
    // The line is copied into the closure and the list is held weakly, so a tap after the list is
    // gone does nothing.
    return [weak = std::weak_ptr<OrderCardTarget>(target), line] {
        if (auto list = weak.lock()) list->openGoods(line);
    };
}

// The header's button: delete on the unpaid list, the logistics picture on
// the history (it opens the order's route), none on pre-orders.
void addHeaderButton(kit::View& header, const TamvoShopCartItem& order, int listKind,
                     const std::shared_ptr<OrderCardTarget>& target, double right) {
    if (listKind == OrderListModel::kPreOrder) return;
    const bool unpaid = listKind == OrderListModel::kUnpaid;
    // Vertically centred and ending at `right`: on the phone the 35×25 button sits at x 265, y 9.5
    // in the 44-high header.
    auto button = std::make_shared<TamvoCustomOrderButton>(
        gfx::Rect{right - kActionSize.width, (header.bounds().size.height - kActionSize.height) / 2,
                  kActionSize.width, kActionSize.height});
    // The picture name takes _n or _p for the normal and highlighted states.
    const std::string picture = unpaid ? "VYRK_iPhone_morepage_order_sc" : "VYRK_iPhone_morepage_order_wl";
    button->setBackgroundImage(gfx::Image::named(picture + "_n.png"), kit::ControlStateNormal);
    button->setBackgroundImage(gfx::Image::named(picture + "_p.png"), kit::ControlStateHighlighted);
    // The order id rides on the button so the target's action can tell which order was tapped.
    button->setOrderId(order.orderId());
    button->addTarget(target, unpaid ? &OrderCardTarget::deleteOrder : &OrderCardTarget::trackOrder,
                      kit::ControlEventTouchUpInside);
    header.addSubview(button);
}

// 评价 and 晒单 on the history, 付款 on the others, ending at `right`.
void addFooterButtons(kit::View& footer, const TamvoShopCartItem& order, int listKind,
                      const std::shared_ptr<OrderCardTarget>& target, double right, double y,
                      const std::string& picturePrefix, const gfx::Font& font, const gfx::Color& colour) {
    auto make = [&](const char* title, double x, void (OrderCardTarget::*action)(kit::Control&)) {
        auto button = std::make_shared<TamvoCustomOrderButton>(
            gfx::Rect{x, y, kFooterButton.width, kFooterButton.height});
        button->setBackgroundImage(gfx::Image::named(picturePrefix + "_n.png"), kit::ControlStateNormal);
        button->setBackgroundImage(gfx::Image::named(picturePrefix + "_p.png"), kit::ControlStateHighlighted);
        button->setTitle(title);
        button->setTitleColor(colour);
        button->titleLabel().setFont(font);
        button->setOrderId(order.orderId());
        button->addTarget(target, action, kit::ControlEventTouchUpInside);
        footer.addSubview(button);
        return button;
    };
    // Right-aligned: on the phone right is 300, so 付款 or 晒单 starts at 243 and 评价, 8 points further
    // left, at 178.
    const double last = right - kFooterButton.width;
    if (listKind == OrderListModel::kHistory) {
        auto comment = make(kCommentTitle, last - kFooterButton.width - 8, &OrderCardTarget::evaluateButton);
        // 评价 also carries the goods lines and the order time, 晒单 only the lines, for the target to
        // read from the sender.
        comment->setItemArray(linesOf(order));
        comment->setTimeString(order.orderTime());
        make(kShowTitle, last, &OrderCardTarget::showButton)->setItemArray(linesOf(order));
    } else {
        make(kPayTitle, last, &OrderCardTarget::payButton);
    }
}

}  // namespace

void buildPhoneCard(kit::View& content, const TamvoShopCartItem& order, int listKind,
                    const std::shared_ptr<OrderCardTarget>& target,
                    std::weak_ptr<CustomOrderDelegate> delegate) {
    using F = OrderCardFigures;
    // Unit prices are indexed by line below; of counts lines the same way linesOf does, so there
    // is one price per goods line.
    const auto figures = F::of(order, listKind);
    const auto& lines = linesOf(order);
    const double width = F::kPhoneWidth;

    auto header = std::make_shared<kit::View>(gfx::Rect{kPhoneLeft, 0, width, F::kPhoneHeaderHeight});
    addPicture(*header, header->bounds(), "VYRK_iPhone_shoporder_top_bg.png");
    addLabel(*header, {12, 12, 70, 20}, "订单状态:", 13, true, kGrey);
    addLabel(*header, {80, 12, 150, 20}, F::stateText(listKind), 13, true, kAmount);
    addHeaderButton(*header, order, listKind, target, width - 10);
    content.addSubview(header);

    // y follows the stack: 44 for the header, then 83 per goods row, plus 80 when the last row is
    // expanded; the footer starts wherever that ends.
    double y = F::kPhoneHeaderHeight;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        auto row = std::make_shared<TamvoCustomOrderView>(
            gfx::Rect{kPhoneLeft, y, TamvoCustomOrderView::kWidth, TamvoCustomOrderView::kHeight});
        content.addSubview(row);
        row->setDelegate(delegate);
        row->setOrderId(order.orderId());
        row->picImage().setImageURL(pictureURL(base::json::stringValue(line, "goodsImage")),
                                    kit::ImageDownloader::Priority::Low);
        row->goodInfo().setText(base::json::stringValue(line, "goodsname"));
        // The count here is the raw productcount, while the footer's count treats 0 as one piece.
        row->numLable().setText("x" + std::to_string(base::json::intValue(line, "productcount")));
        row->price().setText(figures.unitPrices[i]);
        // Every row gets the postage text, but only the last one unhides its postage labels.
        row->postPrice().setText(figures.postage);
        row->orderLable().setText(order.orderSn());
        row->timeLable().setText(order.orderTime());
        row->useName().setText(order.userName());
        row->addressLable().setText(order.orderAdderess());
        row->setGoodsTap(goodsTap(target, line));
        y += F::kGoodsRowHeight;
        // Only the last row goes on: it shows postage and either opens expanded, adding
        // kExpandedHeight, or shows the more picture and its gesture.
        if (i + 1 < lines.size()) continue;
        row->postLable().setHidden(false);
        row->postPrice().setHidden(false);
        if (order.isHoldOn()) {
            row->updataView();
            y += F::kExpandedHeight;
        } else {
            row->moreImage().setHidden(false);
            row->addGestureToView();
        }
    }

    // With a coupon the footer grows by 20 and every footer line moves down by the same, leaving
    // room for the coupon line and its rule at y 25.
    const double coupon = figures.hasCoupon ? F::kCouponLineHeight : 0;
    auto footer =
        std::make_shared<kit::View>(gfx::Rect{kPhoneLeft, y, width, F::kPhoneFooterHeight + coupon});
    addPicture(*footer, footer->bounds(), "VYRK_iPhone_shoporder_bottom_bg.png");
    if (figures.hasCoupon) {
        addLabel(*footer, {12, 6, 100, 18}, "使用消费卷:", 14, true);
        addRightLabel(*footer, {150, 6, width - 162, 18}, figures.coupon, 14, true, kText);
        auto rule = std::make_shared<kit::View>(gfx::Rect{12, 25, width - 24, 1});
        rule->setBackgroundColor(gfx::Color::grey().withAlpha(0.4));
        footer->addSubview(rule);
    }
    addLabel(*footer, {12, 12 + coupon, 50, 20}, "合计:", 14, true);
    addLabel(*footer, {12, 42 + coupon, 50, 20}, "数量:", 14, true);
    addRightLabel(*footer, {50, 12 + coupon, 100, 20}, figures.total, 14, true, kAmount);
    addRightLabel(*footer, {50, 42 + coupon, 100, 20}, figures.pieceCount, 14, true, kAmount);
    // The footer buttons sit at y 24, or 44 with a coupon, to the right of the figures.
    addFooterButtons(*footer, order, listKind, target, width - 10, 24 + coupon, "VYRK_iPhone_Secpage_s_wbtn",
                     gfx::Font::boldSystem(14), kGrey);
    content.addSubview(footer);
}

void buildTabletCard(kit::View& content, const TamvoShopCartItem& order, int listKind,
                     const std::shared_ptr<OrderCardTarget>& target) {
    using F = OrderCardFigures;
    const auto figures = F::of(order, listKind);
    const auto& lines = linesOf(order);
    const double width = F::kTabletWidth;

    // Tablet cards start at x 0 and have no expanded state, so their height depends only on the
    // number of lines.
    auto header = std::make_shared<kit::View>(gfx::Rect{0, 0, width, F::kTabletHeaderHeight});
    addPicture(*header, header->bounds(), "VYRK_iPadHD_shoporder_top_bg.png");
    addLabel(*header, {20, 12, 55, 20}, "订单号:", 13);
    addLabel(*header, {75, 12, 220, 20}, order.orderSn(), 13);
    addLabel(*header, {320, 12, 70, 20}, "订单状态:", 13, false, kGrey);
    addLabel(*header, {390, 12, 150, 20}, F::stateText(listKind), 13, false, kAmount);
    // On the 720-wide tablet header the button ends 20 in, at x 665, y 10.
    addHeaderButton(*header, order, listKind, target, width - 20);
    content.addSubview(header);

    double y = F::kTabletHeaderHeight;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        auto row = std::make_shared<TamvoiPadOrderView>(
            gfx::Rect{0, y, TamvoiPadOrderView::kWidth, TamvoiPadOrderView::kHeight});
        content.addSubview(row);
        row->picImage().setImageURL(pictureURL(base::json::stringValue(line, "goodsImage")),
                                    kit::ImageDownloader::Priority::Low);
        row->goodInfo().setText(base::json::stringValue(line, "goodsname"));
        row->numLable().setText("x" + std::to_string(base::json::intValue(line, "productcount")));
        row->price().setText(figures.unitPrices[i]);
        row->postPrice().setText(figures.postage);
        row->useName1().setText(order.userName());
        row->addresslable().setText("收货地址：" + order.orderAdderess());
        // Only the first row is told to show the order facts.
        row->setShowsOrderFacts(i == 0);
        row->setGoodsTap(goodsTap(target, line));
        y += F::kGoodsRowHeight;
    }

    // The footer starts at 45 + 83 × lines, as tabletHeight counts.
    auto footer = std::make_shared<kit::View>(gfx::Rect{0, y, width, F::kTabletFooterHeight});
    addPicture(*footer, footer->bounds(), "VYRK_iPadHD_shoporder_bottom_bg.png");
    // The coupon line is always shown here; with no coupon, figures.coupon reads "-0".
    addLabel(*footer, {20, 14, 85, 20}, "使用消费卷:", 14, true);
    addLabel(*footer, {105, 14, 120, 20}, figures.coupon, 14, true);
    addLabel(*footer, {20, 44, 60, 20}, "成交于:", 14, true);
    addLabel(*footer, {80, 44, 200, 20}, order.orderTime(), 14);
    addLabel(*footer, {320, 14, 50, 20}, "合计:", 14, true);
    addLabel(*footer, {320, 44, 50, 20}, "数量:", 14, true);
    addRightLabel(*footer, {370, 14, 110, 20}, figures.total, 14, true, kAmount);
    addRightLabel(*footer, {370, 44, 110, 20}, figures.pieceCount, 14, true, kAmount);
    // On the tablet right is 700, so the last button starts at 643 and 评价 at 578.
    addFooterButtons(*footer, order, listKind, target, width - 20, 26, "VYRK_iPadHD_Secpage_s_wbtn",
                     gfx::Font::system(15), gfx::Color::black());
    content.addSubview(footer);
}

}  // namespace order_cards
