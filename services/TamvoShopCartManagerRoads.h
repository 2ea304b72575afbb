#pragma once
// What the shop manager's sources share: the answer of one request as the
// operations read it, and the alerts they show. Include only in the
// manager's own sources.

#include <optional>
#include <string>
#include <utility>

#include "base/Json.h"
#include "services/TamvoShopCartManager.h"

struct TamvoShopCartManager::Answer {
    // As sent; null for the uploads, which hand no request to their blocks.
    const net::Request* request = nullptr;
    // The transport failure, when no reply came.
    const net::Error* error = nullptr;
    // The decoded JSON object; null when the body is not one.
    const nlohmann::json* reply = nullptr;
    // Its ResultStatus; 0 when the body does not decode.
    int status = 0;

    bool failed() const { return error != nullptr; }
};

namespace shop_roads {

inline constexpr const char* kPromptTitle = "提示";
inline constexpr const char* kUnknownError = "未知错误！";
inline constexpr const char* kSystemError = "系统错误,请联系管理员";

// An alert with the one button "确定" and no delegate; no title when `title` is empty.
void showAlert(std::optional<std::string> title, const std::string& message);
inline void showPrompt(const std::string& message) {
    showAlert(kPromptTitle, message);
}
// The status-code table's message for `status` as an alert (nothing when it has none).
void showStatusAlert(int status);

// Status 200, or a list reply that carries no status at all: only such a
// reply may replace a cached list.
inline bool isSuccessfulListReply(const nlohmann::json& reply) {
    return !base::json::has(reply, "ResultStatus") || base::json::intValue(reply, "ResultStatus") == 200;
}

// Calls a block that may be empty.
template <class Block, class... Args>
void call(const Block& block, Args&&... args) {
    if (block) block(std::forward<Args>(args)...);
}

// The failure block with (nothing, nothing).
template <class Failure>
void fail(const Failure& failure) {
    call(failure, nullptr, nullptr);
}

}  // namespace shop_roads
