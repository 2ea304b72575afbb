#pragma once
// The profile form without its views: what a profile reply puts into the
// fields, the text limits of the phone's fields, the size a picked photo is
// scaled to before cropping, and the checks that turn the fields into the
// member update.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json_fwd.hpp>

#include "account/TamvoLoginForm.h"
#include "gfx/Geometry.h"
#include "kit/TextInput.h"
#include "net/Params.h"

namespace person_form {

inline constexpr int kNickNameTag = 1001;
inline constexpr int kEmailTag = 1010;
inline constexpr int kSignTag = 1011;
inline constexpr int kLongestNickName = 13;
inline constexpr int kLongestSign = 19;
inline constexpr double kLargestPhotoSide = 640;
inline constexpr const char* kEmailMessage = "请输入正确格式的邮箱";
inline constexpr const char* kEmptyNameMessage = "昵称不能为空";

// The profile as the reply gives it.
struct Profile {
    std::string name;
    std::string email;
    std::string address;
    std::string sign;
    std::string sex;        // "男", "女", or empty when the reply has none
    std::string imagePath;  // relative to the site root; empty for none
};
Profile profileOf(const nlohmann::json& reply);

// The phone's limits: a space typed first empties the field; the nick name
// refuses what goes past 13 wide, the signature past 19.
login_form::FieldEdit editField(int tag, std::string_view text, kit::TextRange range, std::string_view typed);

// A photo narrower than 640 is cropped as it is; a wider one is scaled so
// its shorter side is 640.
gfx::Size scaledPhotoSize(gfx::Size photo);

// The member update, or the alert message when the nick name is empty (the
// server keeps a name an update leaves out, so a save without one would
// report a change that never happened) or the e-mail is refused. `sex` goes
// only when the label reads "男" or "女", so a profile that never said keeps
// what it has; the signature always goes, so clearing it is saved.
std::variant<std::string, net::Params> saveInfo(const std::string& name, const std::string& email,
                                                const std::string& sexLabel, const std::string& region,
                                                const std::string& sign);

// Whether a profile reply holds what the update `info` sent (and a new
// avatar, for a save that sent one: the path differs from `imageBefore`).
bool holdsSave(const nlohmann::json& reply, const net::Params& info, bool withPicture,
               const std::string& imageBefore);

}  // namespace person_form
