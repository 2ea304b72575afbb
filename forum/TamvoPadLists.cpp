/*
 * Builds the tablet's forum lists: each table row is a TamvoPadPostsCell that holds perRow() post
 * views side by side, filled from picDataArray_, which foldForumPosts builds from dataArray. The
 * focus, text, picture and vote post views differ in layout and fill. Each list subclass picks one
 * through makePost and may hook more buttons through wireButtons. Every button carries its table
 * row in its tag and its post's id, so itemOfButton can trace a tap back to a TamvoForumItem for
 * the forum delegate. makePadForumList picks the list for a kind.
 */
#include "forum/TamvoPadLists.h"

#include "base/Log.h"
#include "forum/ForumRowViews.h"
#include "forum/TamvoFoucs_iPhone.h"
#include "forum/TamvoVote_iPhone.h"
#include "gfx/Color.h"
#include "kit/Label.h"
#include "kit/RemoteImageView.h"
#include "kit/TableView.h"
#include "services/TamvoForumItem.h"
#include "services/TamvoLoginManager.h"
#include "ui/TamvoCustomOrderButton.h"
#include "ui/TamvoCycleScrollView_iPad.h"

namespace {

// The picture post insets its picture and title by 12 points on each side of this width, so both
// are 230 points wide.
constexpr double kPadPictureWidth = 254;

// A half's view and reply counts at `y`, after their icons.
void addPadCounts(kit::View& half, double y, std::shared_ptr<kit::Label>& views,
                  std::shared_ptr<kit::Label>& replies) {
    // Each count label follows its 15-wide icon: the views icon is at x 255 with its label at 270,
    // and the replies icon is at 305 with its label at 320. The labels are handed back through the
    // references so that the caller's fields own them.
    views = forum_rows::label({270, y, 30, 12}, 10, "#A0A0A0");
    replies = forum_rows::label({320, y, 30, 12}, 10, "#A0A0A0");
    views->setTextAlignment(gfx::TextAlignment::center);
    replies->setTextAlignment(gfx::TextAlignment::center);
    half.addSubview(forum_rows::image({255, y, 15, 12}, forum_rows::kViewsIcon));
    half.addSubview(views);
    half.addSubview(forum_rows::image({305, y, 15, 12}, forum_rows::kRepliesIcon));
    half.addSubview(replies);
}

// A focus post: picture, title, summary, author and time, counts.
class PadFocusPost : public TamvoPadPost {
  public:
    explicit PadFocusPost(const gfx::Rect& frame) : TamvoPadPost(frame) {
        // The picture is 70 × 53 at the left, and the text column starts at x 105, 250 points
        // wide.
        titleImage_ = forum_rows::picture({25, 12, 70, 53}, forum_rows::kSmallPlaceholder);
        topLable_ = forum_rows::label({105, 12, 250, 20}, 15);
        contentLable_ = forum_rows::label({105, 34, 250, 15}, 10, "#A0A0A0");
        userName_ = forum_rows::label({105, 58, 140, 12}, 10, "#A0A0A0");
        addSubview(titleImage_);
        addSubview(topLable_);
        addSubview(contentLable_);
        addSubview(userName_);
        addPadCounts(*this, 58, scanNumLable_, replyLable_);
        // The full-frame tap area is added after the picture and labels, so it lies above them and
        // takes a tap anywhere on the post.
        addTapArea();
    }
    void fill(const TamvoPictureSlot& slot) override {
        topLable_->setText(slot.postTitle);
        contentLable_->setText(slot.postContent);
        // The views label shows joinCount.
        scanNumLable_->setText(std::to_string(slot.joinCount));
        replyLable_->setText(std::to_string(slot.replyCount));
        userName_->setText(forum_rows::userLine(slot.useName, slot.postTime));
        forum_rows::loadPicture(*titleImage_, slot.postUrl);
    }

  private:
    std::shared_ptr<kit::RemoteImageView> titleImage_;
    std::shared_ptr<kit::Label> topLable_, contentLable_, userName_, scanNumLable_, replyLable_;
};

// A text post: title, summary, author and time, counts.
class PadTextPost : public TamvoPadPost {
  public:
    explicit PadTextPost(const gfx::Rect& frame) : TamvoPadPost(frame) {
        postTitleLable_ = forum_rows::label({25, 8, 330, 20}, 15);
        postContentLable_ = forum_rows::label({25, 30, 330, 18}, 12, "#A0A0A0");
        postUserName_ = forum_rows::label({25, 58, 200, 12}, 10, "#A0A0A0");
        addSubview(postTitleLable_);
        addSubview(postContentLable_);
        addSubview(postUserName_);
        addPadCounts(*this, 58, joinLable_, replayLable_);
        addTapArea();
    }
    void fill(const TamvoPictureSlot& slot) override {
        postTitleLable_->setText(slot.postTitle);
        postContentLable_->setText(slot.postContent);
        postUserName_->setText(forum_rows::userLine(slot.useName, slot.postTime));
        joinLable_->setText(std::to_string(slot.joinCount));
        replayLable_->setText(std::to_string(slot.replyCount));
    }

  private:
    std::shared_ptr<kit::Label> postTitleLable_, postContentLable_, postUserName_, joinLable_, replayLable_;
};

// A picture post: the picture with its title beneath.
class PadPicturePost : public TamvoPadPost {
  public:
    explicit PadPicturePost(const gfx::Rect& frame) : TamvoPadPost(frame) {
        pictureImage_ =
            forum_rows::picture({12, 8, kPadPictureWidth - 24, 130}, forum_rows::kMiddlePlaceholder);
        titleLable_ = forum_rows::label({12, 142, kPadPictureWidth - 24, 18}, 13);
        addSubview(pictureImage_);
        addSubview(titleLable_);
        addTapArea();
    }
    void fill(const TamvoPictureSlot& slot) override {
        forum_rows::loadPicture(*pictureImage_, slot.postUrl);
        titleLable_->setText(slot.postTitle);
    }

  private:
    std::shared_ptr<kit::RemoteImageView> pictureImage_;
    std::shared_ptr<kit::Label> titleLable_;
};

// A vote: picture, title, count, running line, the vote and comment buttons.
class PadVotePost : public TamvoPadPost {
  public:
    explicit PadVotePost(const gfx::Rect& frame) : TamvoPadPost(frame) {
        mainPicImage_ = forum_rows::picture({25, 10, 120, 90}, forum_rows::kPerchPlaceholder);
        postTitle_ = forum_rows::label({155, 10, 200, 40}, 14);
        // Two lines fit the 40-point-high title.
        postTitle_->setNumberOfLines(2);
        numLable_ = forum_rows::label({155, 56, 200, 20}, 16, "#FF7F00");
        numLable_->setTextAlignment(gfx::TextAlignment::center);
        timeLable_ = forum_rows::label({155, 80, 200, 16}, 10, "#A0A0A0");
        addSubview(mainPicImage_);
        addSubview(postTitle_);
        addSubview(numLable_);
        addSubview(timeLable_);
        // The tap area goes in before the vote and comment buttons, so those two lie above it and
        // take their own taps. The rest of the post still opens through the tap area.
        addTapArea();
        voteBtn_ = forum_rows::postButton({25, 112, 160, 34});
        forum_rows::styleVoteButton(*voteBtn_, true);
        commentBtn_ = forum_rows::postButton({195, 112, 160, 34});
        forum_rows::styleVoteButton(*commentBtn_, false);
        commentBtn_->setTitle(std::string(vote_rows::kCommentTitle));
        addSubview(voteBtn_);
        addSubview(commentBtn_);
    }
    void fill(const TamvoPictureSlot& slot) override {
        forum_rows::loadPicture(*mainPicImage_, slot.postUrl);
        numLable_->setText(std::to_string(slot.voteCount));
        timeLable_->setText(vote_rows::runningLine(slot.postTime));
        postTitle_->setText(slot.postTitle);
        // The vote button's title follows the slot's vote status. It was styled as the vote button
        // with true, and the comment button with false.
        voteBtn_->setTitle(vote_rows::voteButtonTitle(slot.voteStatus));
    }
    // These buttons get the row tag and post id in TamvoPadPostsCell::fill and lose their actions
    // in unwire.
    std::vector<TamvoCustomOrderButton*> rowButtons() const override {
        return {voteBtn_.get(), commentBtn_.get()};
    }
    TamvoCustomOrderButton& voteBtn() const { return *voteBtn_; }
    TamvoCustomOrderButton& commentBtn() const { return *commentBtn_; }

  private:
    std::shared_ptr<kit::RemoteImageView> mainPicImage_;
    std::shared_ptr<kit::Label> postTitle_, numLable_, timeLable_;
    std::shared_ptr<TamvoCustomOrderButton> voteBtn_, commentBtn_;
};

}  // namespace

TamvoPadPost::TamvoPadPost(const gfx::Rect& frame)
    : kit::View(frame), pictureBtn_(forum_rows::postButton({0, 0, frame.size.width, frame.size.height})) {
    setBackgroundColor(gfx::Color::clear());
}

void TamvoPadPost::addTapArea() {
    addSubview(pictureBtn_);
}

void TamvoPadPost::unwire() {
    // Drops the touch-up actions of the tap area and of each row button, so that wireButtons can
    // point them at another list.
    pictureBtn_->removeTarget(nullptr, kit::ControlEventTouchUpInside);
    for (auto* button : rowButtons()) button->removeTarget(nullptr, kit::ControlEventTouchUpInside);
}

TamvoPadPostsCell::TamvoPadPostsCell(const char* reuseIdentifier,
                                     std::vector<std::shared_ptr<TamvoPadPost>> posts, double rowHeight)
    : kit::TableViewCell(kit::TableViewCellStyle::Default, reuseIdentifier), posts_(std::move(posts)) {
    setBackgroundColor(gfx::Color::clear());
    // A row shows no selection; the post views' buttons handle every tap.
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    auto& content = *contentView();
    for (auto& post : posts_) content.addSubview(post);
    // The separator is the last point row of the cell, 712 points wide from x 25.
    content.addSubview(forum_rows::image({25, rowHeight - 1, 712, 1}, forum_rows::kListLine));
}

void TamvoPadPostsCell::fill(const TamvoPictureItem& item, int row) {
    for (int index = 0; index < static_cast<int>(posts_.size()); ++index) {
        auto& post = *posts_[static_cast<size_t>(index)];
        // A slot without data is hidden. For example, a row holding two posts in a three-wide list
        // hides its third view, and a reused cell hides views that still show old posts.
        post.setHidden(!item.isHaveData(index));
        if (!item.isHaveData(index)) continue;
        const auto& slot = item.slot(index);
        post.fill(slot);
        // itemOfButton reads the row back from the tag and the post from the id.
        post.pictureBtn().setTag(row);
        post.pictureBtn().setPostId(slot.postId);
        for (auto* button : post.rowButtons()) {
            button->setTag(row);
            button->setPostId(slot.postId);
        }
    }
}

void TamvoPadForumList::reloadPicArray() {
    // The rows are rebuilt from dataArray on each call, so they follow the current data.
    picDataArray_ = foldForumPosts(dataArray(), perRow());
}

int TamvoPadForumList::numberOfRowsInSection(kit::TableView&, int) {
    // Folding here means the count the table gets and the rows cellForRowAtIndexPath reads come
    // from the same fold.
    reloadPicArray();
    return static_cast<int>(picDataArray_.size());
}

std::shared_ptr<kit::TableViewCell> TamvoPadForumList::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<TamvoPadPostsCell>(
        tableView.dequeueReusableCellWithIdentifier(reuseIdentifier()));
    if (!cell) {
        // Each post gets kPaneWidth / perRow() of the width. With three per row they sit at x 0, w
        // and 2w.
        const double width = kPaneWidth / perRow();
        std::vector<std::shared_ptr<TamvoPadPost>> posts;
        for (int index = 0; index < perRow(); ++index)
            posts.push_back(makePost({index * width, 0, width, rowHeight()}));
        cell = std::make_shared<TamvoPadPostsCell>(reuseIdentifier(), std::move(posts), rowHeight());
    }
    // The table keeps one pool of cells for the lists it shows in turn, and
    // lists of a kind share a reuse name: a cell another list made or filled
    // must act for this one, whose rows it now shows.
    if (cell->wiredList().get() != this) {
        for (auto& post : cell->posts()) {
            post->unwire();
            wireButtons(*post);
        }
        // The list is recorded weakly. Until another list dequeues this cell, later dequeues skip
        // the rewiring.
        cell->setWiredList(weak_from_this());
    }
    // A row past the fold is logged, and the cell is returned unfilled.
    if (static_cast<size_t>(indexPath.row) < picDataArray_.size())
        cell->fill(*picDataArray_[indexPath.row], indexPath.row);
    else
        base::log("危险信息1000");
    return cell;
}

double TamvoPadForumList::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return rowHeight();
}

void TamvoPadForumList::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    // Selecting a row only clears the highlight; opening a post goes through the buttons.
    tableView.deselectRowAtIndexPath(indexPath, true);
}

void TamvoPadForumList::wireButtons(TamvoPadPost& post) {
    // The base list wires only the tap area to open the post; a subclass overrides this to add
    // more.
    auto self = std::static_pointer_cast<TamvoPadForumList>(shared_from_this());
    post.pictureBtn().addTarget(self, &TamvoPadForumList::pushToPostContent, kit::ControlEventTouchUpInside);
}

std::shared_ptr<TamvoForumItem> TamvoPadForumList::itemOfButton(const kit::Control& sender) const {
    const auto* button = dynamic_cast<const TamvoCustomOrderButton*>(&sender);
    // A button that is not a TamvoCustomOrderButton, or whose tag lies outside picDataArray_,
    // yields null.
    if (!button || button->tag() < 0 || static_cast<size_t>(button->tag()) >= picDataArray_.size())
        return nullptr;
    const auto& row = *picDataArray_[static_cast<size_t>(button->tag())];
    // The tag picks the row, and the post id picks the slot inside it. For example, tag 2 with
    // post id X reads the slot of picDataArray_[2] whose post id is X.
    return row.forumItem(row.slotForPostId(button->postId()));
}

void TamvoPadForumList::pushToPostContent(kit::Control& sender) {
    auto item = itemOfButton(sender);
    auto delegate = forumDelegate();
    // The post opens only when both the item and the delegate exist.
    if (item && delegate) delegate->postSign(item);
}

TamvoFoucs_iPhone_iPad::TamvoFoucs_iPhone_iPad() : banner_(std::make_shared<TamvoFocusBanner>(*this)) {}

void TamvoFoucs_iPhone_iPad::prepareTable(kit::TableView& tableView) {
    // An existing homePageView is reused. Otherwise a new tablet cycle view is made at (10, 0),
    // kBannerWidth wide and TamvoFocusBanner::kHeight high.
    banner_->installIn(tableView,
                       banner_->homePageView() ? banner_->homePageView()
                                               : TamvoCycleScrollView::create<TamvoCycleScrollView_iPad>(
                                                     {10, 0, kBannerWidth, TamvoFocusBanner::kHeight}),
                       kPaneWidth, banner_);
}

std::shared_ptr<TamvoPadPost> TamvoFoucs_iPhone_iPad::makePost(const gfx::Rect& frame) const {
    return std::make_shared<PadFocusPost>(frame);
}

std::shared_ptr<TamvoPadPost> TamvoNew_iPhone_iPad::makePost(const gfx::Rect& frame) const {
    return std::make_shared<PadTextPost>(frame);
}

std::shared_ptr<TamvoPadPost> TamvoPicture_iPhone_iPad::makePost(const gfx::Rect& frame) const {
    return std::make_shared<PadPicturePost>(frame);
}

std::shared_ptr<TamvoPadPost> TamvoVote_iPhone_iPad::makePost(const gfx::Rect& frame) const {
    return std::make_shared<PadVotePost>(frame);
}

void TamvoVote_iPhone_iPad::wireButtons(TamvoPadPost& post) {
    // The cast relies on this list's makePost building only PadVotePost views.
    auto& vote = static_cast<PadVotePost&>(post);
    auto self = std::static_pointer_cast<TamvoVote_iPhone_iPad>(shared_from_this());
    // A vote's picture opens it as a vote thread, as its comment button does.
    post.pictureBtn().addTarget(self, &TamvoVote_iPhone_iPad::commentBtn, kit::ControlEventTouchUpInside);
    vote.voteBtn().addTarget(self, &TamvoVote_iPhone_iPad::voteClick, kit::ControlEventTouchUpInside);
    vote.commentBtn().addTarget(self, &TamvoVote_iPhone_iPad::commentBtn, kit::ControlEventTouchUpInside);
}

std::shared_ptr<TamvoForumItem> TamvoVote_iPhone_iPad::voteOfButton(const kit::Control& sender) const {
    auto item = itemOfButton(sender);
    // The shared item itself is marked as a vote, so the thread opens as a vote thread.
    if (item) item->setIsVote(true);
    return item;
}

void TamvoVote_iPhone_iPad::voteClick(kit::Control& sender) {
    auto item = voteOfButton(sender);
    auto delegate = forumDelegate();
    if (!item || !delegate) return;
    // When voteStatus is set, or nobody is logged in, the thread opens. Otherwise the vote screen
    // is pushed.
    if (item->voteStatus() || !TamvoLoginManager::shareManager()->isLogin())
        delegate->postSign(item);
    else
        delegate->pushToVoteCtr(item);
}

void TamvoVote_iPhone_iPad::commentBtn(kit::Control& sender) {
    auto item = voteOfButton(sender);
    auto delegate = forumDelegate();
    if (item && delegate) delegate->postSign(item);
}

std::shared_ptr<kit::View> TamvoVote_iPhone_iPad::viewForHeaderInSection(kit::TableView&, int) {
    // The header is an empty, clear band of kHeaderHeight that spaces the first row from the top.
    auto header = std::make_shared<kit::View>(gfx::Rect{0, 0, kPaneWidth, kHeaderHeight});
    header->setBackgroundColor(gfx::Color::clear());
    return header;
}

double TamvoVote_iPhone_iPad::heightForHeaderInSection(kit::TableView&, int) {
    return kHeaderHeight;
}

std::shared_ptr<TamvoForum_iPhone> makePadForumList(forum_lists::Kind kind) {
    // The text kind leaves the switch, as does any value without a case, and gets the text list.
    switch (kind) {
        case forum_lists::Kind::focus:
            return std::make_shared<TamvoFoucs_iPhone_iPad>();
        case forum_lists::Kind::pictures:
            return std::make_shared<TamvoPicture_iPhone_iPad>();
        case forum_lists::Kind::votes:
            return std::make_shared<TamvoVote_iPhone_iPad>();
        case forum_lists::Kind::text:
            break;
    }
    return std::make_shared<TamvoNew_iPhone_iPad>();
}
