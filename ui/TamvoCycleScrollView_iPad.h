#pragma once
// The tablet carousel: as the phone's, with rounded corners.

#include "ui/TamvoCycleScrollView.h"

class TamvoCycleScrollView_iPad : public TamvoCycleScrollView {
  public:
    static constexpr double kCornerRadius = 10;
    using TamvoCycleScrollView::TamvoCycleScrollView;

  protected:
    void setUp() override;
};
