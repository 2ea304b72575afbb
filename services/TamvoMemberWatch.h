#pragma once
// When one member's time ends: at a logout, whichever part of the program
// ends it, and at a login as someone else. A login by the member already
// logged in, or the first login after a logout, says nothing: what was typed
// while nobody was logged in stays for the member who logs in.
//
// The program's sweep (services/TamvoMemberInputSweep.h) hears it once and
// empties or closes every screen holding that member's input; a screen
// needs no watch of its own for that. One that must do more at that moment
// watches here:
//
//   member_watch::watch(self, &TamvoXxx::memberLeft);   // in viewDidLoad
//   TamvoXxx::~TamvoXxx() { base::NotificationCenter::defaultCenter().removeObserver(this); }

#include <memory>
#include <string>

#include "base/NotificationCenter.h"
#include "ui/WeakCalls.h"

namespace kit {
class ViewController;
}

namespace member_watch {

// The member logged in now, or "" when nobody is.
std::string currentMember();

// Whether `notification` (one of the login's) ends the time of `owner`, the
// member the screen holds input of ("" for nobody yet); `owner` becomes the
// member logged in after it.
bool memberLeft(const base::Notification& notification, std::string& owner);

// The notifications a login's start and end are posted under.
inline constexpr const char* kLoginNotifications[] = {"userLogin", "userLogout", "userlogout"};

// Calls `left` of `screen` whenever the member logged in as it was built
// (or the first one to log in after) has gone. Registered under the
// screen's address, holding it weakly: removeObserver(this) ends it.
template <class Screen>
void watch(const std::shared_ptr<Screen>& screen, void (Screen::*left)()) {
    auto owner = std::make_shared<std::string>(currentMember());
    auto call = weak_calls::call(screen, left);
    for (const char* name : kLoginNotifications)
        base::NotificationCenter::defaultCenter().addObserver(
            screen.get(), name, [owner, call](const base::Notification& notification) {
                if (memberLeft(notification, *owner)) call();
            });
}

// Takes `screen` off the screen with whatever it opened over itself: popped
// back to the screen before it in its navigation, or dismissed when it was
// presented, with whatever is presented over it (a login form included).
// A screen at the root of a navigation it does not own, or shown inside
// another screen, stays: false.
bool leave(kit::ViewController& screen, bool animated = true);

}  // namespace member_watch
