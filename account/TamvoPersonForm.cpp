/*
 * Holds the logic of the profile form apart from its views. profileOf reads a reply into plain
 * strings, editField applies per-tag typing limits, and scaledPhotoSize sizes a picked photo.
 * saveInfo turns the fields into an update or an alert message. holdsSave checks a later profile
 * reply against that update through profileOf, so both sides compare the same labels.
 */
#include "account/TamvoPersonForm.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "account/TamvoEmailPattern.h"
#include "base/Json.h"
#include "services/TamvoCommon.h"

namespace person_form {

Profile profileOf(const nlohmann::json& reply) {
    namespace json = base::json;
    Profile profile;
    profile.name = json::stringValue(reply, "name");
    profile.email = json::stringValue(reply, "email");
    profile.address = json::stringValue(reply, "address");
    profile.sign = json::stringValue(reply, "sign");
    profile.imagePath = json::stringValue(reply, "img");
    // Sex appears only when the reply carries it: any non-zero value reads "男" and zero reads "女".
    if (json::has(reply, "sex")) profile.sex = json::intValue(reply, "sex") != 0 ? "男" : "女";
    return profile;
}

login_form::FieldEdit editField(int tag, std::string_view text, kit::TextRange range,
                                std::string_view typed) {
    if (tag != kNickNameTag && tag != kEmailTag && tag != kSignTag) return {};
    // A space typed at the very start is refused with an empty replacement, which is how the field
    // gets emptied; a default FieldEdit lets the edit through.
    if (range.location == 0 && typed == " ") return {false, std::string()};
    // The width is measured on the text as it would read after the edit, so a paste that overflows
    // is refused whole.
    const int width = TamvoCommon::lengthOfText(login_form::replacing(text, range, typed));
    if (tag == kNickNameTag && width > kLongestNickName) return {false, std::nullopt};
    if (tag == kSignTag && width > kLongestSign) return {false, std::nullopt};
    return {};
}

gfx::Size scaledPhotoSize(gfx::Size photo) {
    if (photo.width < kLargestPhotoSide || photo.height <= 0) return photo;
    // A 1280 × 960 photo becomes round(1280 × 640 / 960) = 853 by 640.
    if (photo.width > photo.height)
        return {std::round(photo.width * kLargestPhotoSide / photo.height), kLargestPhotoSide};
    return {kLargestPhotoSide, std::round(photo.height * kLargestPhotoSide / photo.width)};
}

std::variant<std::string, net::Params> saveInfo(const std::string& name, const std::string& email,
                                                const std::string& sexLabel, const std::string& region,
                                                const std::string& sign) {
    // An empty name and a name of spaces alone both count as empty.
    if (name.find_first_not_of(' ') == std::string::npos) return std::string(kEmptyNameMessage);
    if (!email_pattern::isAddress(email)) return std::string(kEmailMessage);
    net::Params info;
    info.add("name", name);
    info.add("email", email);
    if (sexLabel == "男" || sexLabel == "女") info.add("sex", sexLabel == "男" ? 1 : 0);
    if (!region.empty()) info.add("address", region);
    info.add("sing", sign);
    info.add("headimg", "ios");
    return info;
}

bool holdsSave(const nlohmann::json& reply, const net::Params& info, bool withPicture,
               const std::string& imageBefore) {
    const auto now = profileOf(reply);
    if (now.name != info.value("name") || now.email != info.value("email") || now.sign != info.value("sing"))
        return false;
    // A sex sent as 1 must come back as "男"; any other sent value must come back as "女".
    if (info.contains("sex") && now.sex != (info.value("sex") == "1" ? "男" : "女")) return false;
    if (info.contains("address") && now.address != info.value("address")) return false;
    return !withPicture || now.imagePath != imageBefore;
}

}  // namespace person_form
