/*
 * Fixed tables for the forum homes' nine lists. Each index maps to a list kind, a board (mid) and
 * a section (cid), with tab titles and thread section names alongside.
 */
#include "forum/TamvoForumLists.h"

#include <array>

namespace forum_lists {

const ListSpec& spec(int index) {
    // Entries 0 to 5 are the tabs, on boards 1 to 6 in kTabsSection; entries 6 to 8 use board 0
    // with sections 2 to 4.
    static const std::array<ListSpec, kCount> specs = {{
        {Kind::focus, 1, kTabsSection},
        {Kind::text, 2, kTabsSection},
        {Kind::text, 3, kTabsSection},
        {Kind::pictures, 4, kTabsSection},
        {Kind::focus, 5, kTabsSection},
        {Kind::votes, 6, kTabsSection},
        {Kind::text, 0, 2},
        {Kind::text, 0, 3},
        {Kind::text, 0, 4},
    }};
    // at() throws std::out_of_range for any index outside 0 to 8.
    return specs.at(static_cast<size_t>(index));
}

const std::vector<std::string>& tabTitles() {
    static const std::vector<std::string> titles = {"聚焦", "热贴", "新帖", "图片", "活动", "投票"};
    return titles;
}

std::string sectionName(int index) {
    switch (index) {
        case kHotReviews:
            return "热门评测";
        case kTips:
            return "使用技巧";
        case kShares:
            return "玩家分享";
        default:
            return "手机资讯区";
    }
}

int listForBoard(int forumId) {
    // For example, board 7 gives list 6, while 0 or 10 gives -1.
    return forumId >= 1 && forumId <= kCount ? forumId - 1 : -1;
}

}  // namespace forum_lists
