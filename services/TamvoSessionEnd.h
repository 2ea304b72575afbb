#pragma once
// The one owner of a session's end. The servers of both APIs answer a
// request they no longer know the member of with status 401 (the sample
// server after a restart, a real one after its time-out). Whichever
// operation, screen or API met it, a request that went out under a
// member's login and is answered so ends that login here, in one way:
// the member's data is cleared, "orderNumChange" (object 0) and
// "userLogout" are posted once (so every screen that forgets a member does
// so), and the alert "登录超时，请重新登录" (tag 401) shows, whose button
// posts "pushToLogin" (the roots open the login form). The operation that
// met it then only ends in its failure block, saying nothing of its own.
//
// A 401 to a request sent while nobody was logged in is no session's end:
// the operation answers it with its own "please log in" prompt. A 401 to a
// request of a login that is already over (another request ended it, or
// the member left) is quiet: that login's end was told once.
//
// ServiceRequest reads every answer of both APIs through `endedBy` and
// `isOver`; the managers see the outcome as
// `ServiceRequest::Answer::sessionEnded`.

#include <cstdint>
#include <memory>

#include "kit/AlertView.h"

class TamvoSessionEnd : public kit::AlertViewDelegate, public std::enable_shared_from_this<TamvoSessionEnd> {
  public:
    // The status both APIs give a request whose member they do not know.
    static constexpr int kNotLoggedInStatus = 401;
    static constexpr int kAlertTag = 401;
    static constexpr const char* kMessage = "登录超时，请重新登录";

    // The login a request goes out under, as it is sent.
    struct Sender {
        bool loggedIn = false;
        std::uint64_t term = 0;
    };
    static Sender sender();

    // Whether `status`, the answer to a request sent as `sender`, says the
    // login it went out under is over. When that login is still the current
    // one, it ends here first.
    static bool endedBy(int status, const Sender& sender);

    // Whether the login `sender` went out under has ended since (a logout,
    // a session's end, another login): what the server answers belongs to
    // nobody on this device now.
    static bool isOver(const Sender& sender);

    // Ends the current login as a session's end does; nothing when nobody
    // is logged in.
    static void end();

    static std::shared_ptr<TamvoSessionEnd> shared();
    static void resetForTesting();

    // The alert's button leads to the login form.
    void clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) override;

  private:
    struct Passkey {};

  public:
    explicit TamvoSessionEnd(Passkey) {}
};
