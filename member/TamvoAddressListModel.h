#pragma once
// What the address list and its detail show, without views: the rows of the
// server's latest answer (a failed load empties them), the empty-state
// picture and whether it shows, whether the server could not be reached (the
// list then offers 重新加载 in place of reading as empty), and the five
// labelled values of one address.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ui/TamvoAddressCell.h"

namespace net {
struct Error;
}
class TamvoAddressItem;

class TamvoAddressListModel {
  public:
    using Addresses = std::vector<std::shared_ptr<TamvoAddressItem>>;
    static constexpr const char* kEmptyPicture = "VYRK_iPhone_emptybg_address.png";
    static constexpr int kDetailRowCount = 5;
    static constexpr std::array<const char*, kDetailRowCount> kDetailLabels{"收货人", "手机号码", "邮政编码",
                                                                            "所在地区", "详细地址"};

    const Addresses& rows() const { return rows_; }
    // The picture behind the list, and whether it shows: only once a list
    // came with no rows (while the first one is awaited, the list is not
    // known to be empty).
    const std::string& emptyPicture() const { return emptyPicture_; }
    bool emptyShown() const { return emptyShown_; }
    // The latest load failed (the server out of reach, or refusing in its
    // words): the no-network picture and 重新加载 show in place of the
    // empty one, until an answer comes.
    bool unreachable() const { return unreachable_; }

    void loaded(const Addresses& rows);
    // Any failure hides the empty picture for the no-network one.
    void failed(const net::Error* error);

    // Row `row` as the address cell draws it.
    TamvoAddressCell::Address rowAt(int row) const;
    // The values under kDetailLabels: receiver, mobile, postcode, region, street.
    static std::array<std::string, kDetailRowCount> detailValues(const TamvoAddressItem& address);

  private:
    Addresses rows_;
    std::string emptyPicture_ = kEmptyPicture;
    bool emptyShown_ = false;
    bool unreachable_ = false;
};
