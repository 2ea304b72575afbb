#pragma once
// Stands in for a screen that is not built yet: its title and "即将推出",
// nothing more. Registered under the class names of missing screens, so a
// real screen registered under the same name always wins.
//
// Shown modally (a login or settlement request, the daily sign-in), it has
// no way back of its own, so a tap anywhere closes it.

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

    explicit TamvoComingSoonViewController(std::string title);

    void viewDidLoad() override;
    void setTitle(std::string title) override;

  private:
    void tapped();

    std::shared_ptr<kit::Label> titleLabel_;
    std::shared_ptr<kit::Label> comingSoonLabel_;
};
