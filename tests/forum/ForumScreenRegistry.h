#pragma once
// The screens a forum screen test builds by name: the forum's own and those
// its screens open from other libraries (the user centre and messages of
// social/, the feedback form of member/), so that nothing shows as a
// placeholder.

#include "forum/ForumScreens.h"
#include "member/MemberScreens.h"
#include "social/SocialScreens.h"

namespace forum_test {

inline void registerForumAndNeighbourScreens() {
    registerForumScreens();
    registerSocialScreens();
    registerMemberScreens();
}

}  // namespace forum_test
