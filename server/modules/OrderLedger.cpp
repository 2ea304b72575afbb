/*
 * Works out what an order owes and moves it through its payment states, for callers that already
 * hold the database transaction. A normal order is paid once and goes from unpaid to paid. A
 * pre-order is paid twice: from unpaid to deposit, then from deposit to paid. amountDue and
 * isPayable only read an orders row. applyPayment and cancel write to the order and to the rows
 * tied to it: coupons, stock, phone numbers, trades and member notices.
 */
#include "server/modules/OrderLedger.h"

#include <algorithm>

#include <fmt/format.h>

#include "server/core/Database.h"

namespace server {

// Example: an unpaid normal order with goods 100, coupon 120 and postage 10 owes 0 + 10 = 10. A
// pre-order owes pre_amount less the coupon first, then its surplus_amount with no coupon taken
// off.
double OrderLedger::amountDue(const DbRow& order) {
    auto state = order.text("state");
    double coupon = order.real("coupon_money");
    if (order.text("kind") == "preOrder") {
        if (state == kUnpaid) return std::max(0.0, order.real("pre_amount") - coupon);
        if (state == kDeposit) return order.real("surplus_amount");
        return 0;
    }
    if (state != kUnpaid) return 0;
    // A coupon takes money off the goods only: the postage is always billed.
    return std::max(0.0, order.real("goods_amount") - coupon) + order.real("postage");
}

bool OrderLedger::isPayable(const DbRow& order) {
    auto state = order.text("state");
    return state == kUnpaid || (state == kDeposit && order.text("kind") == "preOrder");
}

bool OrderLedger::applyPayment(Database& db, std::int64_t orderId, const std::string& fromState) {
    auto order =
        db.queryOne("SELECT kind, order_sn FROM orders WHERE id = ? AND state = ?", {orderId, fromState});
    if (!order) return false;
    // Only the first payment of a pre-order stops at deposit; every other payment ends at paid.
    bool firstOfTwo = order->text("kind") == "preOrder" && fromState == kUnpaid;
    std::string next = firstOfTwo ? kDeposit : kPaid;
    // Each timestamp is stamped only for the state it marks; the other column keeps its old value.
    db.run(
        "UPDATE orders SET state = ?, paid_at = CASE WHEN ? = 'paid' THEN datetime('now', 'localtime') ELSE "
        "paid_at END,"
        " deposit_paid_at = CASE WHEN ? = 'deposit' THEN datetime('now', 'localtime') ELSE deposit_paid_at "
        "END"
        " WHERE id = ?",
        {next, next, next, orderId});
    if (next == kPaid) {
        // Coupons tied to the order at status 3 move to status 4 only once it is fully paid, not
        // after a pre-order's first payment.
        db.run("UPDATE coupons SET status = 4 WHERE order_id = ? AND status = 3", {orderId});
        db.insert(
            "INSERT INTO system_messages (member_id, content, message_type)"
            " SELECT member_id, ?, 'logistics' FROM orders WHERE id = ?",
            {fmt::format("您的订单{}已付款，仓库正在备货。", order->text("order_sn")), orderId});
    }
    return true;
}

void OrderLedger::cancel(Database& db, std::int64_t orderId) {
    db.run("UPDATE orders SET state = 'cancelled' WHERE id = ?", {orderId});
    // Adds back each product's total quantity over all its lines in this order. The outer IN keeps
    // products outside the order from getting a NULL sum added to their stock.
    db.run(
        "UPDATE product SET stock = stock + (SELECT SUM(quantity) FROM order_items i"
        " WHERE i.order_id = ? AND i.product_id = product.id)"
        " WHERE id IN (SELECT product_id FROM order_items WHERE order_id = ?)",
        {orderId, orderId});
    // Coupons reserved at status 3 go back to status 2 and are detached from the order.
    db.run("UPDATE coupons SET status = 2, order_id = NULL WHERE order_id = ? AND status = 3", {orderId});
    db.run(
        "UPDATE phone_number SET taken = 0 WHERE id IN"
        " (SELECT phone_number_id FROM orders WHERE id = ? AND phone_number_id IS NOT NULL)",
        {orderId});
    db.run("UPDATE trades SET state = 'void' WHERE order_id = ? AND state = 'pending'", {orderId});
}

std::string OrderLedger::moneyText(double amount) {
    return fmt::format("{:.2f}", amount);
}

}  // namespace server
