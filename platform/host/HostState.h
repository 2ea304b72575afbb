#pragma once
// What both hosts do before they start: the screen of the idiom, no touches,
// no first responder, animations on.

#include "kit/Screen.h"

namespace host {

void resetPlatformState(kit::Idiom idiom);

}  // namespace host
