#pragma once
// The one listener that keeps a member's input from outliving their time.
// When the member logged in is no longer the one whose input the screens
// hold (a logout by any road, a login by someone else: see
// member_watch::memberLeft), it walks every screen alive in the program:
// those the windows hold (the navigation stacks, what is presented, the
// panes and children, shown or not) and those an owner keeps out of any
// window (a pane's form laid aside for another row, a stack of a pane not
// shown), as the kit lists them (kit::ViewController::liveScreens). For
// each that holds what the member typed or picked (editable text fields
// and text views with text, or a pick it declares), it ends the editing,
// empties the fields, lets the screen forget its picks and takes it off
// the screen, unless it cannot go or would rather stay emptied
// (ui/TamvoMemberInput.h). A screen out of sight goes at once, with no
// slide, so its owner never shows it again; one that cannot go (kept by
// its owner outside any navigation) comes back emptied. A goods search bar
// is a search's, not a member's: its words are left to the search.
//
// The program makes one at launch and keeps it for its run; neither a
// screen nor the owner keeping it needs to tell the sweep anything.

#include <memory>
#include <string>
#include <vector>

namespace base {
struct Notification;
}
namespace kit {
class View;
class ViewController;
}  // namespace kit

class TamvoMemberInputSweep {
  public:
    TamvoMemberInputSweep();
    ~TamvoMemberInputSweep();
    TamvoMemberInputSweep(const TamvoMemberInputSweep&) = delete;
    TamvoMemberInputSweep& operator=(const TamvoMemberInputSweep&) = delete;

    // Does to every screen what a member's leaving does.
    static void sweep();
    // Every screen alive, each once: first those the windows hold (the
    // windows' roots, their children and what they present, and the screens
    // whose views lie in those screens' views), then every other screen the
    // kit knows alive, shown nowhere.
    static std::vector<std::shared_ptr<kit::ViewController>> sweptScreens();
    // The editable text fields and text views of `screen`'s own views (not
    // those of screens shown inside it, nor of a search bar).
    static std::vector<kit::View*> inputFieldsOf(kit::ViewController& screen);
    // Whether `screen` holds a member's input as the sweep reads it.
    static bool holdsInput(kit::ViewController& screen);

  private:
    void heard(const base::Notification& notification);

    // The member whose input the screens hold ("" for nobody yet).
    std::string owner_;
};
