#pragma once
// The tablet about page, a pane of the more page.

#include "member/TamvoAboutViewController.h"

class TamvoAboutViewController_iPad : public TamvoAboutViewController {
  public:
    TamvoAboutViewController_iPad();
    void loadView() override;
};
