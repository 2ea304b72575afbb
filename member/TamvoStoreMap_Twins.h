#pragma once
// The phone's and the tablet's nearby-stores map, pushed by the member hub
// and popped by their back buttons.

#include "member/TamvoStoreMapViewController.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoiPadNavView.h"

class TamvoMyMapViewController_iPhone : public TamvoStoreMapViewController, public NavgationDelegate {
  public:
    TamvoMyMapViewController_iPhone() { setHidesBottomBarWhenPushed(true); }
    void navBackClick(kit::Button& sender) override { goBack(); }
    // The right button is hidden and does nothing.
    void navOkClick(kit::Button& sender) override {}

  protected:
    std::shared_ptr<kit::View> makeTopBar() override;
    gfx::Rect mapFrame(double barBottom) const override;
};

class TamvoMapViewController_iPad : public TamvoStoreMapViewController, public iPadNavDelegate {
  public:
    void backClick(kit::Button& sender) override { goBack(); }
    void commitClick(kit::Button& sender) override {}

  protected:
    std::shared_ptr<kit::View> makeTopBar() override;
    void decorate(kit::View& root) override;
    gfx::Rect mapFrame(double barBottom) const override;
};
