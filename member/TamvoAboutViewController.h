#pragma once
// The about page: the application's name and version ("iPhone V1.0" /
// "iPad V1.0", from CFBundleVersion), a few words on the shop, and a link to
// the firm's microblog page, opened outside the program.

#include <memory>
#include <string>

#include "kit/ViewController.h"

namespace kit {
class Button;
class Control;
class Label;
}  // namespace kit

class TamvoAboutViewController : public kit::ViewController {
  public:
    static constexpr const char* kTitle = "关于VYRK";
    static constexpr const char* kLinkTitle = "访问我们的官方微博";

    kit::Label& versionLabel() const { return *versionLabel_; }

    void viewDidLoad() override;

    void pushToWeb(kit::Control& sender);

    // "iPhone V%@" or "iPad V%@" with the bundle version.
    static std::string versionText(const std::string& device);

  protected:
    // Lays the page's texts and link out in `area` of the view.
    void makeContent(const gfx::Rect& area, const std::string& device);

  private:
    std::shared_ptr<kit::Label> versionLabel_;
    std::shared_ptr<kit::Button> linkButton_;
};
