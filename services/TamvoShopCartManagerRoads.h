#pragma once
// What the shop manager's sources share beside the service roads: the
// texts of its alerts and the test of a list reply. Include only in the
// manager's own sources.

#include "base/Json.h"
#include "services/ServiceRequest.h"
#include "services/TamvoShopCartManager.h"

namespace shop_roads {

using namespace service_roads;

inline constexpr const char* kSystemError = "系统错误,请联系管理员";

// Status 200, or a list reply that carries no status at all: only such a
// reply may replace a cached list.
inline bool isSuccessfulListReply(const nlohmann::json& reply) {
    return !base::json::has(reply, "ResultStatus") || base::json::intValue(reply, "ResultStatus") == 200;
}

}  // namespace shop_roads
