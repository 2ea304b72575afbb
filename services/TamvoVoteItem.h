#pragma once
// One option of a forum vote, from an entry of voteItemList.action.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>

class TamvoVoteItem {
  public:
    // One "list" entry of voteItemList.action.
    static std::shared_ptr<TamvoVoteItem> fromOptionEntry(const nlohmann::json& entry);

    // Votes for this option.
    int count() const { return count_; }
    void setCount(int value) { count_ = value; }
    const std::string& voteItemName() const { return voteItemName_; }
    void setVoteItemName(std::string value) { voteItemName_ = std::move(value); }
    // Option id, sent back as "itemid" when voting.
    std::int64_t voteId() const { return voteId_; }
    void setVoteId(std::int64_t value) { voteId_ = value; }
    // The vote screen's selection mark.
    bool isSelect() const { return isSelect_; }
    void setIsSelect(bool value) { isSelect_ = value; }

  private:
    int count_ = 0;
    std::string voteItemName_;
    std::int64_t voteId_ = 0;
    bool isSelect_ = false;
};
