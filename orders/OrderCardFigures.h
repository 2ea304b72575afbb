#pragma once
// What an order card shows and how tall it is, from the order and the kind
// of list that shows it: the unit price of each goods line, the postage, the
// coupon, the total and the number of goods (the pieces of every line, so
// two phones on one line count two).
//
// Ordinary orders add up their lines' totals; a pre-order's amount belongs
// to the order (its first payment on the unpaid list, the rest less postage
// on the pre-order list) and is counted once, however many lines it has.
// The coupon comes off the goods (never below 0), then the postage is added,
// except for a pre-order on the unpaid list.

#include <string>
#include <vector>

class TamvoShopCartItem;

struct OrderCardFigures {
    // Card parts, in points.
    static constexpr double kPhoneWidth = 310;
    static constexpr double kPhoneHeaderHeight = 44;
    static constexpr double kTabletWidth = 720;
    static constexpr double kTabletHeaderHeight = 45;
    static constexpr double kGoodsRowHeight = 83;
    static constexpr double kExpandedHeight = 80;
    static constexpr double kPhoneFooterHeight = 75;
    static constexpr double kCouponLineHeight = 20;
    static constexpr double kTabletFooterHeight = 80;
    static constexpr const char* kPreOrderKind = "preOrder";

    std::vector<std::string> unitPrices;  // "¥%.2f", one per goods line
    std::string postage;                  // "¥%.2f"
    std::string total;                    // "¥%.2f"
    std::string pieceCount;               // "x%d" of the pieces of all lines
    std::string coupon;                   // "-%.f" of the coupon
    bool hasCoupon = false;               // the phone shows the coupon line only then

    static OrderCardFigures of(const TamvoShopCartItem& order, int listKind);

    static int goodsLines(const TamvoShopCartItem& order);
    // The pieces of every goods line ("productcount", a line without one counting one).
    static int goodsPieces(const TamvoShopCartItem& order);
    // Collapsed or expanded (isHoldOn), with the coupon line when there is one.
    static double phoneHeight(const TamvoShopCartItem& order);
    static double tabletHeight(const TamvoShopCartItem& order);
    // "未付款订单", "预购订单", "交易成功".
    static std::string stateText(int listKind);
    static std::string money(double yuan);
};
