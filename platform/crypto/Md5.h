#pragma once
// MD5 digests in the form the shop server expects for passwords.

#include <string>
#include <string_view>

namespace crypto {

// MD5 of the bytes of `text` (UTF-8 as given) as 32 lower-case hexadecimal digits.
std::string md5Hex(std::string_view text);

}  // namespace crypto
