/*
 * Holds the address form's five values and area id, filters typing, checks the whole form, and
 * turns it into request parameters or item fields. editField decides each keystroke. fieldEnded
 * and chooseRegion store values, and the region row is set only through chooseRegion. problem
 * returns the first message to show, or nothing.
 */
#include "member/TamvoAddressForm.h"

#include <algorithm>

#include "services/TamvoAddressItem.h"
#include "services/TamvoCommon.h"
#include "ui/TamvoTextEdits.h"

namespace {

bool addressFormDigits(std::string_view text) {
    // An empty text counts as all digits, so deletions in the number fields pass.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The message of a row left empty; the region row has none of its own.
constexpr std::array<const char*, TamvoAddressForm::kRowCount> kAddressFormMissing{
    "添加地址必须填写收货人姓名", "添加地址必须填写手机号码", "添加地址必须填写邮编", nullptr,
    "添加地址必须填写详细地址"};

}  // namespace

TamvoAddressForm::FieldEdit TamvoAddressForm::editField(int tag, std::string_view text, kit::TextRange range,
                                                        std::string_view typed, bool tablet) {
    // A leading space is never kept; the text already typed stays.
    if (range.location == 0 && typed == " ") return {false, std::nullopt};
    // Example: typing "a" in the mobile field is refused, but pasting "138" passes this check.
    if ((tag == kMobileTag || tag == kPostcodeTag) && !addressFormDigits(typed)) return {false, std::nullopt};
    const std::string next = text_edits::replacing(text, range, typed);
    // The width is measured with TamvoCommon::lengthOfText on the text as it would be after the
    // edit.
    const int width = TamvoCommon::lengthOfText(next);
    // Over-long mobile text is refused but comes back cut to its first kMobileWidth characters; an
    // over-long tablet postcode is refused with nothing returned.
    if (tag == kMobileTag && width > kMobileWidth)
        return {false, text_edits::firstCharacters(next, kMobileWidth)};
    if (tag == kPostcodeTag && width > kPostcodeWidth) {
        if (tablet) return {false, std::nullopt};
        return {false, text_edits::firstCharacters(next, kPostcodeWidth)};
    }
    return {};
}

const std::string& TamvoAddressForm::value(int row) const {
    static const std::string none;
    // Out-of-range rows return a shared empty string instead of indexing past values_.
    return row >= 0 && row < kRowCount ? values_[std::size_t(row)] : none;
}

void TamvoAddressForm::fieldEnded(int tag, std::string text) {
    const int row = tag - kFirstTag;
    // The region row is skipped here; only chooseRegion sets it, together with areaId_.
    if (row < 0 || row >= kRowCount || row == kRegionRow) return;
    values_[std::size_t(row)] = std::move(text);
}

void TamvoAddressForm::chooseRegion(std::string names, std::string areaId) {
    values_[kRegionRow] = std::move(names);
    areaId_ = std::move(areaId);
}

void TamvoAddressForm::fill(const TamvoAddressItem& address) {
    values_ = {address.name(), address.phone(), address.zipcode(), address.addressInfo(),
               address.addressDetail()};
    areaId_ = address.areaid();
}

std::optional<std::string> TamvoAddressForm::problem() const {
    // The area id is checked before any row, so a form with no region reports kNoRegion even when
    // the name is empty too.
    if (areaId_.empty()) return std::string(kNoRegion);
    for (int row = 0; row < kRowCount; ++row) {
        const auto& value = values_[std::size_t(row)];
        // The region row's message is null, so an empty region text is never reported here;
        // areaId_ decides that case.
        if (value.empty() && kAddressFormMissing[std::size_t(row)])
            return std::string(kAddressFormMissing[std::size_t(row)]);
        // Row 1 must be exactly kMobileWidth ASCII digits, counted in bytes, and row 2 likewise
        // with kPostcodeWidth.
        if (row == 1 && (value.size() != std::size_t(kMobileWidth) || !addressFormDigits(value)))
            return std::string("请输入正确格式的手机号码");
        if (row == 2 && (value.size() != std::size_t(kPostcodeWidth) || !addressFormDigits(value)))
            return std::string("请输入正确格式的邮编");
    }
    return std::nullopt;
}

net::Params TamvoAddressForm::params() const {
    net::Params form;
    for (int row = 0; row < kRowCount; ++row)
        form.add(kKeys[std::size_t(row)], row == kRegionRow ? areaId_ : values_[std::size_t(row)]);
    return form;
}

void TamvoAddressForm::applyTo(TamvoAddressItem& address) const {
    address.setName(values_[0]);
    address.setPhone(values_[1]);
    address.setZipcode(values_[2]);
    // The region names in values_[3] are not written to the item; only the area id is.
    address.setAreaid(areaId_);
    address.setAddressDetail(values_[4]);
}
