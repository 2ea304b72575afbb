#pragma once
// The phone about page, pushed by the more page under its own top bar.

#include <memory>

#include "member/TamvoAboutViewController.h"
#include "ui/TamvoNavgationView.h"

class TamvoAboutViewController_iPhone : public TamvoAboutViewController, public NavgationDelegate {
  public:
    TamvoAboutViewController_iPhone();

    const std::shared_ptr<TamvoNavgationView>& topBar() const { return topBar_; }

    void loadView() override;
    void navBackClick(kit::Button& sender) override;

  private:
    std::shared_ptr<TamvoNavgationView> topBar_;
};
