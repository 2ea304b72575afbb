#pragma once
// The program's screens by class name. registerAppScreens() is the one call
// that makes every screen of the program known: the screen libraries'
// register functions first, then registerShellScreens(). Tests of the roots
// call it as the application delegates do.

#include "kit/Screen.h"

namespace app_screens {

inline constexpr const char* kPhoneRoot = "TamvoMainViewController_iPhone";
inline constexpr const char* kTabletRoot = "TamvoMainViewController_iPad";
inline constexpr const char* kLoginTitle = "登录";
inline constexpr const char* kOrderPayTitle = "确认订单";
inline constexpr const char* kSignTitle = "每日签到";
// The tablet forum pane's feedback panel and what asks the pane to take it away.
inline constexpr const char* kFeedbackPanel = "TamvoFeeViewController";
inline constexpr const char* kFeedbackTitle = "意见反馈";
inline constexpr const char* kRemoveFeedbackPanel = "removeFeeView";

const char* loginScreen(kit::Idiom idiom);
const char* orderPayScreen(kit::Idiom idiom);

}  // namespace app_screens

void registerAppScreens();

// The two roots; a placeholder under each name the shell itself creates
// (tabs, login, settlement, the tablet's feedback panel) that no library
// registered; the shell's tour stops.
void registerShellScreens();
