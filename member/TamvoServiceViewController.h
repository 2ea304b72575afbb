#pragma once
// The terms of service 服务条款: the terms in a read-only text view under
// the phone's own top bar. The tablet twin, a pane of the more page, shows
// the same terms without the bar.

#include <memory>
#include <string>

#include "kit/ViewController.h"
#include "ui/TamvoNavgationView.h"

namespace kit {
class TextView;
}

class TamvoServiceViewController : public kit::ViewController, public NavgationDelegate {
  public:
    static constexpr const char* kTitle = "服务条款";

    // The terms, as both devices show them.
    static const std::string& termsText();
    static std::shared_ptr<kit::TextView> makeTermsView(const gfx::Rect& frame);

    TamvoServiceViewController();

    kit::TextView& mainTextView() const { return *mainTextView_; }

    void loadView() override;
    void navBackClick(kit::Button& sender) override;

  private:
    std::shared_ptr<TamvoNavgationView> topBar_;
    std::shared_ptr<kit::TextView> mainTextView_;
};
