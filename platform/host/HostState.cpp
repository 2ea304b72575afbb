/*
 * Puts shared platform singletons back to a start state: the screen configured for the idiom,
 * dispatcher touches cleared, no first responder, animations on, and alert, action sheet and
 * keyboard state reset.
 */
#include "host/HostState.h"

#include "kit/ActionSheet.h"
#include "kit/AlertView.h"
#include "kit/EventDispatcher.h"
#include "kit/Keyboard.h"
#include "kit/Responder.h"
#include "kit/View.h"

namespace host {

void resetPlatformState(kit::Idiom idiom) {
    kit::Screen::main().configure(idiom);
    kit::EventDispatcher::shared().reset();
    if (auto* responder = kit::Responder::firstResponder()) responder->resignFirstResponder();
    kit::View::setAnimationsEnabled(true);
    kit::AlertView::resetQueue();
    kit::ActionSheet::resetAll();
    kit::Keyboard::shared().reset();
}

}  // namespace host
