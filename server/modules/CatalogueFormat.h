#pragma once
// Small formatting rules shared by the catalogue's replies.

#include <cstdint>
#include <string>
#include <string_view>

namespace server {

class Database;

namespace catalogue {

// Money as the screens show it after "￥": two decimals ("2999.00").
std::string money(double yuan);

// A path under the shop's image base: the clients append it to the base
// without a separator, so it starts with "/".
std::string imagePath(std::string_view relative);

// The name a member's comments and posts show: the nick name, else the
// mobile number with its middle digits hidden.
std::string memberDisplayName(Database& db, std::int64_t memberId);

// Number of characters (code points) of UTF-8 text, for length limits.
std::size_t characterCount(std::string_view text);

}  // namespace catalogue
}  // namespace server
