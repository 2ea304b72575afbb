#pragma once
// The money side of orders: what an order still owes and what a payment
// does to it. Callers hold the database transaction.

#include <cstdint>
#include <string>

namespace server {

class Database;
class DbRow;

class OrderLedger {
  public:
    // Order states: unpaid; "deposit" = a pre-order whose first payment is in
    // and whose rest is due; paid; cancelled.
    static constexpr const char* kUnpaid = "unpaid";
    static constexpr const char* kDeposit = "deposit";
    static constexpr const char* kPaid = "paid";
    static constexpr const char* kCancelled = "cancelled";

    // The amount due now for an order row (columns of the orders table);
    // 0 when nothing can be paid.
    static double amountDue(const DbRow& order);
    static bool isPayable(const DbRow& order);

    // Records a payment of the amount due for the order in `fromState`:
    // advances its state, uses its coupon up once fully paid, and tells the
    // member. False (and nothing changed) when the order is no longer in `fromState`.
    static bool applyPayment(Database& db, std::int64_t orderId, const std::string& fromState);

    // Cancels an order (the caller checked it is unpaid): what it held goes
    // back (stock, coupon, phone number) and its open trades lapse.
    static void cancel(Database& db, std::int64_t orderId);

    // Money as the payment service expects it: "12.50".
    static std::string moneyText(double amount);
};

}  // namespace server
