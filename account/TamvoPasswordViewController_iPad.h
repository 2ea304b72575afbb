#pragma once
// The tablet's change-password screen: the three rows in a panel between a
// cancel and a save button; presented by the settings, it dismisses itself.

#include "account/TamvoPasswordViewController.h"

namespace kit {
class Button;
class Control;
}  // namespace kit

class TamvoPasswordViewController_iPad : public TamvoPasswordViewController {
  public:
    static constexpr double kPanelWidth = 420;
    static constexpr double kPanelTop = 40;
    static constexpr double kButtonWidth = 80;
    static constexpr double kButtonHeight = 36;

    kit::Button& saveButton() const { return *saveButton_; }
    kit::Button& backButton() const { return *backButton_; }

    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(kit::InterfaceOrientation) const override { return true; }

    void navOkClick(kit::Control& sender) { save(); }
    void navBackClick(kit::Control& sender) { close(); }

  protected:
    void close() override;

  private:
    std::shared_ptr<kit::Button> saveButton_;
    std::shared_ptr<kit::Button> backButton_;
};
