#pragma once
// The tablet's password retrieval: the three rows in a panel between a
// cancel and a confirming button. Presented by the login screen; it stays
// open after the new password is set, until the member cancels.

#include "account/TamvoFindWordViewController.h"

namespace kit {
class Button;
class Control;
}  // namespace kit

class TamvoFindWordViewController_iPad : public TamvoFindWordViewController {
  public:
    static constexpr double kPanelWidth = 420;
    static constexpr double kPanelTop = 40;
    static constexpr double kButtonWidth = 80;
    static constexpr double kButtonHeight = 36;
    static constexpr double kRowWidth = 350;
    static constexpr double kButtonLeft = 282;

    kit::Button& confirmButton() const { return *confirmButton_; }
    kit::Button& backButton() const { return *backButton_; }

    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(kit::InterfaceOrientation) const override { return true; }

    void confirmClick(kit::Control& sender) { navOkClick(); }
    void backClick(kit::Control& sender);

  protected:
    void passwordChanged() override {}

  private:
    std::shared_ptr<kit::Button> confirmButton_;
    std::shared_ptr<kit::Button> backButton_;
};
