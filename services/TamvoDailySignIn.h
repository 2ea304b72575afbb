#pragma once
// The daily sign-in, as every top bar that offers it does it (the phone
// home and more pages, the tablet root); each keeps one, the wait of its
// button:
// - sign-in, logged out: an alert without title asks to log in (tag 21);
//   its "确定" posts "pushToLogin";
// - sign-in, logged in: registr.action behind the spinner over the screen
//   that was tapped (a second tap meanwhile sends nothing); the first of the
//   day shows the reward pop-up and reads the points anew, a second one the
//   success toast in the server's words ("今天您已签到过了，明天再来哦");
//   the home manager shows every other answer itself, and the wait what got
//   no answer: refused or an error page, not signed in; no answer in time,
//   not known yet, and the manager looks the day's sign-in up once the
//   server answers (the server signs a member in once a day): she is told
//   what it found where she is (signed in by the look-up's own ask, or
//   signed in today already, which earned this sign-in nothing), and the
//   reward pops up only for a retry she waits on that the look-up signed in.
// The caller is the alert's delegate and hands its answers back here.

#include <functional>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "ui/TamvoTapWait.h"

namespace kit {
class AlertView;
class AlertViewDelegate;
class View;
}  // namespace kit

class TamvoDailySignIn {
  public:
    static constexpr int kSignAlertTag = 21;
    static constexpr const char* kSignLoginQuestion = "您尚未登录，无法签到，是否现在登录？";
    static constexpr const char* kAlreadySignedText = "今天您已签到过了，明天再来哦";
    static constexpr const char* kDeed = "签到";

    using ShowWindow = std::function<void()>;

    // Asks to log in, or sends the sign-in with its spinner over `over` (the
    // tapped screen's view). `showWindow` shows the reward pop-up; it is
    // called later, so it must hold its screen weakly.
    void signIn(const kit::View& over, std::weak_ptr<kit::AlertViewDelegate> delegate, ShowWindow showWindow);
    bool isSigningIn() const { return wait_->isWaiting(); }

    // What an answered sign-in shows (the 200 and 400 the manager passes on).
    static void answered(const nlohmann::json& reply, const ShowWindow& showWindow);
    // The answer to the login question: button 1 posts "pushToLogin". False
    // for another alert.
    static bool clickedButtonAtIndex(const kit::AlertView& alertView, int buttonIndex);

  private:
    // Shared with the answer's block, which may come after the screen went.
    std::shared_ptr<TamvoTapWait> wait_ = std::make_shared<TamvoTapWait>();
};
