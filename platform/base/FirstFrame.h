#pragma once
// Work a program's first frame does not need waits until that frame is
// drawn: the program holds it before it launches, and whatever draws the
// screen lets it go. A task left for later then runs on the main queue, in
// the order it was left. Without a hold (tests, tools, a program past its
// first frame) a task goes to the main queue at once. Main thread only.

#include "base/RunLoop.h"

namespace base::first_frame {

// From now until drawn(), after() keeps its tasks.
void hold();
// A frame is on screen: what waited goes to the main queue; the hold ends.
void drawn();
// `task` on the main queue: at once, or once the held first frame is drawn.
void after(Task task);
// Whether a hold is on and its frame not drawn yet.
bool waiting();
// Drops the hold and what waited (tests).
void reset();

}  // namespace base::first_frame
