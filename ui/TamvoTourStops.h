#pragma once
// The screens the headless tour (tamvo-shop --tour DIR) shows after the tabs.
// A screen library adds its stops from its register function; the tour makes
// each screen by class name, shows it as the stop says (in the pane its opener
// shows it in, where it has one), takes the stop's steps on it, snaps it once
// it has settled and closes it.

#include <functional>
#include <string>
#include <vector>

#include "kit/Screen.h"

namespace kit {
class NavigationController;
class ViewController;
}  // namespace kit

struct TamvoTourStop {
    // push: on the top screen's navigation (the phone's selected tab);
    // present: over what shows; inPane: pushed on the navigation `pane`
    // finds in the screen of tab `tab`, once the tour has tapped that tab.
    enum class Show { push, present, inPane };
    using PaneFinder = std::function<kit::NavigationController*(kit::ViewController& tabScreen)>;

    std::string className;
    kit::Idiom idiom = kit::Idiom::Phone;
    // Shown to the sample server's demo member, logged in first.
    bool loggedIn = false;
    Show show = Show::push;
    // What a person does on the opened screen to reach what the picture
    // shows (a section, a chooser); the tour lets each step's requests and
    // animations end before the next.
    std::vector<std::function<void(kit::ViewController& screen)>> steps{};
    // What the picture must show once the steps are done (a list that
    // filled); a stop that shows nothing of it fails the tour.
    std::function<bool(kit::ViewController& screen)> shows{};
    // Show::inPane: the tab and its pane; without a pane the stop is the
    // tab's own screen, shown after the login.
    enum Tab { homeTab, productsTab, forumTab, cartTab, moreTab };
    int tab = -1;
    PaneFinder pane{};
    // What a person does once the picture is taken to leave the screen as
    // found: a panel the steps opened on a tab's own screen, which stays
    // when the stop ends, is closed again so it covers no later stop.
    std::vector<std::function<void(kit::ViewController& screen)>> leave{};

    // A stop shown in the pane its opener shows it in.
    static TamvoTourStop inPane(std::string className, kit::Idiom idiom, bool loggedIn, Tab tab,
                                PaneFinder pane = {});
    // The navigations of the panes a tab shows, by where they lie: the
    // leftmost (the forum's left pane) and the rightmost (the forum pane, the
    // more page's pane, the goods-list pane).
    static kit::NavigationController* leftPane(kit::ViewController& tabScreen);
    static kit::NavigationController* rightPane(kit::ViewController& tabScreen);
};

class TamvoTourStops {
  public:
    // A second stop of the same class and idiom replaces the first, so
    // registering twice adds nothing.
    static void add(TamvoTourStop stop);
    // The stops of `idiom` in the order added, those that need no login first.
    static std::vector<TamvoTourStop> of(kit::Idiom idiom);
    // Forgets every stop (tests).
    static void clear();
};
