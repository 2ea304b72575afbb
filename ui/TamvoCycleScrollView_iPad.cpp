/*
 * Pages fill the whole carousel and are clipped to its rounded corners.
 */
#include "ui/TamvoCycleScrollView_iPad.h"

void TamvoCycleScrollView_iPad::setUp() {
    TamvoCycleScrollView::setUp();
    setUpPaging(bounds());
    scrollView()->setCornerRadius(kCornerRadius);
    scrollView()->setClipsToBounds(true);
}
