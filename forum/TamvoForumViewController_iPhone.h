#pragma once
// The phone community tab: the side-menu container with the forum home in
// the centre, the board menu on the left and the forum user centre on the
// right. It is the screen whose navigation takes the threads pushed over
// the whole tab, and it hands the container the tab bar to carry along.

#include <memory>

#include "kit/ViewController.h"

class SideMenuController;
class TamvoForumMainViewController_iPhone;

class TamvoForumViewController_iPhone : public kit::ViewController {
  public:
    static constexpr const char* kLeftMenu = "TamvoLeftViewController_iPhone";
    static constexpr const char* kRightMenu = "TamvoRightViewController_iPhone";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    const std::shared_ptr<SideMenuController>& menuController() const { return menuController_; }
    const std::shared_ptr<TamvoForumMainViewController_iPhone>& home() const { return home_; }

  private:
    std::shared_ptr<SideMenuController> menuController_;
    std::shared_ptr<TamvoForumMainViewController_iPhone> home_;
};
