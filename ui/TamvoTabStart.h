#pragma once
// What the tablet root asks of a tab's screen when its tab is tapped again
// while it shows: go back to where the tab starts, as a phone tab's
// navigation returns to its first screen, so a screen shown in a pane (say
// one that could not load) is never the only thing the tab can show.

class TamvoTabStart {
  public:
    virtual ~TamvoTabStart() = default;
    virtual void returnToTabStart() = 0;
};
