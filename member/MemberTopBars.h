#pragma once
// The top bars of the member centre's screens: the phone's TamvoNavgationView
// and the tablet's TamvoiPadNavView, titled, their taps sent to the screen; and
// the phone's small pages' bar, "返回" on the white bar button and nothing else.

#include <memory>
#include <string>

#include "ui/TamvoNavgationView.h"
#include "ui/TamvoiPadNavView.h"

namespace kit {
class ViewController;
}

namespace member_top_bars {

// `screen` must be a NavgationDelegate; an empty right title hides the right button.
std::shared_ptr<TamvoNavgationView> phone(kit::ViewController& screen, const std::string& title,
                                          const std::string& left, const std::string& right);
// `screen` must be an iPadNavDelegate; an empty right title keeps the right
// button hidden, an empty left title hides the back button.
std::shared_ptr<TamvoiPadNavView> tablet(kit::ViewController& screen, const std::string& title,
                                         const std::string& right,
                                         const std::string& left = TamvoiPadNavView::kBackTitle);

// The phone's small pages (about, function, service, system, my phone): "返回"
// on the white bar button, no right button. `screen` must be a NavgationDelegate.
std::shared_ptr<TamvoNavgationView> phoneBackOnly(kit::ViewController& screen, const std::string& title);

}  // namespace member_top_bars
