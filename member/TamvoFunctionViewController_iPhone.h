#pragma once
// The phone feature introduction 功能介绍: one long picture in a scroll
// view under the page's own top bar.

#include <memory>

#include "kit/ViewController.h"
#include "ui/TamvoNavgationView.h"

namespace kit {
class ScrollView;
}

class TamvoFunctionViewController_iPhone : public kit::ViewController, public NavgationDelegate {
  public:
    static constexpr const char* kTitle = "功能介绍";
    static constexpr const char* kPicture = "VYRK_iPhone_function.jpg";
    static constexpr double kPictureHeight = 1330;

    TamvoFunctionViewController_iPhone();

    kit::ScrollView& advertScrollView() const { return *advertScrollView_; }

    void loadView() override;
    void navBackClick(kit::Button& sender) override;

  private:
    std::shared_ptr<TamvoNavgationView> topBar_;
    std::shared_ptr<kit::ScrollView> advertScrollView_;
};
