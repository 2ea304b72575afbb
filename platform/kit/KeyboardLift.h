#pragma once
// Keeps the focused text input above the keyboard by moving only as much as
// the keyboard covers of it (and a small margin), so that a field the
// keyboard leaves in view stays where the person's finger expects it.
//
// A pane that a form asks to lift follows a KeyboardLift of its own: it
// rises by what the resting keyboard would cover of the focused input
// inside it, at most its allowed travel, and comes back down as the
// keyboard goes. Focus passing to an input already in sight above the
// keyboard leaves the pane where it stands, so the next field tapped is
// where the finger aimed. Whatever is still covered after the panes moved,
// the nearest scroll view around the input scrolls into view: the keyboard
// does that itself once the will-show observers have run. What it scrolled
// it scrolls back as the keyboard goes, so the form comes back to where the
// person left it.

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

    // Places `pane` at its resting place less the lift the keyboard asks
    // now: none when the keyboard is down (or `keyboardShows` is false), or
    // the focused input lies outside the pane or above the keyboard at rest;
    // the lift it has when the input shows above the keyboard as it stands.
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
