#pragma once
// The vote list of the phone (投票): one vote a row with its picture, title,
// vote count and running line. The vote button asks for the vote screen
// while a member who has not voted is logged in, and opens the thread with
// its result otherwise; the row and the comment button open the thread.

#include <memory>
#include <string>

#include "forum/TamvoForum_iPhone.h"
#include "kit/TableViewCell.h"

namespace kit {
class Button;
class Control;
class Label;
class RemoteImageView;
}  // namespace kit

namespace vote_rows {
inline constexpr const char* kVoteTitle = "我要投票";
inline constexpr const char* kResultTitle = "查看结果";
inline constexpr const char* kCommentTitle = "评论";
// The vote button's title for the member now.
std::string voteButtonTitle(bool voted);
std::string runningLine(const std::string& time);
}  // namespace vote_rows

class TamvoVoteCell : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "TamvoVoteCell";
    static constexpr double kRowHeight = 158;

    TamvoVoteCell();
    void fill(const TamvoForumItem& post, int row);

    kit::RemoteImageView& mainPicImage() const { return *mainPicImage_; }
    kit::Label& postTitle() const { return *postTitle_; }
    kit::Label& timeLable() const { return *timeLable_; }
    kit::Label& numLable() const { return *numLable_; }
    kit::Button& voteBtn() const { return *voteBtn_; }
    kit::Button& commentBtn() const { return *commentBtn_; }

  private:
    std::shared_ptr<kit::RemoteImageView> mainPicImage_;
    std::shared_ptr<kit::Label> postTitle_;
    std::shared_ptr<kit::Label> timeLable_;
    std::shared_ptr<kit::Label> numLable_;
    std::shared_ptr<kit::Button> voteBtn_;
    std::shared_ptr<kit::Button> commentBtn_;
};

class TamvoVote_iPhone : public TamvoForum_iPhone {
  public:
    int numberOfSectionsInTableView(kit::TableView& tableView) override { return 1; }
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    void voteClick(kit::Control& sender);
    void commentBtn(kit::Control& sender);

  private:
    // Post `row` marked as a vote thread; null past the end.
    std::shared_ptr<TamvoForumItem> voteAt(int row) const;
};
