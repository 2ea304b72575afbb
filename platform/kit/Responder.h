#pragma once
// The responder chain: touches travel from the touched view up through its
// superviews; one responder at a time is the first responder (the text
// field that owns the keyboard).

#include <vector>

namespace kit {

class Touch;
class Event;
using TouchSet = std::vector<Touch*>;

class Responder {
  public:
    virtual ~Responder();

    virtual Responder* nextResponder() const { return nullptr; }

    // The defaults pass the touches on to the next responder.
    virtual void touchesBegan(const TouchSet& touches, const Event& event);
    virtual void touchesMoved(const TouchSet& touches, const Event& event);
    virtual void touchesEnded(const TouchSet& touches, const Event& event);
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    // Resigns the current first responder first; fails when it refuses.
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const { return current_ == this; }
    // Text inputs answer true: the keyboard shows while they are first responder.
    virtual bool wantsKeyboard() const { return false; }

    static Responder* firstResponder() { return current_; }

  protected:
    Responder() = default;
    // Called after the change took place.
    virtual void didBecomeFirstResponder() {}
    virtual void didResignFirstResponder() {}
    // True while the first responder passes straight to another responder
    // that wants the keyboard (so the keyboard stays up).
    static bool isHandingKeyboardOver() { return handingOver_; }

  private:
    static inline Responder* current_ = nullptr;
    static inline bool handingOver_ = false;
};

}  // namespace kit
