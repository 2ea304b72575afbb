#pragma once
// Plugs the application object in behind an interface of the program that
// opens other programs by URL (canOpenURL/openURL), without this layer
// knowing that interface: the program instantiates
// sys::ApplicationURLLink<ItsLinkInterface>.

#include <string>

#include "sys/Application.h"

namespace sys {

template <class LinkInterface>
class ApplicationURLLink : public LinkInterface {
  public:
    explicit ApplicationURLLink(Application& application = Application::shared())
        : application_(application) {}

    bool canOpenURL(const std::string& url) override { return application_.canOpenURL(url); }
    void openURL(const std::string& url) override { application_.openURL(url); }

  private:
    Application& application_;
};

}  // namespace sys
