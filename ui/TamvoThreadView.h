#pragma once
// What every screen that opens a forum thread sets on the thread view before
// its view loads (the set-up reads them). Unset values stay 0, false or empty;
// an empty section leaves the section line blank.

#include <cstdint>
#include <string>

class TamvoThreadView {
  public:
    virtual ~TamvoThreadView() = default;
    // Sent as "topicid" with every request of the screen.
    virtual void setPostId(std::int64_t postId) = 0;
    virtual void setPostTitle(const std::string& postTitle) = 0;
    // The board as the opener knows it; replies take their floor's board instead.
    virtual void setForumId(int forumId) = 0;
    // A vote thread: its first floor carries the vote result.
    virtual void setIsVote(bool isVote) = 0;
    // The section name shown above the title.
    virtual void setSectionString(const std::string& sectionString) = 0;
};
