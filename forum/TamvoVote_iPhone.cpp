/*
 * Builds and fills the phone's vote-list rows and answers the list's table questions. Each cell is
 * laid out once with fixed frames, and `fill` refreshes its texts and tags for each row it is
 * reused for. The row number is stored in both buttons' tags, so `voteClick` and `commentBtn` can
 * find the post again through `voteAt`. `voteAt` marks the post as a vote thread before the
 * delegate is given it. Both the button's title and the choice in `voteClick` rest on the same
 * rule: logged in and not yet voted.
 */
#include "forum/TamvoVote_iPhone.h"

#include "base/Log.h"
#include "forum/ForumRowViews.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/RemoteImageView.h"
#include "kit/TableView.h"
#include "services/TamvoForumItem.h"
#include "services/TamvoLoginManager.h"

namespace vote_rows {

std::string voteButtonTitle(bool voted) {
    // The result title appears when nobody is logged in or the post is already voted; for example,
    // a logged-in member with `voted` false gets "我要投票".
    return !TamvoLoginManager::shareManager()->isLogin() || voted ? kResultTitle : kVoteTitle;
}

std::string runningLine(const std::string& time) {
    return "投票进行中 " + time;
}

}  // namespace vote_rows

namespace {

std::shared_ptr<kit::Button> voteRowButton(const gfx::Rect& frame, bool filled) {
    auto button = std::make_shared<kit::Button>(frame);
    forum_rows::styleVoteButton(*button, filled);
    return button;
}

}  // namespace

TamvoVoteCell::TamvoVoteCell() : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    setBackgroundColor(gfx::Color::clear());
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    mainPicImage_ = forum_rows::picture({10, 10, 120, 90}, forum_rows::kPerchPlaceholder);
    postTitle_ = forum_rows::label({140, 10, 170, 40}, 14);
    postTitle_->setNumberOfLines(2);
    numLable_ = forum_rows::label({140, 56, 170, 20}, 16, "#FF7F00");
    numLable_->setTextAlignment(gfx::TextAlignment::center);
    timeLable_ = forum_rows::label({140, 80, 170, 16}, 10, "#A0A0A0");
    // The two buttons sit side by side, spanning 10–155 and 165–310. The list line at y 157 fills
    // the last point of the 158-high row.
    voteBtn_ = voteRowButton({10, 112, 145, 34}, true);
    commentBtn_ = voteRowButton({165, 112, 145, 34}, false);
    commentBtn_->setTitle(std::string(vote_rows::kCommentTitle));
    auto& content = *contentView();
    content.addSubview(mainPicImage_);
    content.addSubview(postTitle_);
    content.addSubview(numLable_);
    content.addSubview(timeLable_);
    content.addSubview(voteBtn_);
    content.addSubview(commentBtn_);
    content.addSubview(forum_rows::image({10, 157, 300, 1}, forum_rows::kListLine));
}

void TamvoVoteCell::fill(const TamvoForumItem& post, int row) {
    forum_rows::loadPicture(*mainPicImage_, post.postUrl());
    numLable_->setText(std::to_string(post.voteCount()));
    timeLable_->setText(vote_rows::runningLine(post.postTime()));
    postTitle_->setText(post.postTitle());
    voteBtn_->setTitle(vote_rows::voteButtonTitle(post.voteStatus()));
    // Tags are rewritten on every fill because a reused cell may have last shown another row.
    voteBtn_->setTag(row);
    commentBtn_->setTag(row);
}

int TamvoVote_iPhone::numberOfRowsInSection(kit::TableView&, int) {
    return static_cast<int>(dataArray().size());
}

std::shared_ptr<kit::TableViewCell> TamvoVote_iPhone::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                            const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<TamvoVoteCell>(
        tableView.dequeueReusableCellWithIdentifier(TamvoVoteCell::kReuseIdentifier));
    // Targets are added only when a cell is created; a dequeued cell already carries them and only
    // gets its data and tags refreshed.
    if (!cell) {
        cell = std::make_shared<TamvoVoteCell>();
        auto self = std::static_pointer_cast<TamvoVote_iPhone>(shared_from_this());
        cell->voteBtn().addTarget(self, &TamvoVote_iPhone::voteClick, kit::ControlEventTouchUpInside);
        cell->commentBtn().addTarget(self, &TamvoVote_iPhone::commentBtn, kit::ControlEventTouchUpInside);
    }
    // A row past the end of the data leaves the cell with whatever it last showed and only logs.
    if (static_cast<size_t>(indexPath.row) < dataArray().size())
        cell->fill(*dataArray()[indexPath.row], indexPath.row);
    else
        base::log("危险信息1000");
    return cell;
}

double TamvoVote_iPhone::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return TamvoVoteCell::kRowHeight;
}

std::shared_ptr<TamvoForumItem> TamvoVote_iPhone::voteAt(int row) const {
    if (row < 0 || static_cast<size_t>(row) >= dataArray().size()) return nullptr;
    const auto& post = dataArray()[row];
    // Every path to the delegate passes through here, so each post handed out is marked as a vote
    // thread first.
    post->setIsVote(true);
    return post;
}

void TamvoVote_iPhone::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto post = voteAt(indexPath.row);
    auto delegate = forumDelegate();
    if (post && delegate) delegate->postSign(post);
}

void TamvoVote_iPhone::voteClick(kit::Control& sender) {
    auto post = voteAt(sender.tag());
    auto delegate = forumDelegate();
    if (!post || !delegate) return;
    // Same rule as the title: a voted post, or no login, opens the thread with its result;
    // otherwise the vote screen is asked for.
    if (post->voteStatus() || !TamvoLoginManager::shareManager()->isLogin())
        delegate->postSign(post);
    else
        delegate->pushToVoteCtr(post);
}

void TamvoVote_iPhone::commentBtn(kit::Control& sender) {
    auto post = voteAt(sender.tag());
    auto delegate = forumDelegate();
    if (post && delegate) delegate->postSign(post);
}
