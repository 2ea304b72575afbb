#pragma once
// The text-only list of the phone (热贴, 新帖 and the three menu sections):
// one post a row with title, summary, author and time, view and reply
// counts; a tap opens the thread.

#include <memory>

#include "forum/TamvoForum_iPhone.h"
#include "kit/TableViewCell.h"

namespace kit {
class Label;
}

class TamvoNewCell_iPhone : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "TamvoNewCell_iPhone";
    static constexpr double kRowHeight = 80;

    TamvoNewCell_iPhone();
    void fill(const TamvoForumItem& post);

    kit::Label& postTitleLable() const { return *postTitleLable_; }
    kit::Label& postContentLable() const { return *postContentLable_; }
    kit::Label& postUserName() const { return *postUserName_; }
    kit::Label& joinLable() const { return *joinLable_; }
    kit::Label& replayLable() const { return *replayLable_; }

  private:
    std::shared_ptr<kit::Label> postTitleLable_;
    std::shared_ptr<kit::Label> postContentLable_;
    std::shared_ptr<kit::Label> postUserName_;
    std::shared_ptr<kit::Label> joinLable_;
    std::shared_ptr<kit::Label> replayLable_;
};

class TamvoNew_iPhone : public TamvoForum_iPhone {
  public:
    int numberOfSectionsInTableView(kit::TableView& tableView) override { return 1; }
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
};
