#pragma once
// One thread of a forum board list. The forum client fills it from an entry
// of categoryTopic.action; the forum lists also make their own from banner
// entries and grid rows, and the vote lists mark it with isVote.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>

class TamvoForumItem {
  public:
    // One "list" entry of categoryTopic.action.
    static std::shared_ptr<TamvoForumItem> fromTopicEntry(const nlohmann::json& entry);

    // Thread id ("sectionid").
    std::int64_t postId() const { return postId_; }
    void setPostId(std::int64_t value) { postId_ = value; }
    const std::string& postTitle() const { return postTitle_; }
    void setPostTitle(std::string value) { postTitle_ = std::move(value); }
    // The thread's text, flattened from HTML.
    const std::string& postContent() const { return postContent_; }
    void setPostContent(std::string value) { postContent_ = std::move(value); }
    // The poster's name.
    const std::string& useName() const { return useName_; }
    void setUseName(std::string value) { useName_ = std::move(value); }
    // Creation time as the server writes it.
    const std::string& postTime() const { return postTime_; }
    void setPostTime(std::string value) { postTime_ = std::move(value); }
    int joinCount() const { return joinCount_; }
    void setJoinCount(int value) { joinCount_ = value; }
    int replyCount() const { return replyCount_; }
    void setReplyCount(int value) { replyCount_ = value; }
    // Picture path as the reply gives it (the screens put the host root
    // before one that does not start with "http"); empty when none.
    const std::string& postUrl() const { return postUrl_; }
    void setPostUrl(std::string value) { postUrl_ = std::move(value); }
    // Board number, 1 to 9.
    int forumId() const { return forumId_; }
    void setForumId(int value) { forumId_ = value; }
    std::int64_t voteCount() const { return voteCount_; }
    void setVoteCount(std::int64_t value) { voteCount_ = value; }
    // The thread's vote flag ("isHaveVote"): the vote list offers voting only while it is false.
    bool voteStatus() const { return voteStatus_; }
    void setVoteStatus(bool value) { voteStatus_ = value; }
    // The thread opens as a vote thread; set by the vote lists, never by a reply.
    bool isVote() const { return isVote_; }
    void setIsVote(bool value) { isVote_ = value; }
    // The poster's avatar path, where a screen knows it; not in the list reply.
    const std::string& useUrl() const { return useUrl_; }
    void setUseUrl(std::string value) { useUrl_ = std::move(value); }

  private:
    std::int64_t postId_ = 0;
    std::string postTitle_;
    std::string postContent_;
    std::string useName_;
    std::string postTime_;
    int joinCount_ = 0;
    int replyCount_ = 0;
    std::string postUrl_;
    int forumId_ = 0;
    std::int64_t voteCount_ = 0;
    bool voteStatus_ = false;
    bool isVote_ = false;
    std::string useUrl_;
};
