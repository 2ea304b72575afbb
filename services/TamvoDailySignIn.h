#pragma once
// The daily sign-in and the hotline, as every top bar that offers them does
// them (the phone home and more pages, the tablet root):
// - sign-in, logged out: an alert without title asks to log in (tag 21);
//   its "确定" posts "pushToLogin";
// - sign-in, logged in: registr.action; the first of the day shows the
//   reward pop-up and reads the points anew, a second one the success toast
//   "今天您已签到过了，明天再来哦";
//   the home manager shows every other answer itself;
// - hotline: an alert asks "致电<number>?" (tag 20); its "好" dials.
// The caller is the alerts' delegate and hands their answers back here.

#include <functional>
#include <memory>

#include <nlohmann/json_fwd.hpp>

namespace kit {
class AlertView;
class AlertViewDelegate;
}  // namespace kit

class TamvoDailySignIn {
  public:
    static constexpr int kHotlineAlertTag = 20;
    static constexpr int kSignAlertTag = 21;
    static constexpr const char* kSignLoginQuestion = "您尚未登录，无法签到，是否现在登录？";
    static constexpr const char* kAlreadySignedText = "今天您已签到过了，明天再来哦";

    using ShowWindow = std::function<void()>;

    // Asks to log in, or sends the sign-in. `showWindow` shows the reward
    // pop-up; it is called later, so it must hold its screen weakly.
    static void signIn(std::weak_ptr<kit::AlertViewDelegate> delegate, ShowWindow showWindow);
    // What an answered sign-in shows (the 200 and 400 the manager passes on).
    static void answered(const nlohmann::json& reply, const ShowWindow& showWindow);
    // Asks before dialling the shop's hotline.
    static void askHotline(std::weak_ptr<kit::AlertViewDelegate> delegate);
    // The answer to one of the two alerts: button 1 of the login question
    // posts "pushToLogin", of the hotline question dials. False for an alert
    // that is neither.
    static bool clickedButtonAtIndex(const kit::AlertView& alertView, int buttonIndex);
};
