#include "ui/TamvoCycleScrollView_iPhone.h"

void TamvoCycleScrollView_iPhone::setUp() {
    TamvoCycleScrollView::setUp();
    auto frame = bounds();
    // The paging frame covers the carousel and always starts at x 0.
    frame.origin.x = 0;
    setUpPaging(frame);
}
