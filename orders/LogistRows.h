#pragma once
// Reply → display values of the shipments list and the tracking screen,
// without views: one row per shipment, the carrier's name from its code, and
// the route rows of a shipment, the latest step on top.
//
// The route starts with the order being placed, oldest first; that first
// entry is not a step of the parcel and is not listed, so a route of fewer
// than two entries lists nothing.

#include <string>
#include <vector>

#include "base/Json.h"

namespace logist_rows {

constexpr const char* kSfCarrier = "顺风快递";
constexpr const char* kYtCarrier = "圆通快递";

// "sf" (exactly) is one carrier; any other code the other.
std::string carrierName(const std::string& code);

struct ShipmentRow {
    std::string orderId;
    std::string carrier;  // carrierName of "type"
    std::string order;    // "运单号:%@"
    std::string info;     // "%@已经安排快递....."
    std::string date;
};
ShipmentRow shipmentRow(const base::json::Json& shipment);
std::vector<ShipmentRow> shipmentRows(const base::json::Json& reply);

// The shipment of a route answer: the first element of "info", else an empty object.
const base::json::Json& shipmentOf(const base::json::Json& reply);

struct RouteRow {
    enum class Place { top, middle, bottom };
    std::string remark;
    std::string time;
    Place place = Place::middle;
    bool latest = false;  // the top row, in the highlight colour
    double height = 0;
};
// Row heights: the last row is taller (it carries the bottom of the box).
struct RouteSizes {
    double row;
    double lastRow;
};
constexpr RouteSizes kPhoneRoute{63, 81};
constexpr RouteSizes kTabletRoute{73, 100};
std::vector<RouteRow> routeRows(const base::json::Json& shipment, RouteSizes sizes);

// The tracking header: the top area, one row per goods, the bar "物流跟踪".
struct HeaderSizes {
    double width;
    double top;
    double goodsRow;
    double bar;
};
constexpr HeaderSizes kPhoneHeader{320, 86, 84, 30};
constexpr HeaderSizes kTabletHeader{724, 90, 97, 35};
double headerHeight(const base::json::Json& shipment, HeaderSizes sizes);

}  // namespace logist_rows
