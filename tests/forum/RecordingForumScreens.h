#pragma once
// Stand-ins that keep what the forum screens hand over, registered under
// the class names of the screens they stand for: the thread view and the
// vote screen (as the homes and lists open them), the reply composer and the
// private-message composer (other libraries' screens the thread opens).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Json.h"
#include "forum/TamvoReplyComposer.h"
#include "kit/ClassRegistry.h"
#include "kit/ViewController.h"
#include "ui/TamvoMessageComposer.h"
#include "ui/TamvoThreadView.h"
#include "ui/TamvoVoteScreen.h"

namespace forum_recording {

// What a thread view was handed; unset fields stay as the contract says.
struct ThreadHandOver {
    // The defaults and the defaulted == let a test compare the whole hand-over with one expected
    // struct, fields never set included.
    std::int64_t postId = 0;
    std::string postTitle;
    int forumId = 0;
    bool isVote = false;
    std::string sectionString;
    bool operator==(const ThreadHandOver&) const = default;
};

class RecordingThreadView : public kit::ViewController, public TamvoThreadView {
  public:
    void setPostId(std::int64_t postId) override { handed.postId = postId; }
    void setPostTitle(const std::string& postTitle) override {
        handed.postTitle = postTitle;
        // The title also goes to the view controller, so the pushed screen shows the same title
        // the real thread view would.
        setTitle(postTitle);
    }
    void setForumId(int forumId) override { handed.forumId = forumId; }
    void setIsVote(bool isVote) override { handed.isVote = isVote; }
    void setSectionString(const std::string& sectionString) override { handed.sectionString = sectionString; }
    ThreadHandOver handed;

    static void install() {
        for (const char* name :
             {"TamvoPostContentViewController_iPhone", "TamvoPostContentViewController_iPad"})
            kit::ClassRegistry::shared().registerClass<RecordingThreadView>(name);
    }
};

class RecordingVoteScreen : public kit::ViewController, public TamvoVoteScreen {
  public:
    void setTopicId(std::int64_t topicId) override {
        this->topicId = topicId;
        // The slot is filled only once a topic id arrives, so a vote screen that never received
        // one is not recorded.
        lastMade() = std::static_pointer_cast<RecordingVoteScreen>(shared_from_this());
    }
    // The stand-in a presenter made last (presenters keep theirs to themselves).
    static std::weak_ptr<RecordingVoteScreen>& lastMade() {
        // One slot for all instances: each later setTopicId overwrites it, and being weak it
        // empties once the presenter lets its screen go.
        static std::weak_ptr<RecordingVoteScreen> made;
        return made;
    }
    void setPostTitle(const std::string& postTitle) override { this->postTitle = postTitle; }
    void setVoteDelegate(std::weak_ptr<VoteDelegate> delegate) override {
        this->delegate = std::move(delegate);
    }
    std::int64_t topicId = 0;
    std::string postTitle;
    std::weak_ptr<VoteDelegate> delegate;

    static void install() {
        for (const char* name : {"TamvoVoteViewController_iPhone", "TamvoVoteViewController_iPad"})
            kit::ClassRegistry::shared().registerClass<RecordingVoteScreen>(name);
    }
};

class RecordingReplyComposer : public kit::ViewController, public TamvoReplyComposer {
  public:
    void setPostId(std::int64_t postId) override { this->postId = postId; }
    void setPostTitle(const std::string& postTitle) override { this->postTitle = postTitle; }
    void setForumId(int forumId) override { this->forumId = forumId; }
    void setPostItem(std::shared_ptr<const TamvoPostItem> postItem) override {
        this->postItem = std::move(postItem);
    }
    void setIsYinYong(bool isYinYong) override { this->isYinYong = isYinYong; }
    std::int64_t postId = 0;
    std::string postTitle;
    // Starting at -1 lets a test tell a forum id of 0 that was handed apart from no call at all.
    int forumId = -1;
    std::shared_ptr<const TamvoPostItem> postItem;
    bool isYinYong = false;

    static void install() {
        for (const char* name : {"TamvoReplayPostViewController", "TamvoReplayPostViewController_iPad"})
            kit::ClassRegistry::shared().registerClass<RecordingReplyComposer>(name);
    }
};

class RecordingMessageComposer : public kit::ViewController, public TamvoMessageComposer {
  public:
    void setUserItem(const base::json::Json& userItem) override { this->userItem = userItem; }
    // Stays empty until setUserItem runs, so any handed value, even an empty one, reads as handed.
    std::optional<base::json::Json> userItem;

    static void install() {
        for (const char* name : {"TamvoSendMsg_iPhone", "TamvoSendMsg_iPad"})
            kit::ClassRegistry::shared().registerClass<RecordingMessageComposer>(name);
    }
};

}  // namespace forum_recording
