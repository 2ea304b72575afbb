#pragma once
// The shell's screens by class name. registerAppScreens() registers both
// roots and, for each screen the shell creates by name that no later
// subsystem has registered yet, a "即将推出" placeholder with the screen's
// title. Subsystems register their real screens before it runs.

#include <memory>
#include <string>

#include "kit/Screen.h"

namespace kit {
class ViewController;
}

namespace app_screens {

inline constexpr const char* kPhoneRoot = "TamvoMainViewController_iPhone";
inline constexpr const char* kTabletRoot = "TamvoMainViewController_iPad";
inline constexpr const char* kLoginTitle = "登录";
inline constexpr const char* kOrderPayTitle = "确认订单";
inline constexpr const char* kSignTitle = "每日签到";

const char* loginScreen(kit::Idiom idiom);
const char* orderPayScreen(kit::Idiom idiom);

// A new screen of that class; a placeholder titled `fallbackTitle` (and a
// log line) when the name is not registered.
std::shared_ptr<kit::ViewController> create(const std::string& className, const std::string& fallbackTitle);

}  // namespace app_screens

void registerAppScreens();
