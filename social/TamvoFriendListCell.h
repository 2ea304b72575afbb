#pragma once
// The rows of the friend list and of the friend search: a friend (avatar,
// nick name, signature; swiped, the row slides aside for its 删除) and a
// pending friend request (avatar, nick name, the refuse and accept buttons,
// whose tags carry the row).

#include <memory>

#include "kit/TableViewCell.h"

namespace kit {
class Button;
class Label;
class RemoteImageView;
}  // namespace kit

class TamvoFriendListCell : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "friendListCell";
    static constexpr double kRowHeight = 75;

    TamvoFriendListCell();

    kit::RemoteImageView& headIconIV() const { return *headIconIV_; }
    kit::Label& nickNameLabel() const { return *nickNameLabel_; }
    kit::Label& signLabel() const { return *signLabel_; }

    void layoutSubviews() override;

  private:
    std::shared_ptr<kit::RemoteImageView> headIconIV_;
    std::shared_ptr<kit::Label> nickNameLabel_;
    std::shared_ptr<kit::Label> signLabel_;
};

class TamvoUnVerifyCell : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "unverifyFriend";
    static constexpr const char* kRefuseTitle = "拒绝";
    static constexpr const char* kAcceptTitle = "接受";

    TamvoUnVerifyCell();

    kit::RemoteImageView& headIconIV() const { return *headIconIV_; }
    kit::Label& nickNameLabel() const { return *nickNameLabel_; }
    kit::Button& ignoreBtn() const { return *ignoreBtn_; }
    kit::Button& addBtn() const { return *addBtn_; }

    void layoutSubviews() override;

  private:
    std::shared_ptr<kit::RemoteImageView> headIconIV_;
    std::shared_ptr<kit::Label> nickNameLabel_;
    std::shared_ptr<kit::Button> ignoreBtn_;
    std::shared_ptr<kit::Button> addBtn_;
};
