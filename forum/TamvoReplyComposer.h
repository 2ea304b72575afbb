#pragma once
// What the thread view sets on the reply composer (TamvoReplayPostViewController,
// TamvoReplayPostViewController_iPad) before showing it. The composer quotes
// when it was given a floor, whatever `setIsYinYong` said.

#include <cstdint>
#include <memory>
#include <string>

class TamvoPostItem;

class TamvoReplyComposer {
  public:
    virtual ~TamvoReplyComposer() = default;
    // Sent as "topicId".
    virtual void setPostId(std::int64_t postId) = 0;
    virtual void setPostTitle(const std::string& postTitle) = 0;
    // The board of the floor replied to; sent as "typeId".
    virtual void setForumId(int forumId) = 0;
    // The quoted floor; none for a plain reply.
    virtual void setPostItem(std::shared_ptr<const TamvoPostItem> postItem) = 0;
    virtual void setIsYinYong(bool isYinYong) = 0;
};
