#pragma once
// The phone recharge (pushed from the category list, popped by its back
// button) and the tablet's (a pane of the category pane, whose back only
// stops the HUD).

#include "checkout/TamvoRechargeVC.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoiPadNavView.h"

class TamvoRechargeVC_iPhone : public TamvoRechargeVC, public NavgationDelegate {
  public:
    void navBackClick(kit::Button& sender) override;

  protected:
    std::shared_ptr<kit::View> makeTopBar() override;
    std::string textureName() const override { return "VYRK_iPhone4_4S_Greytexture_bg.png"; }
    void goBack() override;
};

class TamvoRechargeVC_iPad : public TamvoRechargeVC, public iPadNavDelegate {
  public:
    void backClick(kit::Button& sender) override;

  protected:
    std::shared_ptr<kit::View> makeTopBar() override;
    std::string textureName() const override { return "VYRK_iPadHD_Greytexture_bg.png"; }
};
