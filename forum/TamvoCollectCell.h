#pragma once
// The tablet's row of the collections: the phone's row, its text pinned to
// the top each time it lays out.

#include "forum/TamvoCollectCell_iPhone.h"

class TamvoCollectCell : public TamvoCollectCell_iPhone {
  public:
    void layoutSubviews() override;
};
