#pragma once
// The phone recharge (pushed from the category list, popped by its back
// button) and the tablet's (laid over the goods list by the category pane,
// which its back asks to take it away).

#include "checkout/TamvoRechargeVC.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoPaneOverlay.h"
#include "ui/TamvoiPadNavView.h"

class TamvoRechargeVC_iPhone : public TamvoRechargeVC, public NavgationDelegate {
  public:
    void navBackClick(kit::Button& sender) override;

  protected:
    std::shared_ptr<kit::View> makeTopBar() override;
    std::string textureName() const override { return "VYRK_iPhone4_4S_Greytexture_bg.png"; }
    void goBack() override;
};

class TamvoRechargeVC_iPad : public TamvoRechargeVC, public iPadNavDelegate, public TamvoPaneOverlay {
  public:
    void backClick(kit::Button& sender) override;
    void setTakeAway(std::function<void()> takeAway) override { takeAway_ = std::move(takeAway); }

  protected:
    std::shared_ptr<kit::View> makeTopBar() override;
    std::string textureName() const override { return "VYRK_iPadHD_Greytexture_bg.png"; }
    void goBack() override;

  private:
    std::function<void()> takeAway_;
};
