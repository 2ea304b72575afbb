/*
 * Checks the change-password fields one by one and returns the message for the first problem only,
 * so the member meets one fix at a time.
 */
#include "account/TamvoPasswordForm.h"

#include "kit/Utf16.h"

namespace password_form {

std::optional<std::string> changeFormProblem(bool loggedIn, std::string_view oldPassword,
                                             std::string_view newPassword, std::string_view confirmation) {
    // Counts UTF-16 units, so a five-unit entry such as "abc12" is short and gets the at-least-6
    // message.
    const auto isShort = [](std::string_view text) { return kit::utf16Length(text) < kShortestPassword; };
    if (!loggedIn) return "请登录";
    if (oldPassword.empty()) return "请输入原始密码";
    if (newPassword.empty()) return "请输入新密码";
    if (isShort(newPassword)) return "请输入至少6位新密码";
    if (confirmation.empty()) return "请输入确认密码";
    if (isShort(confirmation)) return "请输入至少6位确认密码";
    if (newPassword != confirmation) return "新密码必须和确认密码保持一致";
    return std::nullopt;
}

}  // namespace password_form
