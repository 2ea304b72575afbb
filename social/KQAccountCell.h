#pragma once
// The rows of the forum user centre: the account row (avatar, name, region
// and, logged in, the signature) and a list row (picture, title, subtitle,
// disclosure) that may carry a count badge.

#include <cstdint>
#include <memory>

#include "kit/TableViewCell.h"

namespace kit {
class Label;
class RemoteImageView;
}  // namespace kit
class TamvoNoNetworkMark;

class KQAccountCell : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "accountCell";

    KQAccountCell();

    bool isLogin() const { return isLogin_; }
    void setIsLogin(bool login);
    kit::Label& signLabel() const { return *signLabel_; }
    // The avatar: the placeholder, then the picture at `url` when given.
    kit::RemoteImageView& avatar() const { return *avatar_; }
    // The mark that says her profile could not load, on the name's line;
    // null takes it away.
    void showUnreached(std::shared_ptr<TamvoNoNetworkMark> mark);

    void layoutSubviews() override;

  private:
    bool isLogin_ = false;
    std::shared_ptr<kit::Label> signLabel_;
    std::shared_ptr<kit::RemoteImageView> avatar_;
    std::shared_ptr<TamvoNoNetworkMark> unreached_;
};

class KQMineCell : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "cellidentifier";

    KQMineCell();
    void layoutSubviews() override;
};

// The red count badge of a row: 22 × 22 at (200, 15) of the row's content,
// hidden for 0, "..." above 99. Tagged 101 (messages) or 102 (friends).
inline constexpr int kMessagesBadgeTag = 101;
inline constexpr int kFriendsBadgeTag = 102;
std::shared_ptr<kit::View> makeCountBadge(std::int64_t count, int tag);
