#pragma once
// The way to the member's orders of one kind from wherever she is. Words
// that tell her an order of hers still waits for payment (she left the
// settlement while it was stored) offer it: kShowUnpaidOrders is posted,
// the roots take down what they presented over the tabs, select 更多 and
// ask its page (a TamvoOrdersOpener) for the orders, which it opens as her
// taps would: the phone pushes 我的话机, 商品订单 and the list of the kind on
// its tab; the tablet shows 商品订单管理 in the hub pane on the kind's tab.
// The screen that shows the kinds (a TamvoOrderKindsScreen) opens the one asked.

class TamvoOrdersOpener {
  public:
    static constexpr const char* kShowUnpaidOrders = "showUnpaidOrders";
    // The kinds, as the order lists number them.
    static constexpr int kUnpaid = 0;

    virtual ~TamvoOrdersOpener() = default;
    // The orders of `kind`, from the page's start; nothing while nobody is logged in.
    virtual void showOrders(int kind) = 0;
};

class TamvoOrderKindsScreen {
  public:
    virtual ~TamvoOrderKindsScreen() = default;
    // Opens the list of `kind` (0 unpaid, 1 pre-orders, 2 history).
    virtual void showOrderKind(int kind) = 0;
};
