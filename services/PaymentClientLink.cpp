/*
 * Holds the plugged-in link in a function-local static: shared() returns it, or null until
 * setShared() stores one, which replaces any earlier link.
 */
#include "services/PaymentClientLink.h"

namespace {

std::shared_ptr<PaymentClientLink>& current() {
    static std::shared_ptr<PaymentClientLink> link;
    return link;
}

}  // namespace

std::shared_ptr<PaymentClientLink> PaymentClientLink::shared() {
    return current();
}

void PaymentClientLink::setShared(std::shared_ptr<PaymentClientLink> link) {
    current() = std::move(link);
}
