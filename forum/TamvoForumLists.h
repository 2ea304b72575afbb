#pragma once
// The nine lists of the forum homes: which board each shows, with which
// section, and the section name of a thread opened from it.

#include <memory>
#include <string>
#include <vector>

#include "forum/TamvoForum_iPhone.h"

namespace forum_lists {

inline constexpr int kCount = 9;
inline constexpr int kFocus = 0;
inline constexpr int kActivities = 4;
inline constexpr int kVotes = 5;
inline constexpr int kHotReviews = 6;
inline constexpr int kTips = 7;
inline constexpr int kShares = 8;
inline constexpr int kTabCount = 6;
// Section ids of the list tabs and the three menu sections.
inline constexpr int kTabsSection = 1;

enum class Kind { focus, text, pictures, votes };

struct ListSpec {
    Kind kind;
    int mid;
    int cid;
};

const ListSpec& spec(int index);
const std::vector<std::string>& tabTitles();
// "手机资讯区" for the tabs, the menu section's name for lists 6 to 8.
std::string sectionName(int index);
// The list a board number (1 to 9) names, or -1.
int listForBoard(int forumId);

// Makes the nine lists with `make(kind)`, each given its board, section and delegate.
template <class Make>
std::vector<std::shared_ptr<TamvoForum_iPhone>> makeLists(Make make,
                                                          const std::weak_ptr<TamvoForumDelegate>& delegate) {
    std::vector<std::shared_ptr<TamvoForum_iPhone>> lists;
    for (int index = 0; index < kCount; ++index) {
        auto list = make(spec(index).kind);
        list->setSelectType(spec(index).mid);
        list->setSectionType(spec(index).cid);
        list->setForumDelegate(delegate);
        lists.push_back(std::move(list));
    }
    return lists;
}

}  // namespace forum_lists
