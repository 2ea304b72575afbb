#pragma once
// The tablet's list kinds: the phone's lists folded into rows of two posts
// (three for pictures) that fill the 762-point pane. Each post of a row is
// a half of the row with its own tap area carrying the post's id; a tap
// finds its slot by the fold rule and hands a fresh post record on.

#include <memory>
#include <vector>

#include "forum/TamvoForumLists.h"
#include "forum/TamvoForum_iPhone.h"
#include "forum/TamvoPictureItem.h"
#include "kit/TableViewCell.h"
#include "kit/View.h"

namespace kit {
class Button;
class Control;
class Label;
class RemoteImageView;
}  // namespace kit

class TamvoCustomOrderButton;
class TamvoFocusBanner;

// One post of a tablet row; the kinds differ in what it shows.
class TamvoPadPost : public kit::View {
  public:
    explicit TamvoPadPost(const gfx::Rect& frame);
    virtual void fill(const TamvoPictureSlot& slot) = 0;
    // The post's tap area, over the whole half.
    TamvoCustomOrderButton& pictureBtn() const { return *pictureBtn_; }
    // The further buttons of the half (the vote row's vote and comment).
    virtual std::vector<TamvoCustomOrderButton*> rowButtons() const { return {}; }
    // Drops the taps' actions, before another list wires the half for itself.
    void unwire();

  protected:
    // Puts the tap area over what the kind added; the kind's own buttons go above it.
    void addTapArea();

  private:
    std::shared_ptr<TamvoCustomOrderButton> pictureBtn_;
};

class TamvoPadPostsCell : public kit::TableViewCell {
  public:
    TamvoPadPostsCell(const char* reuseIdentifier, std::vector<std::shared_ptr<TamvoPadPost>> posts,
                      double rowHeight);
    // Row `row`: slot 0 always, the others only when the row holds them.
    void fill(const TamvoPictureItem& item, int row);
    const std::vector<std::shared_ptr<TamvoPadPost>>& posts() const { return posts_; }
    // The list the cell's buttons act for: the one that filled it last.
    std::shared_ptr<TamvoForum_iPhone> wiredList() const { return wiredList_.lock(); }
    void setWiredList(std::weak_ptr<TamvoForum_iPhone> list) { wiredList_ = std::move(list); }

  private:
    std::vector<std::shared_ptr<TamvoPadPost>> posts_;
    std::weak_ptr<TamvoForum_iPhone> wiredList_;
};

// The rows and taps all tablet kinds share.
class TamvoPadForumList : public TamvoForum_iPhone {
  public:
    static constexpr double kPaneWidth = 762;

    int numberOfSectionsInTableView(kit::TableView& tableView) override { return 1; }
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // Folds the posts into rows of perRow().
    void reloadPicArray();
    // A post's tap area: its thread.
    void pushToPostContent(kit::Control& sender);

    const std::vector<std::shared_ptr<TamvoPictureItem>>& picDataArray() const { return picDataArray_; }

  protected:
    virtual int perRow() const { return 2; }
    virtual double rowHeight() const { return 80; }
    virtual const char* reuseIdentifier() const = 0;
    virtual std::shared_ptr<TamvoPadPost> makePost(const gfx::Rect& frame) const = 0;
    // A new cell's buttons get their actions here.
    virtual void wireButtons(TamvoPadPost& post);
    // A new post record of the slot a button of row `tag` names (count and voted flag
    // included); null when the row is gone.
    std::shared_ptr<TamvoForumItem> itemOfButton(const kit::Control& sender) const;

  private:
    std::vector<std::shared_ptr<TamvoPictureItem>> picDataArray_;
};

class TamvoFoucs_iPhone_iPad : public TamvoPadForumList {
  public:
    static constexpr double kBannerWidth = 742;

    TamvoFoucs_iPhone_iPad();
    void prepareTable(kit::TableView& tableView) override;
    const std::shared_ptr<TamvoFocusBanner>& banner() const { return banner_; }

  protected:
    const char* reuseIdentifier() const override { return "TamvoFoucsCell_iPad"; }
    std::shared_ptr<TamvoPadPost> makePost(const gfx::Rect& frame) const override;

  private:
    std::shared_ptr<TamvoFocusBanner> banner_;
};

class TamvoNew_iPhone_iPad : public TamvoPadForumList {
  protected:
    const char* reuseIdentifier() const override { return "TamvoNewCell_ipad"; }
    std::shared_ptr<TamvoPadPost> makePost(const gfx::Rect& frame) const override;
};

class TamvoPicture_iPhone_iPad : public TamvoPadForumList {
  public:
    static constexpr double kRowHeight = 170;

  protected:
    int perRow() const override { return 3; }
    double rowHeight() const override { return kRowHeight; }
    const char* reuseIdentifier() const override { return "TamvoPictureCell_iPad"; }
    std::shared_ptr<TamvoPadPost> makePost(const gfx::Rect& frame) const override;
};

class TamvoVote_iPhone_iPad : public TamvoPadForumList {
  public:
    static constexpr double kRowHeight = 158;
    static constexpr double kHeaderHeight = 10;

    // The vote button: the vote screen for a member who has not voted, else the thread.
    void voteClick(kit::Control& sender);
    void commentBtn(kit::Control& sender);

    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;

  protected:
    double rowHeight() const override { return kRowHeight; }
    const char* reuseIdentifier() const override { return "TamvoVoteCell_iPad"; }
    std::shared_ptr<TamvoPadPost> makePost(const gfx::Rect& frame) const override;
    void wireButtons(TamvoPadPost& post) override;

  private:
    // The slot's post marked as a vote thread, with its count and flag.
    std::shared_ptr<TamvoForumItem> voteOfButton(const kit::Control& sender) const;
};

// The tablet kind of a list.
std::shared_ptr<TamvoForum_iPhone> makePadForumList(forum_lists::Kind kind);
