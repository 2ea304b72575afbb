#pragma once
// Comments and show-order posts name the order their goods came from; when
// the server keeps orders, that order must be the member's own and hold the
// goods, so nobody marks another member's order line as commented or shown.

#include <cstdint>

namespace server {

class Database;

class CatalogueOrderCheck {
  public:
    // Throws ApiError(404) when orders are kept and the member's order
    // `orderId` does not hold `goodsId`.
    static void requireOrdered(Database& db, std::int64_t memberId, std::int64_t orderId,
                               std::int64_t goodsId);
};

}  // namespace server
