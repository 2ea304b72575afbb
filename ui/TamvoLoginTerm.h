#pragma once
// Which login is in force on the device: a new number whenever a login
// begins or ends (a logout, a session's end, a login over a login). A tap's
// wait and a send that got no answer remember it as they start, so what
// comes of them later is told to the member who made them and to nobody
// else. The login manager moves it on; the screens and their waits only read it.

#include <cstdint>

namespace login_term {

std::uint64_t current();
void advance();

}  // namespace login_term
