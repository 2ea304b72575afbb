#pragma once
// The registration form without its views: the seven rows, which of them
// show (the short form at the start, the full form once the server sent the
// code), the input rules of every collapsible account row (registration and
// password retrieval), the colour hints, and the checks that turn the typed
// texts into the registration request.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "account/TamvoLoginForm.h"
#include "gfx/Color.h"
#include "kit/TextInput.h"
#include "net/Params.h"

namespace regist_form {

inline constexpr int kUserNameTag = 100;
inline constexpr int kMobileTag = 101;
inline constexpr int kCodeTag = 102;
inline constexpr int kPasswordTag = 103;
inline constexpr int kAddressTag = 104;
inline constexpr int kZipCodeTag = 105;
inline constexpr int kEmailTag = 106;
// The SMS code, the new password and its confirmation of the retrieval form.
inline constexpr int kRetrievalCodeTag = 1000;
inline constexpr int kNewPasswordTag = 1001;
inline constexpr int kConfirmPasswordTag = 1002;

inline constexpr const char* kAllEmptyMessage = "注册时必须填写用户名，手机号码，验证码，密码和电子邮箱";
inline constexpr const char* kZipMissingMessage = "注册时填写地址后必须填写邮编";
inline constexpr const char* kAddressLabelText = "地区/详细地址";

struct Row {
    int tag;
    const char* placeholder;
    const char* icon;
    const char* hint;
    const char* requestKey;
    kit::KeyboardType keyboard;
};

// The rows in the order they are built (index 0 to 6).
const std::array<Row, 7>& rows();
const Row& rowOfTag(int tag);

// Which rows show, in which sections.
class Layout {
  public:
    bool isFull() const { return full_; }
    // Five sections in the short form (user name, mobile, code, password,
    // e-mail); the full one adds the address and the zip code under them.
    void setFull(bool full) { full_ = full; }
    int sectionCount() const { return full_ ? 7 : 5; }
    const Row& rowAt(int section) const;
    // The section that shows the row, or -1 while it is hidden.
    int sectionOfTag(int tag) const;

  private:
    bool full_ = false;
};

// An edit of a collapsible row's field: a space typed first empties it; the
// number fields (mobile, codes, zip code) refuse anything but digits; the
// user name refuses what goes past 25 wide, the passwords past 16; the mobile
// number keeps its first 11 characters and the zip code its first 6.
login_form::FieldEdit editRow(int tag, std::string_view text, kit::TextRange range, std::string_view typed);

// The colour a row's text takes when another row opens: none keeps it
// (empty text, or the code and address rows).
std::optional<gfx::Color> leavingColour(int tag, std::string_view text);

// What the form holds when the person taps to register.
struct Entries {
    std::map<int, std::string> texts;  // by tag; hidden rows keep their text
    std::string areaId;                // empty while no region is chosen
    std::string detailAddress;
    std::string outsideAccount;
    std::string outsideToken;
};

// A refused form: the alert to show.
struct Problem {
    std::optional<std::string> title;
    std::string message;
    friend bool operator==(const Problem&, const Problem&) = default;
};

// The checks in order; the first failure is the answer, otherwise the
// request (form keys of the login manager's registration).
std::variant<Problem, net::Params> check(const Layout& layout, const Entries& entries);

}  // namespace regist_form
