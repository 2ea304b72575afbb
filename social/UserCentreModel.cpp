/*
 * Turns user-centre data into what shows: badge text from a count, the account row's three texts,
 * and unread counts that accept an answer only for the newest request while a member is logged in.
 */
#include "social/UserCentreModel.h"

std::optional<std::string> userCentreBadgeText(std::int64_t count) {
    if (count == 0) return std::nullopt;
    // Example: 100 reads "...", while 99 reads "99".
    if (count > 99) return std::string("...");
    return std::to_string(count);
}

namespace {

// A blank field reads "--", as a member without a nick name does.
std::string orDash(const std::string& text) {
    return text.empty() ? std::string("--") : text;
}

}  // namespace

AccountRowTexts accountRowTexts(AccountRow row, const std::string& nickName, const std::string& address,
                                const std::string& sign) {
    if (row == AccountRow::loggedOut) return {kUserCentreRows[0].title, kUserCentreRows[0].subtitle, {}};
    if (row == AccountRow::profileNotIn) return {};
    return {orDash(nickName), "所在地区:" + orDash(address), "个性签名:" + orDash(sign)};
}

bool UnreadCounts::accept(std::uint64_t ticket, const base::json::Json& reply, bool loggedIn) {
    if (ticket != latest_ || !loggedIn) return false;
    messageNum_ = base::json::int64Value(reply, "count_message");
    friendNum_ = base::json::int64Value(reply, "count_frient");
    return true;
}

void UnreadCounts::clear() {
    // Moving past every ticket already handed out makes accept refuse answers that are still under
    // way.
    ++latest_;
    messageNum_ = 0;
    friendNum_ = 0;
}
