#pragma once
// The tablet feedback form as the tablet more page holds it, as one pane of
// its right-hand area: the page hands itself over as the form's delegate, so
// that a sent text brings the member hub back.

#include <memory>

#include "member/FeeBackDelegate.h"

class TamvoFeeBackPane {
  public:
    virtual ~TamvoFeeBackPane() = default;
    // Held weakly.
    virtual void setFeeBackDelegate(std::weak_ptr<FeeBackDelegate> delegate) = 0;
};
