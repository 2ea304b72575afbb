#pragma once
// One table row of two or three posts, and the one rule that folds a flat
// list of posts into such rows and finds the post a row's button covers.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TamvoForumItem;

struct TamvoPictureSlot {
    std::int64_t postId = 0;
    std::string postTitle;
    std::string postContent;
    std::string useName;
    std::string postTime;
    int joinCount = 0;
    int replyCount = 0;
    std::string postUrl;
    int forumId = 0;
    std::int64_t voteCount = 0;
    bool voteStatus = false;
};

class TamvoPictureItem {
  public:
    static constexpr int kMaxSlots = 3;

    const TamvoPictureSlot& slot(int index) const { return slots_.at(static_cast<size_t>(index)); }
    // Slot 0 always holds a post once the row is built.
    bool isHaveData(int index) const { return index == 0 || filled_.at(static_cast<size_t>(index)); }
    void fill(int index, const TamvoForumItem& post);

    // The slot of a button of this row carrying `postId`: the first slot
    // holding that post (so two slots of one post open the left one), else
    // the last filled slot.
    int slotForPostId(std::int64_t postId) const;
    // A new post record from slot `index`: id, time, title, picture, author,
    // board, counts, summary, vote count and flag.
    std::shared_ptr<TamvoForumItem> forumItem(int index) const;

  private:
    std::array<TamvoPictureSlot, kMaxSlots> slots_;
    std::array<bool, kMaxSlots> filled_{};
};

// Rows of `perRow` posts (2 or 3) in order; the last row may have empty slots.
std::vector<std::shared_ptr<TamvoPictureItem>> foldForumPosts(
    const std::vector<std::shared_ptr<TamvoForumItem>>& posts, int perRow);
