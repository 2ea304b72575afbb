/*
 * Copies posts into a row's fixed slots, turns a slot back into a new post record, and folds a
 * flat post list into rows; the slot order the fold produces is what slotForPostId searches, so a
 * button's row tag plus its post id leads back to one slot.
 */
#include "forum/TamvoPictureItem.h"

#include <algorithm>

#include "services/TamvoForumItem.h"

void TamvoPictureItem::fill(int index, const TamvoForumItem& post) {
    // at() throws std::out_of_range for an index outside 0 to 2 rather than writing past the
    // array.
    auto& slot = slots_.at(static_cast<size_t>(index));
    slot.postId = post.postId();
    slot.postTitle = post.postTitle();
    slot.postContent = post.postContent();
    slot.useName = post.useName();
    slot.postTime = post.postTime();
    slot.joinCount = post.joinCount();
    slot.replyCount = post.replyCount();
    slot.postUrl = post.postUrl();
    slot.forumId = post.forumId();
    slot.voteCount = post.voteCount();
    slot.voteStatus = post.voteStatus();
    filled_.at(static_cast<size_t>(index)) = true;
}

int TamvoPictureItem::slotForPostId(std::int64_t postId) const {
    int last = 0;
    for (int index = 0; index < kMaxSlots; ++index) {
        // The search stops at the first empty slot: with posts 7 and 9 in slots 0 and 1, id 9
        // gives 1, and an unknown id 5 also gives 1, the last filled slot.
        if (!isHaveData(index)) break;
        if (slots_[static_cast<size_t>(index)].postId == postId) return index;
        last = index;
    }
    return last;
}

std::shared_ptr<TamvoForumItem> TamvoPictureItem::forumItem(int index) const {
    const auto& slot = this->slot(index);
    auto item = std::make_shared<TamvoForumItem>();
    item->setPostId(slot.postId);
    item->setPostTime(slot.postTime);
    item->setPostTitle(slot.postTitle);
    item->setPostUrl(slot.postUrl);
    item->setUseName(slot.useName);
    item->setForumId(slot.forumId);
    item->setJoinCount(slot.joinCount);
    item->setReplyCount(slot.replyCount);
    item->setPostContent(slot.postContent);
    item->setVoteCount(slot.voteCount);
    item->setVoteStatus(slot.voteStatus);
    return item;
}

std::vector<std::shared_ptr<TamvoPictureItem>> foldForumPosts(
    const std::vector<std::shared_ptr<TamvoForumItem>>& posts, int perRow) {
    // The clamp keeps a zero or negative count from looping forever and a count above kMaxSlots
    // from overrunning the slot array.
    perRow = std::clamp(perRow, 1, TamvoPictureItem::kMaxSlots);
    std::vector<std::shared_ptr<TamvoPictureItem>> rows;
    // Rounds up: five posts at two a row reserve three rows, filled as [0,1], [2,3], [4], with
    // slot 1 of the last row left empty.
    rows.reserve((posts.size() + static_cast<size_t>(perRow) - 1) / static_cast<size_t>(perRow));
    for (size_t first = 0; first < posts.size(); first += static_cast<size_t>(perRow)) {
        auto row = std::make_shared<TamvoPictureItem>();
        for (int slot = 0; slot < perRow && first + static_cast<size_t>(slot) < posts.size(); ++slot)
            row->fill(slot, *posts[first + static_cast<size_t>(slot)]);
        rows.push_back(std::move(row));
    }
    return rows;
}
