#pragma once
// The desktop's browser, for outside addresses: `xdg-open` started without a
// shell, the address its one argument, so nothing in the address is read as
// a command. Only http and https addresses without spaces or control
// characters go; the answer (did a browser take it) reaches `done` later on
// the main queue, once the opener has ended.

#include <functional>
#include <string>

#include "sys/Application.h"

namespace sys {

class DesktopBrowser {
  public:
    // `opener`: the program that hands an address to the browser (a stand-in in tests).
    explicit DesktopBrowser(std::string opener = "xdg-open") : opener_(std::move(opener)) {}

    // An address a browser may be given: http or https, printable, no spaces.
    static bool isOutsideAddress(const std::string& url);

    // False at once (nothing started) when the address is refused; `done`
    // then still hears false on the main queue.
    bool open(const std::string& url, std::function<void(bool opened)> done) const;
    // This browser as the application's outside launcher.
    Application::OutsideLauncher launcher() const;

  private:
    std::string opener_;
};

}  // namespace sys
