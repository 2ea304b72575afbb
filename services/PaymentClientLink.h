#pragma once
// How the program reaches the separate payment client: by opening a URL of
// the client's scheme. Whatever delivers such URLs on this system (the
// platform's application object, or a test) plugs itself in here; with
// nothing plugged in, no payment client is installed.

#include <memory>
#include <string>

class PaymentClientLink {
  public:
    virtual ~PaymentClientLink() = default;
    virtual bool canOpenURL(const std::string& url) = 0;
    virtual void openURL(const std::string& url) = 0;

    // nullptr when none is plugged in.
    static std::shared_ptr<PaymentClientLink> shared();
    static void setShared(std::shared_ptr<PaymentClientLink> link);
};
