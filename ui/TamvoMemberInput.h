#pragma once
// What a screen tells the sweep that runs once a member's time ends
// (services/TamvoMemberInputSweep.h) about what it holds of that member.
// Without it, a screen whose editable fields hold text is taken off the
// screen, or emptied where it cannot go (a tab's or a pane's root). A
// screen implements it to hold a pick its fields do not show (an addressee,
// a picture), to stay and be emptied in place (a plain form the next member
// may fill in), or to be left alone because nothing in it is a member's
// (the login's own forms, a goods search).

class TamvoMemberInput {
  public:
    enum class Leaving {
        // Taken off the screen; emptied where it cannot go.
        goes,
        // Stays where it is, emptied.
        empties,
        // Holds nothing of a member: left as it is.
        keeps,
    };

    virtual ~TamvoMemberInput() = default;

    virtual Leaving whenMemberLeaves() const { return Leaving::goes; }
    // Whether it holds something the member picked that no field shows.
    virtual bool holdsMemberPick() const { return false; }
    // Forgets the picks and whatever the emptied fields drove (a hint, a
    // carrier shown for a number); the sweep has emptied the fields first.
    virtual void forgetMemberInput() {}
};
