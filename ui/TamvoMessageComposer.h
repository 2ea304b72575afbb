#pragma once
// What the friend lists, the friend search and the thread view need of the
// private-message composer: the addressee, set before the push. Any object
// with "frienduserid" (the forum user id the composer sends to) and,
// optionally, "nickName" (the name it shows) will do; a friend entry from
// the server serves unchanged.

#include "base/Json.h"

class TamvoMessageComposer {
  public:
    static constexpr const char* kFriendUserIdKey = "frienduserid";
    static constexpr const char* kNickNameKey = "nickName";

    virtual ~TamvoMessageComposer() = default;
    virtual void setUserItem(const base::json::Json& userItem) = 0;
};
