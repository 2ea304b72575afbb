#pragma once
// Stands in for a screen that is not built yet: its title and "即将推出",
// nothing more. createScreen() makes one for a class name nobody registered,
// so a real screen registered under the same name always wins.
//
// It has no way back of its own, so a tap anywhere closes it the way it came:
// a pushed one is popped, a presented one dismissed, and one shown as a pane
// inside another screen runs its tap action (the pane's owner takes it away).
// A tab screen stays.

#include <functional>
#include <memory>
#include <string>

#include "kit/ViewController.h"

namespace kit {
class Label;
}

class TamvoComingSoonViewController : public kit::ViewController {
  public:
    static constexpr const char* kComingSoonText = "即将推出";
    static constexpr double kTitleHeight = 44;

    explicit TamvoComingSoonViewController(std::string title, std::function<void()> tapAction = {});

    void viewDidLoad() override;
    void setTitle(std::string title) override;

    // What a tap does where the placeholder can be neither popped nor dismissed.
    void setTapAction(std::function<void()> action) { tapAction_ = std::move(action); }

  private:
    void tapped();

    std::function<void()> tapAction_;
    std::shared_ptr<kit::Label> titleLabel_;
    std::shared_ptr<kit::Label> comingSoonLabel_;
};
