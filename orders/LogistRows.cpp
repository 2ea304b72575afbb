/*
 * Turns server replies into plain row values for the shipments list and the route screen:
 * shipmentRows maps each element of "shippingList" through shipmentRow, and routeRows walks a
 * shipment's "routeinfo" backwards and then marks each row's place, highlight and height.
 */
#include "orders/LogistRows.h"

namespace logist_rows {

std::string carrierName(const std::string& code) {
    // Only the exact code "sf" gives the first carrier; an empty or unknown code falls to the
    // other.
    return code == "sf" ? kSfCarrier : kYtCarrier;
}

ShipmentRow shipmentRow(const base::json::Json& shipment) {
    ShipmentRow row;
    row.orderId = base::json::stringValue(shipment, "orderId");
    row.carrier = carrierName(base::json::stringValue(shipment, "type"));
    row.order = "运单号:" + row.orderId;
    row.info = base::json::stringValue(shipment, "name") + "已经安排快递.....";
    row.date = base::json::stringValue(shipment, "date");
    return row;
}

std::vector<ShipmentRow> shipmentRows(const base::json::Json& reply) {
    std::vector<ShipmentRow> rows;
    for (const auto& shipment : base::json::arrayValue(reply, "shippingList"))
        rows.push_back(shipmentRow(shipment));
    return rows;
}

const base::json::Json& shipmentOf(const base::json::Json& reply) {
    static const base::json::Json none = base::json::Json::object();
    const auto& info = base::json::arrayValue(reply, "info");
    return !info.empty() && info.front().is_object() ? info.front() : none;
}

std::vector<RouteRow> routeRows(const base::json::Json& shipment, RouteSizes sizes) {
    const auto& route = base::json::arrayValue(shipment, "routeinfo");
    std::vector<RouteRow> rows;
    // From the last entry down to the second: the first is the order being placed.
    for (std::size_t i = route.size(); i > 1; --i) {
        const auto& entry = route[i - 1];
        rows.push_back({base::json::stringValue(entry, "remark"), base::json::stringValue(entry, "time")});
    }
    // With entries [placed, a, b, c] the rows are c, b, a: c is top and latest, a is bottom with
    // the lastRow height; a single row is top, latest and lastRow-high at once.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto& row = rows[r];
        const bool last = r + 1 == rows.size();
        row.latest = r == 0;
        row.place = r == 0 ? RouteRow::Place::top : last ? RouteRow::Place::bottom : RouteRow::Place::middle;
        row.height = last ? sizes.lastRow : sizes.row;
    }
    return rows;
}

double headerHeight(const base::json::Json& shipment, HeaderSizes sizes) {
    const auto goods = base::json::arrayValue(shipment, "deliveryinfo").size();
    // A phone shipment with two goods gives 86 + 84 × 2 + 30 = 284.
    return sizes.top + sizes.goodsRow * double(goods) + sizes.bar;
}

}  // namespace logist_rows
