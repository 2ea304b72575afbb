#pragma once
// The phone buyer form (texture on the scroll view, pickers at the bottom
// of the screen) and the tablet's (texture on the screen, pickers turned
// with the status bar and centred).

#include "checkout/TamvoFillUserInfoVC.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoiPadNavView.h"

class TamvoFillUserInfoVC_iPhone : public TamvoFillUserInfoVC, public NavgationDelegate {
  public:
    void navBackClick(kit::Button& sender) override;

  protected:
    std::shared_ptr<kit::View> makeTopBar() override;
    std::string textureName() const override { return "VYRK_iPhone4_4S_Greytexture_bg.png"; }
    bool textureOnScrollView() const override { return true; }
    std::string phoneMissingMessage() const override { return TamvoFillUserInfoForm::kPhoneMissingMessage; }
    void placePanel(kit::View& panel, kit::View& window) override;
    bool photosBeside() const override { return false; }
};

class TamvoFillUserInfoVC_iPad : public TamvoFillUserInfoVC, public iPadNavDelegate {
  public:
    void backClick(kit::Button& sender) override;

  protected:
    std::shared_ptr<kit::View> makeTopBar() override;
    std::string textureName() const override { return "VYRK_iPadHD_Greytexture_bg.png"; }
    bool textureOnScrollView() const override { return false; }
    std::string phoneMissingMessage() const override {
        return TamvoFillUserInfoForm::kTabletPhoneMissingMessage;
    }
    void placePanel(kit::View& panel, kit::View& window) override;
    bool photosBeside() const override { return true; }
};
