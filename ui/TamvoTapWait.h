#pragma once
// The wait of a request a person's tap made, and what the person is told at
// its end. A screen keeps one for each thing its taps ask the server (a
// 保存, a 支付, a goods tapped open) and sends through it:
//
//   if (!saving_.begin(*view())) return;       // one under way: nothing is sent twice
//   manager->addAddress(form, saving_.whenDone(weak_calls::call(self, &X::saved)),
//                       saving_.whenFailed(TamvoTapWait::send("保存地址"),
//                                          weak_calls::call(self, &X::refused)));
//
// begin() shows the HUD's spinner over the screen and leaves the rest of the
// window live: the bar's 返回, the tabs and the other panes take their taps.
// The blocks it hands out end the wait and then call the screen's block while
// the screen lives. A request that got no answer is told to the person
// whether or not the screen that asked is still there:
// - the server could not be reached, or answered with its error page: what
//   was asked was not done;
// - a connection was made and no answer came (none in time, the connection
//   closed without one or cut mid-answer, a gateway's page): a fetch was not
//   done either; a send may have been carried out all the same, so its
//   outcome is said to be not known yet (the manager looks it up once the
//   server answers: services/TamvoUnsettledSends).
// A refusal the server answered (a status other than 200) is the manager's
// to tell, in the server's words. The spinner shows while the screen is in
// sight and comes back with it (another tab and back, a pushed screen gone);
// it goes when the wait ends, and with the screen (the wait is its member). What comes of a tap is told to
// the member who tapped: once her login is over (ui/TamvoLoginTerm.h),
// nothing of it is said.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "ui/ProgressHUD.h"
#include "ui/TamvoLoginTerm.h"

namespace kit {
class AlertView;
class View;
}  // namespace kit
namespace net {
struct Error;
struct Request;
}  // namespace net

class TamvoTapWait {
  public:
    // What a tap asked, for the words at its end.
    struct Deed {
        enum class Kind {
            // Reads something (a goods before its detail opens): not done on any failure.
            fetch,
            // Changes something on the server that the program can look up afterwards.
            send,
            // Changes something the program cannot look up (a feedback): once
            // the server answers again, the person chooses whether it goes again.
            sendUnchecked,
            // Sets something that is the same however often it is sent (an
            // SMS code asked again): a retry does no harm, and she is told she
            // may make it.
            change,
            // Only begins something that its answer carries on elsewhere (a
            // payment the payment client is handed): without an answer
            // nothing was done, whatever the server set up.
            handOff,
        };
        Kind kind = Kind::fetch;
        // The deed as a verb phrase: "保存地址", "加入购物车".
        std::string what;
        // The manager tells a failure in its own words (it has always done so
        // for this operation): the wait only ends.
        bool toldByManager = false;
    };
    static Deed fetch() { return {Deed::Kind::fetch, {}, false}; }
    // A read a send waits for (the cart before an add): on any failure the
    // send was never made, and the words say so.
    static Deed fetchBefore(std::string what) { return {Deed::Kind::fetch, std::move(what), false}; }
    static Deed send(std::string what) { return {Deed::Kind::send, std::move(what), false}; }
    static Deed sendUnchecked(std::string what) {
        return {Deed::Kind::sendUnchecked, std::move(what), false};
    }
    static Deed change(std::string what) { return {Deed::Kind::change, std::move(what), false}; }
    static Deed handOff(std::string what) { return {Deed::Kind::handOff, std::move(what), false}; }
    static Deed toldByManager() { return {Deed::Kind::fetch, {}, true}; }

    TamvoTapWait() = default;
    TamvoTapWait(const TamvoTapWait&) = delete;
    TamvoTapWait& operator=(const TamvoTapWait&) = delete;

    // Starts the wait over `over` (the tapped screen's view); false, showing
    // nothing, while one is under way.
    bool begin(const kit::View& over);
    bool isWaiting() const { return state_->waiting; }
    // Ends the wait by hand (an answer the screen reads itself).
    void end();

    // `block` (any arguments) after the wait ended; runs whether or not the
    // wait's owner is still there, so pass a weakly held screen's block.
    template <class Block>
    auto whenDone(Block block) {
        return [state = std::weak_ptr<State>(state_), block = std::move(block)](auto&&... arguments) {
            endOf(state);
            block(std::forward<decltype(arguments)>(arguments)...);
        };
    }
    // A failure block: ends the wait, tells a request that got no answer as
    // `deed` says, then calls `block`.
    template <class Block>
    auto whenFailed(Deed deed, Block block) {
        return [state = std::weak_ptr<State>(state_), deed = std::move(deed), block = std::move(block),
                term = login_term::current()](const net::Request* request, const net::Error* error) {
            endOf(state);
            if (term == login_term::current()) tell(deed, error);
            block(request, error);
        };
    }

    // What the person is told of a request that got no answer (nothing
    // without an error: the server refused and the manager told it).
    static void tell(const Deed& deed, const net::Error* error);
    // The words of tell(), for tests and the screens that show them in place.
    static std::string wordsFor(const Deed& deed, const net::Error* error);
    // Why no answer came, as the person is told it ("与服务器的连接中断"), for
    // the screens that say in words of their own what may have been done.
    static std::string causeOf(const net::Error& error);
    // A way on from what a check found, when what the send's answer would
    // have set going is left to the person (an order stored and not yet
    // paid): words after the finding, and a button that takes her there.
    struct FollowUp {
        std::string words;
        std::string button;
        std::function<void()> action;
        // The alert's other button, and what it does (a choice declined).
        std::string cancel = "确定";
        std::function<void()> cancelled = nullptr;
    };
    // Whether a check found the send done.
    enum class Finding { done, notDone };
    // What the promised check found of the send of `deed`, told in front of
    // whatever shows, in an alert that stays until she closes it (she may
    // have looked away meanwhile): the promise still on screen now says it;
    // behind another alert the words wait until it has closed. Nothing once
    // the login they were found under is over (a choice offered then counts
    // as declined).
    static void tellFound(Finding finding, const std::string& deed, const std::string& words,
                          std::optional<FollowUp> followUp = std::nullopt);
    // Runs `work`, what the answer of a send found done would have done,
    // with the words of that finding at hand: a word of the work that says
    // the send was done (tellDone) says them instead. True when one did, and
    // nothing else is to tell them.
    static bool doneTakesFound(const std::string& deed, const std::string& words,
                               const std::function<void()>& work);
    // Shows `alert`, a screen's own word that what a tap asked was done (with
    // its button's work: "支付成功"), as the one word of it: the words of a
    // check found done that led here (being told now, or still in front)
    // go into it, rather than a second alert saying the same.
    static void tellDone(const std::shared_ptr<kit::AlertView>& alert);

    // Seconds a "not done" message stays.
    static constexpr double kMessageDuration = 2.0;
    // The tag of the found words' alert that offers a way on (its second button).
    static constexpr int kFollowUpTag = 131;
    // The tag of the alert of words that found a send done, with no way on.
    static constexpr int kFoundDoneTag = 132;

  private:
    struct State {
        bool waiting = false;
        ProgressHUD::Hold hold;
    };
    static void endOf(const std::weak_ptr<State>& state);
    static void tellFoundTo(std::uint64_t term, Finding finding, const std::string& deed,
                            const std::string& words, std::optional<FollowUp> followUp);
    // Seconds between looks whether the alert in front of found words has closed.
    static constexpr double kFoundRetry = 0.3;

    std::shared_ptr<State> state_ = std::make_shared<State>();
};
