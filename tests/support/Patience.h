#pragma once

namespace testing_support {

// How long, in real time, a test waits for something that should happen (a
// reply, a quiet network). Only a failing test waits this long; a passing one
// goes on the moment the condition holds. Generous because sanitizer builds on
// a loaded two-core machine, with ctest running programs side by side, can
// take many seconds for what takes milliseconds alone.
inline constexpr double kPatience = 60.0;

}  // namespace testing_support
