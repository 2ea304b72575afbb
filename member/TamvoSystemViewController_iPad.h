#pragma once
// The tablet settings, a pane of the more page: the list without a top bar,
// read again each time it shows (the login may have changed); 修改密码 is
// presented; after a logout it stays, with the four rows of a guest.

#include "member/TamvoSystemViewController.h"

class TamvoSystemViewController_iPad : public TamvoSystemViewController {
  public:
    TamvoSystemViewController_iPad();

    void loadView() override;
    void viewWillAppear(bool animated) override;

  protected:
    std::string rowPictureStem() const override { return "VYRK_iPadHD_morepage_editusermes_"; }
    std::string logoutPictureStem() const override { return "VYRK_iPadHD_Secpage_L_obtn"; }
    double switchX() const override { return 625; }
    void openPassword() override;
    void loggedOut() override;
};
