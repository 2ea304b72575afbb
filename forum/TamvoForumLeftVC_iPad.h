#pragma once
// The left pane of the tablet community tab: the board menu, or the forum
// user centre in its place while the forum pane's menu button is selected
// ("SwitchLeftVC" with {"SwithFlag": bool}). Both live for the tab's life,
// so the menu keeps its chosen section across switches.

#include <memory>

#include "kit/ViewController.h"

namespace base {
struct Notification;
}

class TamvoForumLeftVC_iPad : public kit::ViewController {
  public:
    static constexpr double kSwitchDuration = 0.5;
    static constexpr const char* kMenuScreen = "TamvoForumOptionVC_iPad";
    static constexpr const char* kUserCentreScreen = "TamvoForumUserMsgVC_iPad";

    ~TamvoForumLeftVC_iPad() override;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void switchLeftMainView(const base::Notification& notification);

    // Child 0 the board menu's navigation controller, child 1 the user centre's.
    bool showsUserCentre() const { return showsUserCentre_; }

  private:
    void initNotifi();
    void initView();

    bool showsUserCentre_ = false;
};
