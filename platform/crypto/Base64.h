#pragma once
// Standard base64 (alphabet A-Z a-z 0-9 + /, "=" padding). Bytes travel in
// std::string.

#include <optional>
#include <string>
#include <string_view>

namespace crypto {

// Encodes without line breaks.
std::string base64Encode(std::string_view bytes);

// Decodes text that may be broken into lines (ASCII white space is skipped).
// Any other character outside the alphabet, misplaced padding or a length that
// is not a whole number of 4-character groups gives nullopt.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace crypto
