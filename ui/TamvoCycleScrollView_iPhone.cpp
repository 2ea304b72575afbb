#include "ui/TamvoCycleScrollView_iPhone.h"

void TamvoCycleScrollView_iPhone::setUp() {
    TamvoCycleScrollView::setUp();
    auto& scroll = *scrollView();
    auto frame = bounds();
    frame.origin.x = 0;
    scroll.setFrame(frame);
    scroll.setDelegate(std::static_pointer_cast<kit::ScrollViewDelegate>(
        std::static_pointer_cast<TamvoCycleScrollView>(sharedSelf())));
    scroll.setContentSize({bounds().size.width * 3, bounds().size.height});
    scroll.setShowsHorizontalScrollIndicator(false);
    scroll.setContentOffset({bounds().size.width, 0});
    scroll.setPagingEnabled(true);
}
