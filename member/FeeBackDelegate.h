#pragma once
// The tablet feedback form as the tablet more page holds it, as one pane of
// its right-hand area: once the server has taken the message the form asks
// its delegate, the page, to show the member hub again.

#include <memory>

class FeeBackDelegate {
  public:
    virtual ~FeeBackDelegate() = default;
    // Show the member hub pane again.
    virtual void jumpToMyShop() = 0;
};

class TamvoFeeBackPane {
  public:
    virtual ~TamvoFeeBackPane() = default;
    // Held weakly.
    virtual void setFeeBackDelegate(std::weak_ptr<FeeBackDelegate> delegate) = 0;
};
