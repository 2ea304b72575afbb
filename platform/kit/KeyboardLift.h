#pragma once
// Keeps the focused text input above the keyboard by moving only as much as
// the keyboard covers of it (and a small margin), so that a field the
// keyboard leaves in view stays where the person's finger expects it.
//
// A pane that a form asks to lift follows a KeyboardLift of its own: it
// rises by what the resting keyboard would cover of the focused input
// inside it, at most its allowed travel, and comes back down as the
// keyboard goes. A form whose rows must all show while any of them is
// typed in (one of them is chosen with a tap, not typed) names them with
// keepInSight: the pane then rises by what the keyboard would cover of them. Whatever is still covered after
// the panes moved, the nearest scroll view around the input scrolls into view: the keyboard does that itself
// once the will-show observers have run. What it scrolled it scrolls back as the keyboard goes, so the form
// comes back to where the person left it.

#include <memory>

namespace kit {

class View;

class KeyboardLift {
  public:
    // Room left between the focused input and the keyboard's top edge.
    static constexpr double margin = 8;

    // `most`: how far the pane may travel up.
    explicit KeyboardLift(double most) : most_(most) {}

    // The travel of the lifts to come.
    void setMost(double most) { most_ = most; }

    // While the focused input lies inside `area`, a lift keeps the whole of
    // `area` above the keyboard (at most its travel). Held weakly.
    static void keepInSight(const std::shared_ptr<View>& area);

    // Places `pane` at its resting place less the lift the keyboard asks
    // now: none when the keyboard is down (or `keyboardShows` is false), or
    // the focused input lies outside the pane or above the keyboard.
    void follow(View& pane, bool keyboardShows);
    double lifted() const { return lifted_; }

    // Scrolls the nearest scrolling scroll view around the focused input by
    // what the resting keyboard still covers of the input; nothing else moves.
    // The keyboard's will-hide notification scrolls that much back.
    static void revealFocusedInput();

  private:
    double most_;
    double lifted_ = 0;
};

}  // namespace kit
