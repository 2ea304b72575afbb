#pragma once
// The tablet community tab: the left pane (board menu or user centre) and,
// right of it, the forum pane in its own navigation controller with the bar
// hidden, so threads open inside the pane while the left pane stays.

#include <memory>

#include "kit/ViewController.h"

namespace kit {
class NavigationController;
}
class TamvoForumLeftVC_iPad;
class TamvoForumRightVC_iPad;

class TamvoForumViewController_iPad : public kit::ViewController {
  public:
    static constexpr double kLeftWidth = 262;
    static constexpr double kRightWidth = 762;

    void viewDidLoad() override;

    const std::shared_ptr<TamvoForumLeftVC_iPad>& leftVC() const { return leftVC_; }
    const std::shared_ptr<kit::NavigationController>& rightVC() const { return rightVC_; }
    TamvoForumRightVC_iPad* forumPane() const;

  private:
    void initSubViewController();
    void initView();

    std::shared_ptr<TamvoForumLeftVC_iPad> leftVC_;
    std::shared_ptr<kit::NavigationController> rightVC_;
};
