#pragma once
// One floor of a forum thread, from an entry of topicInfo.action.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>

class TamvoPostItem {
  public:
    // One "list" entry of topicInfo.action.
    static std::shared_ptr<TamvoPostItem> fromFloorEntry(const nlohmann::json& entry);

    // The floor's text flattened from HTML, a quoted floor marked "引用：".
    const std::string& postContent() const { return postContent_; }
    void setPostContent(std::string value) { postContent_ = std::move(value); }
    // The same text without the quote mark, as the reply composer quotes it.
    const std::string& contentTrue() const { return contentTrue_; }
    void setContentTrue(std::string value) { contentTrue_ = std::move(value); }
    // The floor is the thread's opening post.
    bool isFirst() const { return isFirst_; }
    void setIsFirst(bool value) { isFirst_ = value; }
    // The poster's forum user id.
    std::int64_t userId() const { return userId_; }
    void setUserId(std::int64_t value) { userId_ = value; }
    const std::string& userName() const { return userName_; }
    void setUserName(std::string value) { userName_ = std::move(value); }
    // The poster's avatar path.
    const std::string& userUrl() const { return userUrl_; }
    void setUserUrl(std::string value) { userUrl_ = std::move(value); }
    const std::string& postTime() const { return postTime_; }
    void setPostTime(std::string value) { postTime_ = std::move(value); }
    // Path or full URL of the floor's picture; empty when there is none.
    const std::string& contentUrl() const { return contentUrl_; }
    void setContentUrl(std::string value) { contentUrl_ = std::move(value); }
    // Board number of the floor ("postType").
    int forumId() const { return forumId_; }
    void setForumId(int value) { forumId_ = value; }

  private:
    std::string postContent_;
    std::string contentTrue_;
    bool isFirst_ = false;
    std::int64_t userId_ = 0;
    std::string userName_;
    std::string userUrl_;
    std::string postTime_;
    std::string contentUrl_;
    int forumId_ = 0;
};
