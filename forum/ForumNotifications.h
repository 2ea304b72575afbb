#pragma once
// What the forum's screens tell each other once the server did something,
// posted whether or not the screen that asked is still there, so that every
// screen showing it follows: a reply saved, a thread collected or let go, a
// vote counted (the last two posted by the forum manager).

#include "services/TamvoForumManager.h"

namespace forum_notifications {

// A reply was saved; "topicId" (std::int64_t) names the thread.
inline constexpr const char* kReplyPosted = "replyPosted";
// A thread was collected or let go; "topicId" (std::int64_t), "collected" (bool).
inline constexpr const char* kCollectChanged = TamvoForumManager::kCollectChanged;
// The member's vote on a thread was counted; "topicId" (std::int64_t).
inline constexpr const char* kVoteTaken = TamvoForumManager::kVoteTaken;
inline constexpr const char* kTopicKey = TamvoForumManager::kTopicKey;
inline constexpr const char* kCollectedKey = TamvoForumManager::kCollectedKey;

}  // namespace forum_notifications
