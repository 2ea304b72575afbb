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

const char* loginScreen(kit::Idiom idiom);
const char* orderPayScreen(kit::Idiom idiom);

}  // namespace app_screens

void registerAppScreens();

// The two roots and the shell's tour stops. Every other name the shell
// creates (tabs, login, settlement) is a screen library's.
void registerShellScreens();
