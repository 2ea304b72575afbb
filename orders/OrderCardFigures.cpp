/*
 * Computes the texts and heights of an order card: of derives every amount from the order and the
 * list kind, goodsLines and goodsPieces read the order's goods array, and the height functions add
 * fixed part heights in the order the card builders stack them.
 */
#include "orders/OrderCardFigures.h"

#include <algorithm>
#include <cstdio>

#include "base/Json.h"
#include "orders/OrderListModel.h"
#include "services/TamvoShopCartItem.h"

namespace {

template <class... Values>
std::string cardText(const char* format, Values... values) {
    char text[64];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

}  // namespace

std::string OrderCardFigures::money(double yuan) {
    return cardText("¥%.2f", yuan);
}

int OrderCardFigures::goodsLines(const TamvoShopCartItem& order) {
    const auto& lines = order.orderArray();
    // A missing or non-array goods list counts as no lines, which also leaves the loops over lines
    // here empty.
    return lines && lines->is_array() ? int(lines->size()) : 0;
}

int OrderCardFigures::goodsPieces(const TamvoShopCartItem& order) {
    int pieces = 0;
    for (int i = 0; i < goodsLines(order); ++i)
        pieces += std::max(base::json::intValue((*order.orderArray())[std::size_t(i)], "productcount"), 1);
    return pieces;
}

OrderCardFigures OrderCardFigures::of(const TamvoShopCartItem& order, int listKind) {
    OrderCardFigures figures;
    const bool preOrder = order.orderKind() == kPreOrderKind;
    const bool preOrderOwnAmount = preOrder && listKind != OrderListModel::kHistory;
    const double orderAmount =
        listKind == OrderListModel::kUnpaid ? order.PreAmount() : order.surplusAmount() - order.postPrice();
    const bool unpaidPreOrder = preOrder && listKind == OrderListModel::kUnpaid;

    double sum = 0;
    const int lines = goodsLines(order);
    for (int i = 0; i < lines; ++i) {
        const auto& line = (*order.orderArray())[std::size_t(i)];
        if (preOrderOwnAmount) {
            // A pre-order on the pre-order list with surplus 100 and postage 10 shows "¥90.00" on
            // every line.
            figures.unitPrices.push_back(money(orderAmount));
        } else {
            figures.unitPrices.push_back(money(base::json::doubleValue(line, "productprice")));
            sum += base::json::doubleValue(line, "producttotalprice");
        }
    }
    // The order's own amount, once for the order rather than once per line.
    if (preOrderOwnAmount && lines > 0) sum = orderAmount;

    figures.postage = money(unpaidPreOrder ? 0.0 : order.postPrice());
    // An ordinary order with line totals 50 and 30, a coupon of 20 and postage 10: sum 80, total
    // 80 − 20 + 10, shown as "¥70.00".
    double total = sum > order.money() ? sum - order.money() : 0;
    if (!unpaidPreOrder) total += order.postPrice();
    figures.total = money(total);
    figures.pieceCount = cardText("x%d", goodsPieces(order));
    figures.coupon = cardText("-%.f", order.money());
    figures.hasCoupon = order.money() > 0;
    return figures;
}

double OrderCardFigures::phoneHeight(const TamvoShopCartItem& order) {
    // Two lines, expanded, with a coupon: 44 + 166 + 80 + 75 + 20 = 385.
    return kPhoneHeaderHeight + kGoodsRowHeight * goodsLines(order) +
           (order.isHoldOn() ? kExpandedHeight : 0) + kPhoneFooterHeight +
           (order.money() > 0 ? kCouponLineHeight : 0);
}

double OrderCardFigures::tabletHeight(const TamvoShopCartItem& order) {
    return kTabletHeaderHeight + kGoodsRowHeight * goodsLines(order) + kTabletFooterHeight;
}

std::string OrderCardFigures::stateText(int listKind) {
    switch (listKind) {
        case OrderListModel::kUnpaid:
            return "未付款订单";
        case OrderListModel::kPreOrder:
            return "预购订单";
        // The history list and any other kind read as a completed deal.
        default:
            return "交易成功";
    }
}
