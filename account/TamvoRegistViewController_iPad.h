#pragma once
// The tablet's registration screen: a panel with its title between a cancel
// and a confirming button, over the form in a scroll view that ends above
// the keyboard (the panel stays put), the open row's hint and the region
// picker beside the form.
// Presented by the login screen, it dismisses itself.

#include "account/TamvoRegistViewController.h"

class TamvoRegistViewController_iPad : public TamvoRegistViewController {
  public:
    static constexpr double kPanelWidth = 420;
    static constexpr double kPanelTop = 40;
    static constexpr double kButtonWidth = 80;
    static constexpr double kButtonHeight = 36;
    static constexpr double kRowWidth = 350;
    static constexpr double kSwitchLeft = 282;
    static constexpr double kPickerWidth = 320;
    static constexpr double kPickerHeight = 200;

    kit::Button& registButton() const { return *registButton_; }
    kit::Button& backButton() const { return *backButton_; }

    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(kit::InterfaceOrientation) const override { return true; }

    void registClick(kit::Control& sender) { regist(); }
    void backClick(kit::Control& sender) { close(); }

  protected:
    std::string piecePrefix() const override { return "VYRK_iPadHD"; }
    // The hints stand beside the rows: the short form's rows all show above
    // the keyboard while any of them is typed in.
    bool hintsBeside() const override { return true; }
    void close() override;

  private:
    std::shared_ptr<kit::Button> registButton_;
    std::shared_ptr<kit::Button> backButton_;
};
