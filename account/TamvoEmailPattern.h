#pragma once
// The e-mail address pattern of the account forms (registration, profile):
// the general RFC 5322 address expression, whole text, case-sensitive.
// At submit the local part takes letters of both cases, inner domain labels
// lower-case letters and digits (a capital allowed only as a label's last
// character) and the last label both cases. The colour hint while typing
// uses the expression in its all-lower-case form, so it is stricter.

#include <string_view>

namespace email_pattern {

// The submit check.
bool isAddress(std::string_view text);
// The colour hint.
bool isLowerCaseAddress(std::string_view text);

}  // namespace email_pattern
