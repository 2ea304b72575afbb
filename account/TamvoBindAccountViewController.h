#pragma once
// The phone's bind screen: the login form, without its links, for an
// existing shop account to which the outside account is bound as it logs
// in. The same checks as the phone login; the login is not remembered.

#include "account/TamvoLoginViewController_iPhone.h"

class TamvoBindAccountViewController : public TamvoLoginViewController_iPhone {
  public:
    void setUseId(sys::OutsideAccount account) { setBindingAccount(std::move(account)); }
    // Back to the choice screen.
    void navBackClick(kit::Button& sender) override;

  protected:
    bool remembersLogin() const override { return false; }
};
