#pragma once
// The vote screen as its presenters (the forum homes) reach it: they make it
// by class name, set the thread and themselves as delegate, and show its view
// in an overlay window of their own. The screen asks the delegate to close
// that overlay when it is cancelled and when the vote has ended.

#include <cstdint>
#include <memory>
#include <string>

class VoteDelegate {
  public:
    virtual ~VoteDelegate() = default;
    // Drop the overlay window and give the key back to the normal window.
    virtual void removeWindow() = 0;
};

class TamvoVoteScreen {
  public:
    virtual ~TamvoVoteScreen() = default;
    // Sent as "topicid" with the option and vote requests.
    virtual void setTopicId(std::int64_t topicId) = 0;
    virtual void setPostTitle(const std::string& postTitle) = 0;
    // Held weakly: the presenter keeps the screen, not the other way round.
    virtual void setVoteDelegate(std::weak_ptr<VoteDelegate> delegate) = 0;
};
