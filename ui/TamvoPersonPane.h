#pragma once
// The tablet profile screen as the tablet more page holds it, as one pane of
// its right-hand area: the page is the delegate and switches back to the
// member hub when the profile is cancelled.

#include <memory>

class PersonDelegate {
  public:
    virtual ~PersonDelegate() = default;
    // Show the member hub pane again.
    virtual void switchTag() = 0;
};

class TamvoPersonPane {
  public:
    virtual ~TamvoPersonPane() = default;
    // Held weakly; an empty pointer (the profile pushed from the hub) sends nothing.
    virtual void setPersonDelegate(std::weak_ptr<PersonDelegate> delegate) = 0;
};
