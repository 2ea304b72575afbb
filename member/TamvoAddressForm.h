#pragma once
// The values of the delivery-address form and its rules, without views:
// five rows (receiver, mobile number, postcode, region, street address) kept
// under the keys the shop manager maps onto the server's names; the region
// row shows the chosen names while the chosen region's id is what is sent.
// Faults are found one at a time in a fixed order, the missing region first.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "kit/Utf16.h"
#include "net/Params.h"

class TamvoAddressItem;

class TamvoAddressForm {
  public:
    static constexpr int kRowCount = 5;
    static constexpr int kRegionRow = 3;
    // A row's field carries the tag kFirstTag + row.
    static constexpr int kFirstTag = 100;
    static constexpr int kMobileTag = 101;
    static constexpr int kPostcodeTag = 102;
    static constexpr int kMobileWidth = 11;
    static constexpr int kPostcodeWidth = 6;
    static constexpr std::array<const char*, kRowCount> kKeys{"userNmae", "telPhone", "postCode", "address",
                                                              "addressDetail"};
    static constexpr std::array<const char*, kRowCount> kPlaceholders{"收货人姓名", "手机号码", "邮政编码",
                                                                      "所在地区", "详细地址"};
    static constexpr const char* kNoRegion = "添加地址必须填写收获地址地区信息";

    // What an edit does to a field: accepted as typed, or refused,
    // optionally with a text the field takes instead.
    struct FieldEdit {
        bool accept = true;
        std::optional<std::string> replacement;
    };
    // The rule for replacing `range` (UTF-16 units) of a field's `text` by
    // `typed`. A space typed at the start is refused alone (the field keeps
    // its text); the mobile number and the postcode take digits alone; the
    // mobile number keeps its first 11 characters; a postcode
    // of 7 or more is refused (the phone keeps its first 6 characters).
    static FieldEdit editField(int tag, std::string_view text, kit::TextRange range, std::string_view typed,
                               bool tablet);

    // The text of a row (the region row: the chosen names).
    const std::string& value(int row) const;
    // A field's text as editing ended; tags outside the five rows are ignored.
    void fieldEnded(int tag, std::string text);
    void chooseRegion(std::string names, std::string areaId);
    const std::string& areaId() const { return areaId_; }

    // Modify mode: the values of `address`, its region id chosen.
    void fill(const TamvoAddressItem& address);

    // The first fault, in the order of the rows, the missing region before all.
    std::optional<std::string> problem() const;
    // The values to add, the region row as the region's id.
    net::Params params() const;
    // Copies the values onto an address to modify; its region text and its
    // default mark stay.
    void applyTo(TamvoAddressItem& address) const;

  private:
    std::array<std::string, kRowCount> values_;
    std::string areaId_;
};
