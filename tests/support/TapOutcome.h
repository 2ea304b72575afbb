#pragma once
// What a person sees of a tap that asked the server: the wait over the
// screen that was tapped, and the words at its end. Shared by the roads
// that tap a send with the server failing and by the walk that taps every
// control.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/RunLoop.h"
#include "host/HeadlessHost.h"
#include "kit/AlertView.h"
#include "kit/View.h"
#include "net/HttpClient.h"
#include "services/TamvoUnsettledSends.h"
#include "support/Patience.h"
#include "ui/ProgressHUD.h"

namespace tap_outcome {

// The HUD's spinner shows (the queued HUD work run) and its box stands
// inside `area` (on the screen), without holding the window.
inline ::testing::AssertionResult waitsWithin(const gfx::Rect& area) {
    const auto shown = ProgressHUD::sharedView()->display();
    if (shown.kind != ProgressHUD::Kind::spinner) return ::testing::AssertionFailure() << "no spinner shows";
    auto* box = ProgressHUD::sharedView()->hudView();
    if (!box) return ::testing::AssertionFailure() << "no HUD box";
    const auto centre = host::HeadlessHost::screenCenter(*box);
    if (!area.contains(centre))
        return ::testing::AssertionFailure()
               << "the spinner stands at (" << centre.x << ", " << centre.y
               << "), outside the tapped screen (" << area.origin.x << ", " << area.origin.y << ", "
               << area.size.width << " x " << area.size.height << ")";
    if (shown.blocksTouches) return ::testing::AssertionFailure() << "the spinner holds the window";
    return ::testing::AssertionSuccess();
}

// The HUD's spinner shows over `screen`, the view of the screen that was tapped.
inline ::testing::AssertionResult waitsOver(const kit::View& screen) {
    return waitsWithin({host::HeadlessHost::screenPoint(screen, {0, 0}), screen.bounds().size});
}

// A spinner stands over `screen`: the HUD's or the box of another wait in
// sight (each wait shows its own while its place is in sight).
inline ::testing::AssertionResult spinnerOver(const kit::View& screen) {
    const gfx::Rect area{host::HeadlessHost::screenPoint(screen, {0, 0}), screen.bounds().size};
    const auto boxes = ProgressHUD::spinnerBoxes();
    for (const auto& box : boxes)
        if (area.contains(box.center())) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure()
                   << "no spinner over (" << area.origin.x << ", " << area.origin.y << ", " << area.size.width
                   << " x " << area.size.height << ")";
    for (const auto& box : boxes) failure << "; one at (" << box.center().x << ", " << box.center().y << ")";
    return failure;
}

// What the person reads now: the showing alert's message, else the HUD's
// message (an error, a success or a toast); empty when neither shows.
inline std::string wordsShown() {
    if (auto alert = kit::AlertView::visibleAlert())
        return alert->message().value_or(alert->title().value_or(""));
    const auto shown = ProgressHUD::sharedView()->display();
    if (shown.kind == ProgressHUD::Kind::spinner || shown.kind == ProgressHUD::Kind::hidden) return {};
    return shown.text;
}

// Words stand where the person is: an alert (in front of everything), or a
// message whose box stands inside `screen` (the view of where she went).
inline ::testing::AssertionResult toldOver(const kit::View& screen) {
    if (auto alert = kit::AlertView::visibleAlert()) return ::testing::AssertionSuccess();
    const auto shown = ProgressHUD::sharedView()->display();
    if (shown.kind == ProgressHUD::Kind::spinner || shown.kind == ProgressHUD::Kind::hidden)
        return ::testing::AssertionFailure() << "no word";
    auto* box = ProgressHUD::sharedView()->hudView();
    const gfx::Rect area{host::HeadlessHost::screenPoint(screen, {0, 0}), screen.bounds().size};
    const auto centre = box ? host::HeadlessHost::screenCenter(*box) : gfx::Point{-1, -1};
    if (!screen.window() || !area.contains(centre))
        return ::testing::AssertionFailure() << "\"" << shown.text << "\" stands at (" << centre.x << ", "
                                             << centre.y << "), not over where she is";
    return ::testing::AssertionSuccess();
}

// Whether `words` say that what was asked was not done.
inline bool saysNotDone(std::string_view words) {
    for (const char* phrase : {"未能", "失败", "未成功", "没有成功", "未发出", "未送达", "未保存", "未提交"})
        if (words.find(phrase) != std::string_view::npos) return true;
    return false;
}

// A send's wait given up: every request under way ends now as its time-out
// would end it. The server may still carry it out, so something is said and
// it is never "not done"; the words said.
inline std::string saidOnceGivenUp(host::HeadlessHost& host) {
    net::HttpClient::timeOutEveryRequest();
    host.settle();
    const auto words = wordsShown();
    EXPECT_FALSE(words.empty()) << "no answer is swallowed in silence";
    EXPECT_FALSE(saysNotDone(words)) << words;
    return words;
}

// Everything the person is told over the next `seconds` of the clock, the
// clock moved on in short steps and `idle` letting the answers come after
// each (its own turns of the clock counted): every alert's message and
// every word of the HUD, in the order they came (a word that stands for
// several steps counted once). With `Alerts::readAndClosed` she closes each
// alert by its first button once read, as a person does, so what waits
// behind it comes.
enum class Alerts { leftOpen, readAndClosed };
template <class Idle>
std::vector<std::string> toldWithin(host::HeadlessHost& host, double seconds, Idle idle,
                                    Alerts alerts = Alerts::leftOpen) {
    constexpr double kStep = 0.25;
    std::vector<std::string> told;
    const auto note = [&](std::string words) {
        if (!words.empty() && std::find(told.begin(), told.end(), words) == told.end())
            told.push_back(std::move(words));
    };
    const double until = base::RunLoop::main().now() + seconds;
    while (base::RunLoop::main().now() + kStep <= until) {
        host.advance(kStep);
        idle();
        if (auto alert = kit::AlertView::visibleAlert()) {
            note(alert->message().value_or(alert->title().value_or("")));
            if (alerts == Alerts::readAndClosed) {
                if (auto delegate = alert->delegate()) delegate->clickedButtonAtIndex(*alert, 0);
                alert->dismissWithClickedButtonIndex(0, false);
                host.settle();
            }
        }
        const auto shown = ProgressHUD::sharedView()->display();
        if (shown.kind != ProgressHUD::Kind::spinner && shown.kind != ProgressHUD::Kind::hidden)
            note(shown.text);
    }
    return told;
}

// Whether any of `told` holds `phrase`.
inline bool anyHolds(const std::vector<std::string>& told, std::string_view phrase) {
    return std::any_of(told.begin(), told.end(),
                       [&](const std::string& words) { return words.find(phrase) != std::string::npos; });
}

// `told` as one line for a failure's message.
inline std::string joined(const std::vector<std::string>& told) {
    std::string line;
    for (const auto& words : told) line += (line.empty() ? "" : " | ") + words;
    return line;
}

// Lets every request under way be answered, and what the answers start in
// turn, with the clock standing still: a word told for a few seconds is still
// on show after it, however long the answers take in real time (waiting on
// the clock's steps would let a word's time run out on a loaded machine).
inline bool answersIn(host::HeadlessHost& host) {
    const auto quiet = [] { return net::HttpClient::requestsUnderWay() == 0; };
    for (int round = 0; round < 20; ++round) {
        if (!host.runUntil(quiet, testing_support::kPatience)) return false;
        host.advance(0);
        if (quiet()) return true;
    }
    return false;
}

// A send the server holds: the program gives up on it and promises a check
// (she is still reading the promise), `resume` lets the server carry out
// what it holds, and the program's first look-up goes out; `idle` lets it
// be answered.
template <class Resume, class Idle>
void promisedThenLookedUp(host::HeadlessHost& host, Resume resume, Idle idle) {
    net::HttpClient::timeOutEveryRequest();
    host.settle();
    ASSERT_TRUE(kit::AlertView::visibleAlert()) << "no promise";
    resume();
    host.advance(TamvoUnsettledSends::kFirstLook + 0.5);
    ASSERT_TRUE(idle());
    host.settle();
}

// The server answers again: the program looks up what got no answer, and
// where a look-up did not find it, looks again once it has settled (the
// first finding alone proves nothing). `idle` lets the look-ups' requests
// be answered; a send nothing can look up stays unsettled.
template <class Idle>
void lookUpsSettle(host::HeadlessHost& host, Idle idle) {
    host.advance(TamvoUnsettledSends::kFirstLook + 0.5);
    idle();
    for (int again = 0; again < 2 && TamvoUnsettledSends::shared().count() > 0; ++again) {
        host.advance(TamvoUnsettledSends::kSettle + 0.5);
        idle();
    }
}

}  // namespace tap_outcome
