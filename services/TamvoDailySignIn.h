#pragma once
// The daily sign-in, as every top bar that offers it does it (the phone
// home and more pages, the tablet root):
// - sign-in, logged out: an alert without title asks to log in (tag 21);
//   its "确定" posts "pushToLogin";
// - sign-in, logged in: registr.action; the first of the day shows the
//   reward pop-up and reads the points anew, a second one the success toast
//   "今天您已签到过了，明天再来哦";
//   the home manager shows every other answer itself.
// The caller is the alert's delegate and hands its answers back here.

#include <functional>
#include <memory>

#include <nlohmann/json_fwd.hpp>

namespace kit {
class AlertView;
class AlertViewDelegate;
}  // namespace kit

class TamvoDailySignIn {
  public:
    static constexpr int kSignAlertTag = 21;
    static constexpr const char* kSignLoginQuestion = "您尚未登录，无法签到，是否现在登录？";
    static constexpr const char* kAlreadySignedText = "今天您已签到过了，明天再来哦";

    using ShowWindow = std::function<void()>;

    // Asks to log in, or sends the sign-in. `showWindow` shows the reward
    // pop-up; it is called later, so it must hold its screen weakly.
    static void signIn(std::weak_ptr<kit::AlertViewDelegate> delegate, ShowWindow showWindow);
    // What an answered sign-in shows (the 200 and 400 the manager passes on).
    static void answered(const nlohmann::json& reply, const ShowWindow& showWindow);
    // The answer to the login question: button 1 posts "pushToLogin". False
    // for another alert.
    static bool clickedButtonAtIndex(const kit::AlertView& alertView, int buttonIndex);
};
