#pragma once
// The tablet terms of service, a pane of the more page.

#include "kit/ViewController.h"

class TamvoServiceViewController_iPad : public kit::ViewController {
  public:
    TamvoServiceViewController_iPad();
    void loadView() override;
};
