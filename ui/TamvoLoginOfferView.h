#pragma once
// What a member's own screen (their favourites, posts, messages, friends)
// shows in place of its content while nobody is logged in: the words that a
// login is needed and a 登录 button that opens the login form
// ("pushToLogin"). Nobody's list is not an empty list: the screen never
// shows its empty picture or text to a person who is not logged in.

#include <memory>

#include "kit/View.h"

namespace kit {
class Button;
class Label;
}  // namespace kit

class TamvoLoginOfferView : public kit::View {
  public:
    static constexpr const char* kMessage = "您尚未登录，请登录后查看";
    static constexpr const char* kLoginTitle = "登录";
    static constexpr double kTextTop = 80;
    static constexpr double kButtonWidth = 120;
    static constexpr double kButtonHeight = 35;

    explicit TamvoLoginOfferView(const gfx::Rect& frame);

    // A hidden one over `frame` of `parent`, in front of what `parent` holds, growing with it.
    static std::shared_ptr<TamvoLoginOfferView> addTo(kit::View& parent, const gfx::Rect& frame);

    kit::Button& loginButton() const { return *login_; }
    kit::Label& messageLabel() const { return *message_; }

  private:
    std::shared_ptr<kit::Label> message_;
    std::shared_ptr<kit::Button> login_;
};
