#pragma once
// Changes the logged-in member's password by the current and a new one,
// typed twice. The form is checked in a fixed order, each failure an alert
// "提示"; the change goes as typed, its spinner over the screen (a second
// tap sends nothing). Once the server took it the screen closes (the phone
// pops, the tablet is dismissed); a refusal leaves the form as it was, the
// manager having said why. A change whose answer did not come is said to
// be unknown and looked up; a retry looks first, so a change the server
// made late is never refused as "原密码错误".

#include <memory>
#include <string>

#include "kit/ViewController.h"
#include "ui/TamvoTapWait.h"

namespace kit {
class TextField;
}
namespace net {
struct Request;
struct Error;
}  // namespace net

class TamvoPasswordViewController : public kit::ViewController {
  public:
    static constexpr const char* kTitle = "修改密码";
    static constexpr double kRowHeight = 45;
    static constexpr double kFieldFontSize = 14;

    kit::TextField& oldTextField() const { return *oldTextField_; }
    kit::TextField& nowTextField() const { return *nowTextField_; }
    kit::TextField& comirmField() const { return *comirmField_; }

    // Checks the form and sends the change.
    void save();

  protected:
    // Makes the three fields on the grouped row pictures in `container`.
    void makeFields(kit::View& container, gfx::Point origin, double width);
    // Pops (phone) or dismisses (tablet) the screen.
    virtual void close() = 0;

  private:
    void changed(const net::Request* request);
    void refused(const net::Request* request, const net::Error* error);

    std::shared_ptr<kit::TextField> oldTextField_;
    std::shared_ptr<kit::TextField> nowTextField_;
    std::shared_ptr<kit::TextField> comirmField_;
    TamvoTapWait changing_;
};
