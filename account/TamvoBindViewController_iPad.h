#pragma once
// The tablet's bind screen: the tablet login form, without its links, for an
// existing shop account to which the outside account is bound as it logs
// in. Only empty fields are refused; the login is remembered.

#include "account/TamvoLoginViewController_iPad.h"

class TamvoBindViewController_iPad : public TamvoLoginViewController_iPad {
  public:
    void setUseId(sys::OutsideAccount account) { setBindingAccount(std::move(account)); }

  protected:
    // Pushed over the login screen: back one screen.
    void leave() override;
};
