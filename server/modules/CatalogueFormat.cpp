/*
 * Formatting helpers for catalogue replies: prices, image paths, member display names and UTF-8
 * length.
 */
#include "server/modules/CatalogueFormat.h"

#include <fmt/format.h>

#include "server/core/Database.h"

namespace server::catalogue {

std::string money(double yuan) {
    return fmt::format("{:.2f}", yuan);
}

std::string imagePath(std::string_view relative) {
    if (relative.empty() || relative.front() == '/') return std::string(relative);
    return "/" + std::string(relative);
}

std::string memberDisplayName(Database& db, std::int64_t memberId) {
    auto member = db.queryOne("SELECT username, name FROM members WHERE id = ?", {memberId});
    if (!member) return "会员";
    std::string name = member->text("name");
    if (!name.empty()) return name;
    std::string number = member->text("username");
    // An 11-character username keeps its first three and last four characters, so 12345678901
    // becomes 123****8901.
    if (number.size() == 11) return number.substr(0, 3) + "****" + number.substr(7);
    return number;
}

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (unsigned char c : text) {
        // Counts each byte that is not a UTF-8 continuation byte (10xxxxxx), so a three-byte
        // character counts once.
        if ((c & 0xC0) != 0x80) ++count;
    }
    return count;
}

}  // namespace server::catalogue
