#pragma once
// The shop's hotline, one piece for every place that offers it (the phone
// home and more pages, the board menus of both idioms):
// - an alert without title asks "致电<number as shown>?" (tag 20) with
//   "取消" and "好";
// - "好" asks the system to call "tel:<number>". Where nothing on this
//   system places calls (no handler for "tel"), a message says so and shows
//   the number, as an outside address that cannot be opened shows itself;
//   "热线：" and the number stay on one line.
// The caller is the alert's delegate and hands its answer back here.

#include <memory>
#include <string>

namespace kit {
class AlertView;
class AlertViewDelegate;
}  // namespace kit

class TamvoHotline {
  public:
    static constexpr int kAlertTag = 20;
    static constexpr const char* kCannotCallTitle = "提示";
    // The message ends with kNumberCaption, then the number as shown.
    static constexpr const char* kCannotCallMessage = "本设备无法拨打电话，请拨打客服热线：";
    static constexpr const char* kNumberCaption = "热线：";

    // "致电<hotline as shown>?"
    static std::string question();
    static void ask(std::weak_ptr<kit::AlertViewDelegate> delegate);
    // The answer to the question: "好" calls. False for any other alert.
    static bool answered(const kit::AlertView& alertView, int buttonIndex);
    static void call();
};
