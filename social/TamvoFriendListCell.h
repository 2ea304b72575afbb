#pragma once
// The rows of the friend list and of the friend search: a friend (avatar,
// nick name, signature; swiped, the row slides aside for its 删除), a
// pending friend request (avatar, nick name, the refuse and accept buttons,
// whose tags carry the row), and the one row of an open request section
// that has no request (the empty picture and a line saying so).

#include <memory>

#include "kit/TableViewCell.h"

namespace kit {
class Button;
class ImageView;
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

class TamvoNoRequestCell : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "noFriendRequest";
    static constexpr const char* kPicture = "VYRK_iPhone_emptybg_nodata.png";
    static constexpr const char* kText = "暂无待验证好友";
    static constexpr double kRowHeight = 130;

    TamvoNoRequestCell();

    kit::ImageView& picture() const { return *picture_; }
    kit::Label& textLine() const { return *textLine_; }

    void layoutSubviews() override;

  private:
    std::shared_ptr<kit::ImageView> picture_;
    std::shared_ptr<kit::Label> textLine_;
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
