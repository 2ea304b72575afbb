#include "ui/TamvoCycleScrollView_iPad.h"

void TamvoCycleScrollView_iPad::setUp() {
    TamvoCycleScrollView::setUp();
    auto& scroll = *scrollView();
    scroll.setFrame(bounds());
    scroll.setDelegate(std::static_pointer_cast<kit::ScrollViewDelegate>(
        std::static_pointer_cast<TamvoCycleScrollView>(sharedSelf())));
    scroll.setContentSize({bounds().size.width * 3, bounds().size.height});
    scroll.setShowsHorizontalScrollIndicator(false);
    scroll.setContentOffset({bounds().size.width, 0});
    scroll.setPagingEnabled(true);
    scroll.setCornerRadius(kCornerRadius);
    scroll.setClipsToBounds(true);
}
