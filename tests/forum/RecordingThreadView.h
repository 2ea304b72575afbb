#pragma once
// A thread view stand-in that keeps what an opener hands it, registered
// under both idioms' thread class names (the thread view is built apart).

#include <cstdint>
#include <string>

#include "kit/ClassRegistry.h"
#include "kit/ViewController.h"
#include "ui/TamvoThreadView.h"

namespace forum_test {

class RecordingThreadView : public kit::ViewController, public TamvoThreadView {
  public:
    void setPostId(std::int64_t id) override { postId = id; }
    void setPostTitle(const std::string& title) override { postTitle = title; }
    void setForumId(int id) override { forumId = id; }
    void setIsVote(bool vote) override { isVote = vote; }
    void setSectionString(const std::string& section) override { sectionString = section; }

    std::int64_t postId = 0;
    std::string postTitle;
    int forumId = 0;
    bool isVote = false;
    std::string sectionString;

    static void install() {
        for (const char* name :
             {"TamvoPostContentViewController_iPhone", "TamvoPostContentViewController_iPad"})
            kit::ClassRegistry::shared().registerClass<RecordingThreadView>(name);
    }
};

}  // namespace forum_test
