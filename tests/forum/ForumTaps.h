#pragma once
// Taps a forum test makes as a person would: on a text where it shows.

#include "support/TextTaps.h"

namespace forum_taps {

using testing_support::insideItsClips;
using testing_support::tapText;

}  // namespace forum_taps
