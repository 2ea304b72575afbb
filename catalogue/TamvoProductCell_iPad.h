#pragma once
// The tablet category row: the phone row's look in a 90-point row.

#include "catalogue/TamvoProductCell_iPhone.h"

class TamvoProductCell_iPad : public TamvoProductCell_iPhone {
  public:
    static constexpr double kRowHeight = 90;
};
