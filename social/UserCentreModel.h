#pragma once
// The forum user centre without views: its five rows, the account row's
// texts, the badge rule and the unread counts. Count requests are numbered:
// an answer older than the latest request, or one that arrives while nobody
// is logged in, changes nothing, so a logged-out centre never shows the last
// member's badges.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "base/Json.h"

struct UserCentreRow {
    const char* picture;
    const char* title;
    const char* subtitle;
    const char* phoneScreen;  // what a logged-in tap opens; none on the account row
    const char* tabletScreen;
};

inline constexpr std::array<UserCentreRow, 5> kUserCentreRows{{
    {"VYRK_iPhone_morepage_userpic_empty.png", "登录账户", "以获取更多相关资料", nullptr, nullptr},
    {"VYRK_iPhone_forumpage_sec_grzlicons_wdxx.png", "我的消息", "MESSAGE", "TamvoMsgCenter_iPhone",
     "TamvoMsgCenter_iPad"},
    {"VYRK_iPhone_forumpage_sec_grzlicons_wdsc.png", "我的收藏", "COLLECT", "TamvoCollectListVC_iPhone",
     "TamvoCollectListVC_iPad"},
    {"VYRK_iPhone_forumpage_sec_grzlicons_wdtz.png", "我的帖子", "POST", "TamvoPostVC_iPhone",
     "TamvoPostVC_iPad"},
    {"VYRK_iPhone_forumpage_sec_grzlicons_wdhy.png", "我的好友", "FRIEND", "TamvoFriendListVC_iPhone",
     "TamvoFriendListVC_iPad"},
}};

// What a count badge shows: none for 0, "..." above 99, else the count (a
// negative count keeps its sign).
std::optional<std::string> userCentreBadgeText(std::int64_t count);

struct AccountRowTexts {
    std::string title;
    std::string detail;
    std::string sign;  // empty while logged out
};
// Whom the account row shows: nobody, a member whose profile has not come
// (not yet, or it could not load), or her profile.
enum class AccountRow { loggedOut, profileNotIn, profile };
// The account row: the logged-out invitation; nothing while her profile is
// not in (no "--" that would read as hers); else the member's nick name,
// region and signature, each "--" when the member has none.
AccountRowTexts accountRowTexts(AccountRow row, const std::string& nickName, const std::string& address,
                                const std::string& sign);

class UnreadCounts {
  public:
    // A new count request; its number.
    std::uint64_t begin() { return ++latest_; }
    // A 200 answer to request `ticket`: true when it changed what shows.
    bool accept(std::uint64_t ticket, const base::json::Json& reply, bool loggedIn);
    // Logged out: both counts 0, and answers under way count for nothing.
    void clear();

    std::int64_t messageNum() const { return messageNum_; }
    std::int64_t friendNum() const { return friendNum_; }

  private:
    std::uint64_t latest_ = 0;
    std::int64_t messageNum_ = 0;
    std::int64_t friendNum_ = 0;
};
