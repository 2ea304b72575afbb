#pragma once
// The program a person runs: reads the flags into the settings, hands
// --open-url and --push to a program that already runs, or launches the
// application with the delegate of the idiom and shows it in a window, on a
// headless tour, or just long enough to draw its first frame.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/TamvoCommandLine.h"
#include "app/TamvoInstanceChannel.h"
#include "kit/Screen.h"

class TamvoAppDelegate;
namespace sys {
class PaymentClientStandIn;
}

class TamvoShopProgram {
  public:
    // `channelPath` empty: TamvoInstanceChannel::defaultPath().
    explicit TamvoShopProgram(TamvoCommandLine commandLine, std::filesystem::path channelPath = {});
    ~TamvoShopProgram();

    // The exit code: 0 done, 1 failed, 2 unusable arguments. A run that
    // launched the application ends it, and drops the run loop's remaining
    // work, before it returns.
    int run();

    // Settings from the flags; the messages of --open-url and --push (false
    // and a line on standard error when the push file cannot be read).
    bool prepare();
    // The idiom to run as: --idiom, else the application's (phone when the
    // device does not tell).
    kit::Idiom idiom() const;
    // Gives the messages to a running program: `handed` when it took them
    // all, `noProgram` when none runs (the messages not taken stay for a new
    // one), `unconfirmed` when a program was reached but did not confirm one
    // (no new program may then be started with it).
    TamvoInstanceChannel::Handover handToRunningInstance();
    // Starts the application with the delegate of `idiom`, the payment
    // client and the messages of the command line.
    std::shared_ptr<TamvoAppDelegate> launch(kit::Idiom idiom);
    // A message from a later invocation, as the platform would deliver it.
    static void deliver(const TamvoInstanceChannel::Message& message);
    // Takes down a launch guide still up and forgets the shared guides: a
    // guide's window holds the guide as its root, so only this frees them
    // before the program's static objects go.
    static void closeLaunchGuides();

    const std::vector<TamvoInstanceChannel::Message>& messages() const { return messages_; }
    const std::filesystem::path& channelPath() const { return channelPath_; }

  private:
    // Takes the launched application down (the destructor does too); nothing
    // when none was launched.
    void endApplication();
    int finished(int code);
    int runTour();
    int runTourIn(kit::Idiom idiom);
    int runFirstFrame(kit::Idiom idiom);
    int runWindow(kit::Idiom idiom);

    TamvoCommandLine commandLine_;
    std::filesystem::path channelPath_;
    std::vector<TamvoInstanceChannel::Message> messages_;
    std::shared_ptr<sys::PaymentClientStandIn> paymentClient_;
    std::shared_ptr<TamvoAppDelegate> delegate_;
};
