#pragma once
// The screens the headless tour (tamvo-shop --tour DIR) shows after the tabs.
// A screen library adds its stops from its register function; the tour makes
// each screen by class name, shows it as the stop says, takes the stop's steps
// on it, snaps it and closes it.

#include <functional>
#include <string>
#include <vector>

#include "kit/Screen.h"

namespace kit {
class ViewController;
}

struct TamvoTourStop {
    enum class Show { push, present };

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
