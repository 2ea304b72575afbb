#pragma once
// The phone carousel: a paging scroll view over three widths, starting on the middle one.

#include "ui/TamvoCycleScrollView.h"

class TamvoCycleScrollView_iPhone : public TamvoCycleScrollView {
  public:
    using TamvoCycleScrollView::TamvoCycleScrollView;

  protected:
    void setUp() override;
};
