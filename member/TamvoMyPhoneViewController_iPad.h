#pragma once
// The tablet member hub, first pane of the tablet more page: the six rows
// without a top bar; what a row opens is pushed in the pane.

#include "member/TamvoMyPhoneViewController.h"

class TamvoMyPhoneViewController_iPad : public TamvoMyPhoneViewController {
  public:
    TamvoMyPhoneViewController_iPad();

    void loadView() override;
    void viewWillAppear(bool animated) override;

    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;

  protected:
    const char* rowScreen(int row) const override;
};
