/*
 * Touch events are passed up through nextResponder() until some override handles them. A single
 * static pointer names the first responder, and changing it resigns the old one before the new one
 * takes over.
 */
#include "kit/Responder.h"

namespace kit {

// Clears the static pointer so that it does not point at a destroyed responder.
Responder::~Responder() {
    if (current_ == this) current_ = nullptr;
}

void Responder::touchesBegan(const TouchSet& touches, const Event& event) {
    if (auto next = nextResponder()) next->touchesBegan(touches, event);
}
void Responder::touchesMoved(const TouchSet& touches, const Event& event) {
    if (auto next = nextResponder()) next->touchesMoved(touches, event);
}
void Responder::touchesEnded(const TouchSet& touches, const Event& event) {
    if (auto next = nextResponder()) next->touchesEnded(touches, event);
}
void Responder::touchesCancelled(const TouchSet& touches, const Event& event) {
    if (auto next = nextResponder()) next->touchesCancelled(touches, event);
}

bool Responder::becomeFirstResponder() {
    if (current_ == this) return true;
    if (!canBecomeFirstResponder()) return false;
    if (current_) {
        // Set only while the old responder resigns, so its didResignFirstResponder can see through
        // isHandingKeyboardOver that the keyboard should stay up.
        handingOver_ = wantsKeyboard();
        bool resigned = current_->resignFirstResponder();
        handingOver_ = false;
        // A refusal leaves the old responder current and this one unchanged.
        if (!resigned) return false;
    }
    current_ = this;
    didBecomeFirstResponder();
    return true;
}

bool Responder::resignFirstResponder() {
    if (current_ != this) return true;
    if (!canResignFirstResponder()) return false;
    current_ = nullptr;
    didResignFirstResponder();
    return true;
}

}  // namespace kit
