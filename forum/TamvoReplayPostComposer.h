#pragma once
// What both reply composers share (TamvoReplayPostViewController on the
// phone, TamvoReplayPostViewController_iPad): the thread view hands in the
// thread, the board and, for a quote, the floor; the member types a reply,
// may attach one picture and sends it. A quote goes in front of the reply
// as "[quote]floor[/quote]", the floor's own quote marks taken out so that
// the server cannot end the quote early. A floor without text quotes
// nothing. The composer closes itself once the reply was saved.

#include <cstdint>
#include <memory>
#include <string>

#include "forum/TamvoPostComposer.h"
#include "forum/TamvoReplyComposer.h"
#include "kit/TextView.h"
#include "ui/TamvoNavgationView.h"

namespace kit {
class Label;
}

class TamvoReplayPostComposer : public TamvoPostComposer,
                                public TamvoReplyComposer,
                                public NavgationDelegate {
  public:
    static constexpr const char* kTitle = "回复";
    static constexpr const char* kEmptyMessage = "请输入回复的内容";

    // TamvoReplyComposer
    void setPostId(std::int64_t postId) override { postId_ = postId; }
    void setPostTitle(const std::string& postTitle) override;
    void setForumId(int forumId) override { forumId_ = forumId; }
    void setPostItem(std::shared_ptr<const TamvoPostItem> postItem) override;
    void setIsYinYong(bool isYinYong) override { isYinYong_ = isYinYong; }

    void viewDidLoad() override;
    void navBackClick(kit::Button& sender) override;
    void navOkClick(kit::Button& sender) override;
    void hideKeybord();

    kit::TextView& mainTextView() const { return *mainTextView_; }
    kit::Label& titleLable() const { return *titleLable_; }
    // What the reply quotes, "引用：" and the floor's text; empty for a plain reply.
    kit::Label& quoteLable() const { return *quoteLable_; }

    // The content sent: the quoted floor's text (without quote marks of its own) in front of the reply.
    static std::string replyContent(const TamvoPostItem* quoted, const std::string& reply);
    static net::Params replyFields(std::int64_t postId, int forumId, const std::string& content);

  protected:
    virtual void layoutForm(kit::View& root) = 0;
    void makeTextView(kit::View& parent, const gfx::Rect& title, const gfx::Rect& text);
    // The button that puts the keyboard away (both devices have one).
    void addKeyboardButton(kit::View& parent, gfx::Point origin);
    void sent() override;

    std::shared_ptr<kit::TextView> mainTextView_;
    std::shared_ptr<kit::Label> titleLable_;
    std::shared_ptr<kit::Label> quoteLable_;

  private:
    void showQuote();

    std::int64_t postId_ = 0;
    std::string postTitle_;
    int forumId_ = 0;
    std::shared_ptr<const TamvoPostItem> postItem_;
    bool isYinYong_ = false;
};
