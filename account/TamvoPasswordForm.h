#pragma once
// The checks of the change-password form, in the order a member meets them.

#include <optional>
#include <string>
#include <string_view>

namespace password_form {

inline constexpr int kShortestPassword = 6;

// The message of the first check the form fails, none when it may be sent.
// Lengths are UTF-16 units; the current password has no length check.
std::optional<std::string> changeFormProblem(bool loggedIn, std::string_view oldPassword,
                                             std::string_view newPassword, std::string_view confirmation);

}  // namespace password_form
