#pragma once
// Status-code messages: turns a reply's ResultStatus into the message the
// status-code table (the resource errorcode.plist: decimal code text →
// message) gives for it, shown as an alert or as an error HUD. Created on
// first use, on the main thread; the table is loaded once.

#include <memory>
#include <optional>
#include <string>

namespace base::plist {
class Value;
}

class TamvoNotiCenter {
  public:
    static constexpr const char* kMissingTableMessage = "未能获得状态码表";

    static std::shared_ptr<TamvoNotiCenter> shareCenter();
    static void resetForTesting();

    // Shows the table's message for `code`: an alert "提示" / message / "确定"
    // (no delegate) when `withAlertView`, else the message as an error HUD for
    // one second. A code the table lacks shows nothing.
    void showAlertWithStatusCode(int code, bool withAlertView);

    // The table's message for `code`, when it has one.
    std::optional<std::string> messageForStatusCode(int code) const;
    bool hasTable() const { return table_ != nullptr; }

  private:
    struct Passkey {};

  public:
    explicit TamvoNotiCenter(Passkey) {}

  private:
    void initCenter();

    // Decimal code text → message; none when the resource was missing.
    std::shared_ptr<const base::plist::Value> table_;
};
