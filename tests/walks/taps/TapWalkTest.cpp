// Every tap a person makes on every registered screen, on both devices,
// logged in and logged out, while the sample server fails in each of four
// ways: it refuses connections, answers every request with an error page,
// hangs (the program's time-out let lapse by hand), or answers late (it
// holds each request and carries it out after the program gave up, as a
// hung server does when it resumes).
//
// Each screen is opened where a person sees it with the server answering,
// so its rows and buttons show, and its form filled with values it accepts;
// the root too, for what it shows around the tabs (the tab bar, the
// tablet's goods search and sign-in).
// Then every control, row and tappable view is tapped at its centre on the
// screen opened anew, with the server refusing (a question the tap raises
// answered the way that sends): the taps that asked the shop or forum API
// are tapped again with the server failing each other way. For each of them:
// - a wait shows over the tapped screen at once, and it leaves the window
//   live; nothing reads as empty while it waits;
// - a second tap while it waits asks nothing more;
// - afterwards a word shows where the person is (an alert, the HUD's
//   message, the no-network view's 重新加载), as soon as what it waited
//   for gives up, not after a second wait;
// - 返回, or a tab, is taken while it waits, and the word still comes;
// - a late server's work is never contradicted ("not done" for what it
//   stored, now or once the program looked it up), and a retry after the
//   word stores nothing twice.
// The Stopped parts stop the server outright instead, as a signal stops it:
// it takes every request, the screens' loads and the program's look-ups
// too, and holds it; the program gives up on each; then the server resumes
// and carries all of it out at once, as it came or the reads first (a
// look-up answered before the send it looks for). Every tap that asked is
// tapped so, staying on the screen and trying again as told; every send
// (what changed the server, or what the program promised to check) is
// tapped again twice: the person leaves the screen during the wait (返回,
// or a tab), and the member changes during the wait (a logout, then a login
// as the other member). For each send:
// - within 10 s of the first answer the program gets once the server
//   resumed, the member who made it is told what was found, where she is,
//   and it is the truth;
// - nobody else is told anything of it, and nothing of it goes out under
//   the other member's login (the server's log of what it did for whom);
// - a retry as she is told stores nothing twice;
// - a pay she left: an order stored and not paid is said to wait for its
//   payment, one paid is not (what the server holds of her orders).
// The Closed parts have the server end each request of either API without
// an answer instead: it closes the connection without a byte before it
// carries the request out, or after (it did the work, the program hears
// nothing), or it does the work and a gateway in front answers its 504
// page. Every target is tapped with the connection closed after the work,
// the person staying (the sends are found so: what the server stored, or
// what the program promised to check); each that asked, closed before the
// work; each send under the gateway's page. For each:
// - a word where she is at once, and nothing reads as empty;
// - told that the outcome is not known, she tries again at once;
// - the server answers again: within 10 s of its first answer (the
//   program's look-up) she is told the truth; told that it was not done,
//   she tries again; nothing is stored twice.
// A send whose connection closed unanswered takes the road of a send timed
// out (looked up under her login, told to her alone, never sent again
// blindly), which the Stopped parts walk on both idioms: the phone alone
// carries it with the person leaving and the member changing, the send
// held as the stopped server holds it and then cut (carried out, its
// connection closed unanswered), each held to the Stopped parts' rules.
// Exceptions are named below with their reasons.
//
// Each finding is printed as a line "tap walk finding: <idiom> | <login> |
// <server> | <screen> | <control @x,y> | <what> (asked <actions>)" and the
// part fails. TAMVO_TAP_WALK_SCREEN=<class name> walks that screen alone;
// TAMVO_TAP_WALK_TRACE prints what the walk saw.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TapWalkFixture.h"
#include "support/ReadsAsEmpty.h"

namespace tap_walk_test {

namespace {

using namespace tap_walk;

// Taps held to a rule of their own instead, each with its reason, by the
// text they show (on any screen of either device).
const std::map<std::string, std::string>& ownRule() {
    static const std::map<std::string, std::string> reasons{
        {"退出当前帐号",
         "ends the login on the device at once whatever the server does, and tells the server without a "
         "wait: held to that (logged out within a second of the clock, no spinner holding the window) "
         "instead of a wait and a word"},
    };
    return reasons;
}

// What the closed connection's walk finds of a send whose look-up said it
// was done while the server stored nothing.
constexpr const char* kSaidDoneStoredNothing = "said it was done, and the server stored nothing this time";

// Taps held to part of the rule only, each with its reason: by the text the
// control shows and the one action it asks, the findings they are excused.
struct Excused {
    std::string text;
    std::string asks;
    std::vector<std::string> findings;
    std::string reason;
};
const std::vector<Excused>& excused() {
    // The daily sign-in, wherever its button shows.
    const auto signIn = [](std::string text) {
        return Excused{std::move(text),
                       "registr.action",
                       {"said \"已为您核对：签到已成功\", and the server stored nothing",
                        std::string(kSaidDoneStoredNothing) + ": \"已为您核对：签到已成功\""},
                       "one a day: once the walk's first stopped tap signed her in, each later check rightly "
                       "finds her signed in today, though the later sign-ins store nothing"};
    };
    // A record looked up by what it carries, sent again exactly alike.
    const auto alike = [](std::string text, std::string asks, const std::string& carries) {
        return Excused{std::move(text),
                       std::move(asks),
                       {kSaidDoneStoredNothing},
                       "looked up by what it carries (" + carries +
                           "): the walk's earlier tap stored one exactly alike, so once a send closed "
                           "before the server carried it out, the look-up finds that one and says it was "
                           "done. What she reads agrees with what her records show; telling two records "
                           "exactly alike apart would take a read of her records before every such send"};
    };
    static const std::vector<Excused> all{
        {"我的话机",
         "order!getOrderNumber.action",
         {"no wait", "no word once the person left"},
         "the hub's own load is only the orders badge's count: its rows all open meanwhile, so no wait "
         "shows over them; a count that never came is said above the rows (重新加载) when the person comes "
         "back to the hub, and once the hub is left by 返回 there is nothing to tell"},
        {"返回",
         "getCount.action",
         {"no wait"},
         "消息中心's 返回 has the 社区 side pane count the unread again; the walk opens 消息中心 "
         "straight on the 社区 stack with that pane closed, so the count waits out of sight: a spinner "
         "over the forum would stand over nothing that waits; the pane's own shows whenever the pane is "
         "in sight while it waits"},
        signIn("签到"),
        signIn("立即签到"),
        signIn("每日签到"),
        // 更多's bar: a picture without text.
        signIn(""),
        alike("发表", "saveTopic.action", "the thread's title and text"),
        alike("确定", "replyTopic.action", "the reply's thread and text"),
        alike("发送", "show_order!reply.action", "the reply's post and text"),
        alike("保存", "receiver!add.action", "the address's every field"),
    };
    return all;
}
bool isExcused(const Asking& asking, const std::string& what) {
    return std::any_of(excused().begin(), excused().end(), [&](const Excused& each) {
        return asking.text == each.text && asking.asks == std::vector<std::string>{each.asks} &&
               std::any_of(each.findings.begin(), each.findings.end(),
                           [&](const std::string& finding) { return what.rfind(finding, 0) == 0; });
    });
}

// Lists the device keeps a copy of, each with why a tap that asks for that
// alone is held to no wait and no word: the form it opens shows at once from
// the copy, and the request only refreshes it; when the refresh fails the
// copy stays and the form works as it is, so nothing she asked for is undone.
const std::map<std::string, std::string>& refreshedCopies() {
    static const std::map<std::string, std::string> reasons{
        {"area!all.action", "the region tree of the address, registration and profile forms' region wheel"},
        {"payment_config!list.action", "the payment ways the recharge form offers when she pays"},
    };
    return reasons;
}
bool onlyRefreshesACopy(const Asking& asking) {
    return !asking.asks.empty() &&
           std::all_of(asking.asks.begin(), asking.asks.end(),
                       [](const std::string& each) { return refreshedCopies().count(each) > 0; });
}

// What the time-out's word of a send says when the program will look it up.
constexpr const char* kPromise = "服务器答复后将为您核对";

// What the words of a check begin with.
constexpr const char* kChecked = "已为您核对";

// What the words say of an order stored and not yet paid.
constexpr const char* kNotYetPaid = "尚未支付";

// Seconds of the clock from the first answer after the resume within which
// the member who made a send is told what was found.
constexpr double kToldWithin = 10.0;

// The roads of a tap with the server stopped.
enum class Road { stays, leaves, memberChanges };

// Whether `words` say that what was asked was done.
bool saysDone(const std::string& words) {
    return !tap_outcome::saysNotDone(words) && words.find("成功") != std::string::npos;
}

// Real seconds an upload's thread is given to end after its time-out.
constexpr double kSecondWaitPatience = 3.0;

// How many parts the screens of a login are walked in, side by side.
constexpr int kParts = 3;
constexpr int kEveryScreen = -1;

class TapWalkTest : public tap_walk::TapWalkFixture {
  protected:
    void SetUp() override {
        if (tracing()) std::setvbuf(stdout, nullptr, _IONBF, 0);
        TapWalkFixture::SetUp();
        started_ = std::chrono::steady_clock::now();
        cpuStarted_ = std::clock();
    }

    // ---- findings ----

    void found(Outage outage, const std::string& screen, const std::string& control,
               const std::string& what) {
        if (current_ && isExcused(*current_, what)) {
            std::printf("tap walk: excused: %s | %s | %s\n", screen.c_str(), control.c_str(), what.c_str());
            return;
        }
        std::string asked;
        for (const auto& each : current_ ? current_->asks : std::vector<std::string>{})
            if (asked.find(each) == std::string::npos) asked += (asked.empty() ? " (asked " : ", ") + each;
        if (!asked.empty()) asked += ")";
        const std::string line = std::string(loggedIn_ ? "logged in" : "logged out") + " | " +
                                 roadName(outage) + " | " + screen + " | " + control + " | " + what + asked;
        findings_.push_back(line);
        ADD_FAILURE() << line;
    }

    // ---- the walk ----

    // One tap of `key` on `name` opened anew, the server failing as
    // `outage`; with the server refusing it finds how far the tap goes
    // before it asks (`asking.steps`). Whether it asked.
    bool tapOnce(const std::string& name, Asking& asking, Outage outage, bool discovering = false) {
        current_ = &asking;
        auto screen = openFilled(name);
        if (screen && asking.belowTheFold) scrollFormDown(*screen);
        auto target = screen ? find(*screen, asking) : std::nullopt;
        if (!target) {
            ++unfound_;
            std::printf("tap walk: %s shows no %s now\n", name.c_str(), asking.key.c_str());
            if (screen && tracing())
                for (const auto& each : targetsOn(*screen)) std::printf("   has %s\n", each.key.c_str());
            screen.reset();
            leaveEverything();
            return false;
        }
        const gfx::Rect tapped = tap_targets::onScreen(*screen->view());
        const auto shownBefore = shownScreens();
        const auto answeredBefore = answeredRequests().size();
        if (outage != Outage::refused && outage != Outage::erring && outage != Outage::hung) {
            rowsBefore_ = rowsByTable();
            ordersBefore_ = ordersOfTheMember();
        }
        if (outage == Outage::hung || outage == Outage::closedBefore || outage == Outage::closedAfter)
            emptyBefore_ = reads_as_empty::emptyStateIn(host(), *root()->view());
        askedBeforeTap_ = asked_;
        fail(outage);
        discovering = discovering || outage == Outage::refused;
        int step = 0;
        const auto pathsBefore = askedPaths_.size();
        pathsAtTap_ = pathsBefore;
        const int asked = tapAndFollow(asking, target->point, discovering ? kMostSteps : asking.steps, &step);
        if (discovering) noteWhatItAsked(name, asking, step, pathsBefore, asked, tapped);
        if (asked == 0) {
            finish(name, asking, std::move(screen));
            return false;
        }
        if (onlyRefreshesACopy(asking)) {
            std::printf("tap walk: %s | %s only refreshes a copy the device keeps\n", name.c_str(),
                        asking.key.c_str());
            finish(name, asking, std::move(screen));
            return false;
        }
        if (ownRule().count(asking.text)) {
            checkTheLogout(outage, name, asking);
            finish(name, asking, std::move(screen));
            return true;
        }
        const Place place = placeAfter(*screen, tapped, shownBefore);
        const std::weak_ptr<kit::ViewController> kept = screen;
        switch (outage) {
            case Outage::refused:
            case Outage::erring:
                checkTheWord(outage, name, asking, place);
                break;
            case Outage::hung:
                checkHung(name, asking, *target, place);
                break;
            case Outage::late:
                checkLate(name, asking, *screen, *target, place, answeredBefore);
                break;
            case Outage::stopped:
            case Outage::heldThenCut:
                checkStopped(name, asking, screen, place, answeredBefore);
                break;
            case Outage::closedBefore:
            case Outage::closedAfter:
            case Outage::gateway:
                checkClosed(name, asking, *screen, place, answeredBefore);
                break;
        }
        if (!screen) screen = kept.lock();
        finish(name, asking, std::move(screen));
        return true;
    }

    // What the refusing server showed of the tap: how far it went before it
    // asked, what it asked, or what it said instead of asking.
    void noteWhatItAsked(const std::string& name, Asking& asking, int step, std::size_t pathsBefore,
                         int asked, const gfx::Rect& tapped) {
        asking.steps = step;
        asking.asks.assign(askedPaths_.begin() + std::ptrdiff_t(pathsBefore), askedPaths_.end());
        if (asked == 0)
            if (const auto said = wordNow(Place{tapped, {}}); said)
                refusedBeforeAsking_.push_back(name + " | " + asking.key + " | " + said.text);
    }

    // The server answers again and the walk goes back to the tabs; a
    // screen the program keeps is put back as it was.
    void finish(const std::string& name, const Asking& tapped, std::shared_ptr<kit::ViewController> screen) {
        if (std::exchange(saidUnknownError_, false))
            found(lastOutage_, name, tapped.key,
                  std::string("said \"") + kUnknownError +
                      (lastOutage_ == Outage::late ? "\" where the server's words belong"
                                                   : "\", not that it was not done"));
        const bool late = outage_ && (*outage_ == Outage::hung || *outage_ == Outage::late);
        answerAgain();
        // A send that got no answer is looked up once the server answers;
        // what it then tells belongs to this tap. (One nothing can look up
        // stays unsettled while its member stays.)
        if (late && TamvoUnsettledSends::shared().count() > 0)
            tap_outcome::lookUpsSettle(host(), [this] { idle(); });
        std::weak_ptr<kit::ViewController> kept = screen;
        screen.reset();
        leaveEverything();
        if (!kept.expired() && !putBack(name, tapped))
            std::printf("tap walk: %s stays changed after %s\n", name.c_str(), tapped.key.c_str());
    }

    // 退出当前帐号 ends the login on the device at once, whatever the
    // server does, and no wait holds the window meanwhile.
    void checkTheLogout(Outage outage, const std::string& name, const Asking& asking) {
        // A refusal or an error page comes at once, however busy the
        // machine; a hung or late server's answer never does.
        if (outage == Outage::refused || outage == Outage::erring)
            host().runUntil([] { return net::HttpClient::requestsUnderWay() == 0; },
                            testing_support::kPatience);
        host().advance(1.0);
        if (TamvoLoginManager::shareManager()->isLogin())
            found(outage, name, asking.key, "the login did not end within a second");
        if (ProgressHUD::sharedView()->display().blocksTouches)
            found(outage, name, asking.key, "window held: a spinner holds the window");
    }

    void checkTheWord(Outage outage, const std::string& name, const Asking& asking, const Place& place) {
        host().runUntil([] { return net::HttpClient::requestsUnderWay() == 0; }, testing_support::kPatience);
        const auto word = watchForWords(place);
        if (!word)
            found(outage, name, asking.key, "no word");
        else if (!word.where)
            found(outage, name, asking.key, "the word \"" + word.text + "\" shows elsewhere");
        // The next tap goes where it lands while the words show.
        if (word && ProgressHUD::sharedView()->display().blocksTouches)
            found(outage, name, asking.key, "the word \"" + word.text + "\" holds the window");
    }

    // The spinner over the tapped screen, or over a screen the tap brought
    // into sight (the pane beside it that shows what was asked for).
    static ::testing::AssertionResult waitsWhere(const Place& place) {
        auto waits = tap_outcome::waitsWithin(place.tapped);
        for (const auto& opened : place.opened)
            if (!waits) waits = tap_outcome::waitsWithin(opened) ? ::testing::AssertionSuccess() : waits;
        return waits;
    }

    // The wait shows at once over where the person is, and a second tap asks nothing more.
    void checkTheWait(Outage outage, const std::string& name, const Asking& asking, const Target& target,
                      const Place& place) {
        if (auto waits = waitsWhere(place); !waits) {
            const bool held = ProgressHUD::sharedView()->display().blocksTouches;
            // Whether one comes later, for the one who mends it.
            std::string later = " (none within a second)";
            for (int tenths = 1; tenths <= 10 && !held; ++tenths) {
                host().advance(0.1);
                if (waitsWhere(place)) {
                    later = " (one shows " + std::to_string(tenths / 10.0).substr(0, 3) + " s later)";
                    break;
                }
            }
            found(outage, name, asking.key,
                  std::string(held ? "window held: " : "no wait: ") + waits.message() + (held ? "" : later));
        }
        // The same control again, if it still takes a tap there.
        const kit::View* hit = kit::EventDispatcher::hitTest(target.point);
        const bool stillThere = hit && (target.returnKey ? hit->isDescendantOf(target.view)
                                                         : tap_targets::takerOf(hit) == target.view);
        if (stillThere && host::HeadlessHost::isVisible(*target.view)) {
            if (const int again = tapAndFollow(asking, target.point, asking.steps); again > 0)
                found(
                    outage, name, asking.key,
                    "second request: a second tap during the wait asked " + std::to_string(again) + " more");
        }
    }

    // Once what the tap waits for gives up, it is said: not after a second
    // wait the failure started (an upload's thread ends it in its own real
    // time).
    void checkSaidAtTheTimeOut(Outage outage, const std::string& name, const Asking& asking,
                               const Place& where) {
        net::HttpClient::timeOutEveryRequest();
        const bool ended = host().runUntil(
            [&] {
                host().advance(0.1);
                return wordNow(where) || net::HttpClient::requestsUnderWay() == 0;
            },
            kSecondWaitPatience);
        if (!ended && !wordNow(where))
            found(outage, name, asking.key, "a second wait: nothing said when the first gave up");
    }

    // Hung: the wait, a second tap, then the way back (返回, else a tab)
    // taken while it waits; the word still reaches the person.
    void checkHung(const std::string& name, const Asking& asking, const Target& target, const Place& place) {
        checkTheWait(Outage::hung, name, asking, target, place);
        // Nothing reads as the answer while it waits: an empty list, 暂无….
        if (const auto empty = reads_as_empty::emptyStateIn(host(), *root()->view());
            !empty.empty() && emptyBefore_.empty())
            found(Outage::hung, name, asking.key, "reads as empty while it waits: " + empty);
        const auto left = leave(place);
        if (left == Left::held)
            found(Outage::hung, name, asking.key, "window held: 返回 or the tab not taken");
        const Place where = left == Left::no ? place : Place::anywhere();
        checkSaidAtTheTimeOut(Outage::hung, name, asking, where);
        timeOutEverything();
        const auto word = watchForWords(where);
        if (!word)
            found(Outage::hung, name, asking.key,
                  left == Left::no ? "no word" : "no word once the person left during the wait");
        else if (!word.where)
            found(Outage::hung, name, asking.key, "the word \"" + word.text + "\" shows elsewhere");
    }

    // Late: the wait and a second tap; the time-out's word, never "not
    // done" for what the server then stored, nor once the program looked it
    // up; a retry stores nothing twice.
    void checkLate(const std::string& name, const Asking& asking, kit::ViewController& screen,
                   const Target& target, const Place& place, std::size_t answeredBefore) {
        checkTheWait(Outage::late, name, asking, target, place);
        // The server took what was sent before the program gives up on it
        // (its threads may be slower than the tap on a busy machine).
        const auto sent = std::size_t(asked_ - askedBeforeTap_);
        host().runUntil([&] { return sampleServer().heldRequests() >= sent; }, testing_support::kPatience);
        checkSaidAtTheTimeOut(Outage::late, name, asking, place);
        timeOutEverything();
        const auto word = watchForWords(place);
        if (!word) found(Outage::late, name, asking.key, "no word");
        if (kit::AlertView::visibleAlert()) pressAlertButton(0);
        carryOutLateRequests();
        outage_.reset();
        const auto stored = storedSince(answeredBefore);
        if (!stored.empty() && word && tap_outcome::saysNotDone(word.text))
            found(Outage::late, name, asking.key,
                  "contradicted: said \"" + word.text + "\", and the server stored " + stored.front());
        // The person tries again as told.
        Word retried;
        if (auto again = find(screen, asking); again && host::HeadlessHost::isVisible(*screen.view())) {
            tapAndFollow(asking, again->point, asking.steps);
            idle();
            retried = watchForWords(place, 1.0);
            if (kit::AlertView::visibleAlert()) pressAlertButton(0);
        }
        // The program looks up what got no answer.
        tap_outcome::lookUpsSettle(host(), [this] { idle(); });
        const auto lookedUp = watchForWords(Place::anywhere(), 1.0);
        if (tracing())
            std::printf("   late %s: said '%s', stored %zu, retried '%s', looked up '%s'\n",
                        asking.key.c_str(), word.text.c_str(), stored.size(), retried.text.c_str(),
                        lookedUp.text.c_str());
        for (const auto& said : {retried, lookedUp})
            if (!stored.empty() && said && tap_outcome::saysNotDone(said.text))
                found(Outage::late, name, asking.key,
                      "contradicted once looked up: said \"" + said.text + "\", and the server stored " +
                          stored.front());
        if (const auto twice = storedTwiceSince(answeredBefore, rowsBefore_); !twice.empty())
            found(Outage::late, name, asking.key, "stored twice: " + twice);
        if (kit::AlertView::visibleAlert()) pressAlertButton(0);
    }

    // ---- the stopped server ----

    std::string roadName(Outage outage) const {
        if (outage == Outage::stopped) return stoppedRoadName();
        return std::string(nameOf(outage)) + (road_ == Road::leaves          ? ", the person left"
                                              : road_ == Road::memberChanges ? ", the member changed"
                                                                             : "");
    }
    std::string stoppedRoadName() const {
        return std::string("stopped, resumed ") +
               (resume_ == server::ResumeOrder::lookUpsFirst ? "reads first" : "as it came") +
               (road_ == Road::leaves          ? ", the person left"
                : road_ == Road::memberChanges ? ", the member changed"
                                               : "");
    }

    // What the stopped server took since the tap is held: the program's
    // requests have reached it before it gives up on them.
    void heldEverythingSent() {
        const auto sent = std::size_t(asked_ - askedBeforeTap_);
        host().runUntil([&] { return sampleServer().heldRequests() >= sent; }, testing_support::kPatience);
    }

    // Every word that shows within `seconds` of the clock, each once (an
    // alert read and put away as a person does); whether it stood where she
    // is. With `from` given, the seconds count from the first request the
    // server answered after that many (none within a minute: from then).
    std::vector<Word> wordsWithin(const Place& where, double seconds,
                                  std::optional<std::size_t> from = std::nullopt) {
        std::vector<Word> seen;
        for (double t = 0, waited = 0; t <= seconds; waited += 0.1) {
            if (!from || answeredCount() > *from || waited > 60) t += 0.1;
            host().runUntil([] { return net::HttpClient::requestsUnderWay() == 0; }, 0.05);
            const auto word = wordNow(where);
            const bool anew = word && std::none_of(seen.begin(), seen.end(),
                                                   [&](const Word& each) { return each.text == word.text; });
            if (anew) seen.push_back(word);
            if (tracing() && std::getenv("TAMVO_TAP_WALK_TRACE_STEPS"))
                std::printf("   step t=%.1f hud %d '%s' alert %d under way %zu\n", t,
                            int(ProgressHUD::sharedView()->display().kind),
                            ProgressHUD::sharedView()->display().text.c_str(),
                            bool(kit::AlertView::visibleAlert()), net::HttpClient::requestsUnderWay());
            if (anew && tracing()) {
                auto* box = ProgressHUD::sharedView()->hudView();
                const auto c = box ? host::HeadlessHost::screenCenter(*box) : gfx::Point{};
                std::printf("   t=%.1f '%s' where %d box (%g,%g) place (%g,%g %gx%g) +%zu\n", t,
                            word.text.c_str(), int(word.where), c.x, c.y, where.tapped.origin.x,
                            where.tapped.origin.y, where.tapped.size.width, where.tapped.size.height,
                            where.opened.size());
            }
            if (kit::AlertView::visibleAlert()) pressAlertButton(0);
            host().advance(0.1);
        }
        return seen;
    }

    // Stopped, then resumed in `resume_`'s order: the wait, the time-out's
    // word that the outcome is not known yet, the program's look-up held
    // with everything else, the resume; then, as `road_` goes, what the
    // member who made it is told, or what the other member is.
    void checkStopped(const std::string& name, Asking& asking, std::shared_ptr<kit::ViewController>& screen,
                      const Place& place, std::size_t answeredBefore) {
        // Held, then cut: what the server holds is carried out and its
        // connection closed unanswered where the stopped server's client
        // gives up on it; from then on nothing is held.
        // (Cut, every request ends by itself once the server reported it:
        // none the program gave up on is carried out after the server
        // answers again, where it would pass for its first answer.)
        const bool cut = lastOutage_ == Outage::heldThenCut;
        bool held = true;
        const auto heldEverything = [&] {
            if (held) heldEverythingSent();
        };
        const auto ended = [this] {
            host().runUntil([] { return net::HttpClient::requestsUnderWay() == 0; },
                            testing_support::kPatience);
        };
        const auto giveUp = [&] {
            if (!held) return ended();
            heldEverythingSent();
            if (!cut) return timeOutEverything();
            closeUnanswered(true);
            resumeServer(server::ResumeOrder::asTheyCame);
            held = false;
            ended();
        };
        heldEverything();
        Place where = place;
        if (road_ == Road::leaves) {
            const auto left = leave(place);
            if (left == Left::held)
                found(lastOutage_, name, asking.key, "window held: 返回 or the tab not taken");
            if (left != Left::no) where = Place::anywhere();
            // The screen she left lives on only as the program keeps it (a
            // tab's own), not for the walk's hold.
            if (left == Left::taken) screen.reset();
        }
        // She logs out while it waits (the tapped screen still shows).
        if (road_ == Road::memberChanges) logOut();
        const auto fromTheTimeOut = askedPaths_.size();
        giveUp();
        Word word;
        // Nothing of its outcome shows once her login ended (an alert would
        // stay for whoever logs in next); what the loads her logout set going
        // could not fetch is the device's to tell.
        if (road_ == Road::memberChanges)
            if (const auto shown = watchForWords(Place::anywhere(), 1.0);
                shown && (shown.text.find(kPromise) != std::string::npos ||
                          shown.text.find(kChecked) != std::string::npos))
                found(lastOutage_, name, asking.key,
                      "after her logout \"" + shown.text + "\" shows, for whoever logs in next");
        if (road_ != Road::memberChanges) {
            word = watchForWords(where, 1.0);
            if (!word)
                found(lastOutage_, name, asking.key,
                      road_ == Road::leaves ? "no word once the person left during the wait" : "no word");
            else if (!word.where)
                found(lastOutage_, name, asking.key, "the word \"" + word.text + "\" shows elsewhere");
            if (kit::AlertView::visibleAlert()) pressAlertButton(0);
        }
        // Staying, told that it is not known yet, she tries again: the
        // retry waits for a look-up, held like everything else. Else the
        // program's own look-up goes out in its time, and is held.
        if (road_ == Road::stays && !tap_outcome::saysNotDone(word.text)) retry(*screen, asking);
        host().advance(TamvoUnsettledSends::kFirstLook + 0.5);
        heldEverything();
        // Having left, she stays away long: the program gives up on its
        // look-ups too, and the next waits its longest turn.
        if (road_ == Road::leaves)
            for (const double wait : {0.0, 2 * TamvoUnsettledSends::kFirstLook + 0.5}) {
                host().advance(wait);
                giveUp();
            }
        if (cut) {
            ended();
            startServer();
        } else {
            resumeServer(resume_);
        }
        outage_.reset();
        // What the program still waited for was answered as the server
        // resumed; having left, it waited for nothing: then the first answer
        // it gets is the next one.
        const auto firstAnswer =
            road_ == Road::leaves ? std::optional<std::size_t>(answeredCount()) : std::nullopt;
        if (road_ == Road::memberChanges) {
            checkNobodyElseHears(name, asking, answeredBefore);
        } else {
            // She goes on where she is: the cart, which loads as it shows.
            if (road_ == Road::leaves) tapTab(TamvoTourStop::cartTab, false);
            const auto told = checkToldTheTruth(name, asking, word, where, answeredBefore, firstAnswer);
            if (road_ == Road::leaves) checkThePay(name, asking, told);
            if (road_ == Road::stays)
                asking.afterwards.assign(askedPaths_.begin() + std::ptrdiff_t(fromTheTimeOut),
                                         askedPaths_.end());
            if (tracing()) {
                std::printf("   asked since the time-out:");
                for (auto it = askedPaths_.begin() + std::ptrdiff_t(fromTheTimeOut); it != askedPaths_.end();
                     ++it)
                    std::printf(" %s", it->c_str());
                std::printf("\n");
            }
        }
        if (const auto twice = storedTwiceSince(answeredBefore, rowsBefore_); !twice.empty())
            found(lastOutage_, name, asking.key, "stored twice: " + twice);
    }

    // ---- the connection closed without an answer ----

    // Closed unanswered, or a gateway's page, at once, the person staying:
    // a word where she is and nothing reads as empty. Told that the outcome
    // is not known yet, she tries again at once (the retry waits for a
    // look-up, which gets no answer either). Then the server answers again:
    // within 10 s of its first answer (its look-up's) she is told the
    // truth, and told it was not done, she tries again as told; nothing is
    // stored twice.
    void checkClosed(const std::string& name, Asking& asking, kit::ViewController& screen, const Place& place,
                     std::size_t answeredBefore) {
        const Outage outage = lastOutage_;
        host().runUntil([] { return net::HttpClient::requestsUnderWay() == 0; }, testing_support::kPatience);
        const auto fromTheFailure = askedPaths_.size();
        const auto word = watchForWords(place, 1.0);
        if (!word)
            found(outage, name, asking.key, "no word");
        else if (!word.where)
            found(outage, name, asking.key, "the word \"" + word.text + "\" shows elsewhere");
        if (const auto empty = reads_as_empty::emptyStateIn(host(), *root()->view());
            !empty.empty() && emptyBefore_.empty())
            found(outage, name, asking.key, "reads as empty: " + empty);
        if (kit::AlertView::visibleAlert()) pressAlertButton(0);
        const bool promised = word.text.find(kPromise) != std::string::npos;
        // Whether it is a send: the walk finds out where the server carried
        // it out, and the other roads take only sends.
        if (outage == Outage::closedAfter) {
            asking.sends = promised || !storedBy(asking, answeredBefore).empty();
            asking.adds = addedBy(asking, answeredBefore, rowsBefore_);
        }
        if (promised && retry(screen, asking) > 0) {
            host().runUntil([] { return net::HttpClient::requestsUnderWay() == 0; },
                            testing_support::kPatience);
            if (const auto again = watchForWords(place, 1.0); !again)
                found(outage, name, asking.key, "a retry during the outage: no word");
            if (kit::AlertView::visibleAlert()) pressAlertButton(0);
        }
        host().runUntil([] { return net::HttpClient::requestsUnderWay() == 0; }, testing_support::kPatience);
        const auto from = answeredCount();
        answerAgain();
        // Its look-up goes out in its time; the 10 s count from its answer
        // (a send nothing can look up asks nothing).
        std::vector<Word> told;
        if (TamvoUnsettledSends::shared().count() > 0) {
            for (double t = 0; t <= TamvoUnsettledSends::kLongestWait && answeredCount() <= from &&
                               net::HttpClient::requestsUnderWay() == 0;
                 t += 0.5)
                host().advance(0.5);
            if (answeredCount() > from || net::HttpClient::requestsUnderWay() > 0)
                told = wordsWithin(place, kToldWithin, from);
        }
        const auto stored = storedBy(asking, answeredBefore);
        if (tracing()) {
            std::printf("   %s %s: said '%s', stored %zu, then", nameOf(outage), asking.key.c_str(),
                        word.text.c_str(), stored.size());
            for (const auto& each : told) std::printf(" '%s'", each.text.c_str());
            std::printf("; stored");
            for (const auto& each : stored) std::printf(" %s", each.c_str());
            std::printf("\n");
        }
        if (promised && told.empty())
            found(outage, name, asking.key,
                  "promised, never told: nothing said within 10 s of the server's first answer");
        if (!told.empty() &&
            std::none_of(told.begin(), told.end(), [](const Word& each) { return each.where; }))
            found(outage, name, asking.key, "the word \"" + told.front().text + "\" shows elsewhere");
        bool saidNotDone = tap_outcome::saysNotDone(word.text);
        if (!stored.empty() && saidNotDone)
            found(outage, name, asking.key,
                  "contradicted: said \"" + word.text + "\", and the server stored " + stored.front());
        for (const auto& each : told) {
            saidNotDone = saidNotDone || tap_outcome::saysNotDone(each.text);
            if (!stored.empty() && tap_outcome::saysNotDone(each.text))
                found(outage, name, asking.key,
                      "contradicted: said \"" + each.text + "\", and the server stored " + stored.front());
            // An edit or a mark the walk's earlier tap carried out holds
            // already: found in place, "done" is the truth.
            if (stored.empty() && promised && asking.adds && saysDone(each.text))
                found(outage, name, asking.key,
                      std::string(kSaidDoneStoredNothing) + ": \"" + each.text + "\"");
        }
        // Told it was not done, she tries again now that the server answers.
        if (saidNotDone && (asking.sends || promised || !stored.empty())) {
            retry(screen, asking);
            idle();
            watchForWords(place, 1.0);
            if (kit::AlertView::visibleAlert()) pressAlertButton(0);
            if (TamvoUnsettledSends::shared().count() > 0)
                tap_outcome::lookUpsSettle(host(), [this] { idle(); });
        }
        if (const auto twice = storedTwiceSince(answeredBefore, rowsBefore_); !twice.empty())
            found(outage, name, asking.key, "stored twice: " + twice);
        // What went out for it after the failure (its look-ups), which
        // nothing may ask under the other member's login.
        if (outage == Outage::closedAfter)
            asking.afterwards.assign(askedPaths_.begin() + std::ptrdiff_t(fromTheFailure), askedPaths_.end());
    }

    // ---- a pay left during its wait ----

    // The member's orders on the server: each id's state.
    std::map<std::int64_t, std::string> ordersOfTheMember() {
        std::map<std::int64_t, std::string> orders;
        if (!loggedIn_) return orders;
        for (const auto& row : sampleServer().database().query(
                 "SELECT id, state FROM orders WHERE member_id = ?", {memberIdOf(kDemoUser)}))
            orders[row.integer("id")] = row.text("state");
        return orders;
    }

    // Whether the tap saved an order or paid one (a top-up changes no order).
    bool askedToPay() const {
        static const std::set<std::string> paying{"order!save.action", "order!savePreOrder.action",
                                                  "order!saveCombo.action", "order!pay.action"};
        return std::any_of(askedPaths_.begin() + std::ptrdiff_t(std::min(pathsAtTap_, askedPaths_.size())),
                           askedPaths_.end(), [](const std::string& path) { return paying.count(path) > 0; });
    }

    // She left a pay during its wait: what she was told matches what the
    // server holds. An order stored and not paid is said to wait for its
    // payment; one paid is not.
    void checkThePay(const std::string& name, const Asking& asking, const std::vector<Word>& told) {
        if (!loggedIn_ || !askedToPay()) return;
        std::optional<std::int64_t> unpaid, paid;
        for (const auto& [id, state] : ordersOfTheMember()) {
            const auto before = ordersBefore_.find(id);
            const bool anew = before == ordersBefore_.end();
            if (anew && state == "unpaid") unpaid = id;
            if ((state == "paid" || state == "deposit") && (anew || before->second != state)) paid = id;
        }
        const bool saidUnpaid = std::any_of(told.begin(), told.end(), [](const Word& each) {
            return each.text.find(kNotYetPaid) != std::string::npos;
        });
        std::string words;
        for (const auto& each : told) words += (words.empty() ? "\"" : " | ") + each.text;
        words = words.empty() ? "nothing" : words + "\"";
        if (unpaid && !paid && !saidUnpaid)
            found(lastOutage_, name, asking.key,
                  "a pay left during its wait: order " + std::to_string(*unpaid) +
                      " is stored and not paid, and she was told " + words);
        if (paid && saidUnpaid)
            found(lastOutage_, name, asking.key,
                  "a pay left during its wait: order " + std::to_string(*paid) +
                      " is paid, and she was told " + words);
    }

    // The same control tapped again, if it still shows, its question answered.
    // How many requests it made.
    int retry(kit::ViewController& screen, const Asking& asking) {
        if (!screen.isViewLoaded() || !host::HeadlessHost::isVisible(*screen.view())) return 0;
        auto again = find(screen, asking);
        const int asked = again ? tapAndFollow(asking, again->point, asking.steps) : 0;
        if (tracing())
            std::printf("   retried %s: %s, asked %d\n", asking.key.c_str(), again ? "found" : "not found",
                        asked);
        return asked;
    }

    // Within 10 s of the resume she is told what was found, where she is,
    // and never the opposite of what the server did; what she was told.
    std::vector<Word> checkToldTheTruth(const std::string& name, Asking& asking, const Word& timeOutWord,
                                        const Place& where, std::size_t answeredBefore,
                                        std::optional<std::size_t> firstAnswer) {
        const auto told = wordsWithin(where, kToldWithin, firstAnswer);
        const auto stored = storedSince(answeredBefore);
        const bool promised = timeOutWord.text.find(kPromise) != std::string::npos;
        if (road_ == Road::stays && lastOutage_ == Outage::stopped)
            asking.sends = promised || !stored.empty();
        if (tracing()) {
            std::printf("   %s %s: said '%s', stored %zu, then", roadName(lastOutage_).c_str(),
                        asking.key.c_str(), timeOutWord.text.c_str(), stored.size());
            for (const auto& each : told) std::printf(" '%s'", each.text.c_str());
            std::printf("; stored");
            for (const auto& each : stored) std::printf(" %s", each.c_str());
            std::printf("; the server answered");
            const auto answered = answeredRequests();
            for (auto i = answeredBefore; i < answered.size(); ++i)
                std::printf(" %s=%d",
                            answered[i].record.path.substr(answered[i].record.path.rfind('/') + 1).c_str(),
                            answered[i].record.status);
            std::printf("\n");
        }
        if (promised && told.empty())
            found(lastOutage_, name, asking.key,
                  "promised, never told: nothing said within 10 s of the first answer after the outage");
        if (!told.empty() &&
            std::none_of(told.begin(), told.end(), [](const Word& each) { return each.where; }))
            found(lastOutage_, name, asking.key, "the word \"" + told.front().text + "\" shows elsewhere");
        for (const auto& each : told) {
            if (!stored.empty() && tap_outcome::saysNotDone(each.text))
                found(lastOutage_, name, asking.key,
                      "contradicted: said \"" + each.text + "\", and the server stored " + stored.front());
            if (stored.empty() && promised && saysDone(each.text))
                found(lastOutage_, name, asking.key,
                      "said \"" + each.text + "\", and the server stored nothing");
        }
        if (!stored.empty() && !timeOutWord.text.empty() && tap_outcome::saysNotDone(timeOutWord.text))
            found(lastOutage_, name, asking.key,
                  "contradicted: said \"" + timeOutWord.text + "\", and the server stored " + stored.front());
        return told;
    }

    // The other member logs in on the bare tabs; what her login and the
    // screens on show ask for her is done. Then she is watched for longer
    // than a send's check may take: each word she is told is passed on, and
    // the paths the program asked meanwhile are returned.
    std::vector<std::string> logInAsTheOther(const std::function<void(const Word&)>& told) {
        backToTheTabs();
        logIn(kSecondUser, kSecondPassword);
        idle();
        const auto from = askedPaths_.size();
        for (const auto& word : wordsWithin(Place::anywhere(), kToldWithin + 2)) told(word);
        return {askedPaths_.begin() + std::ptrdiff_t(from), askedPaths_.end()};
    }

    // Her login ended during the wait, then the server resumed: the other
    // member logs in and hears nothing of it, and nothing goes out for it
    // under her login, by the program or at the server.
    void checkNobodyElseHears(const std::string& name, const Asking& asking, std::size_t answeredBefore) {
        const auto asked = logInAsTheOther([&](const Word& word) {
            found(lastOutage_, name, asking.key, "the other member was told \"" + word.text + "\"");
        });
        const auto forIt = [&](const std::string& path) {
            return std::count(asking.asks.begin(), asking.asks.end(), path) > 0 ||
                   std::count(asking.afterwards.begin(), asking.afterwards.end(), path) > 0;
        };
        for (const auto& path : std::set<std::string>(asked.begin(), asked.end()))
            if (forIt(path))
                found(lastOutage_, name, asking.key, "asked under the other member's login: " + path);
        const auto other = memberIdOf(kSecondUser);
        const auto answered = answeredRequests();
        for (std::size_t i = answeredBefore; i < answered.size(); ++i) {
            const auto& record = answered[i].record;
            const auto path = record.path.substr(record.path.rfind('/') + 1);
            if (record.memberWhenTaken == other && !answered[i].changed.empty() && forIt(path))
                found(lastOutage_, name, asking.key,
                      "carried out under the other member's session: " + record.method + " " + record.path);
        }
        logOut();
        logIn(kDemoUser, kDemoPassword);
        idle();
    }

    // Every target of `name`: each tapped with the server refusing; those
    // that asked, with it failing each other way.
    void walkScreen(const std::string& name) {
        const auto began = std::chrono::steady_clock::now();
        const auto targets = targetsOf(name);
        std::vector<Asking> asking;
        if (part_ == Part::closed) {
            walkClosed(name, targets, asking);
        } else {
            for (auto each : targets)
                if (tapOnce(name, each, Outage::refused)) asking.push_back(each);
            if (part_ == Part::stopped)
                walkStopped(name, asking);
            else
                for (const Outage outage : {Outage::erring, Outage::hung, Outage::late})
                    for (auto& each : asking) tapOnce(name, each, outage);
        }
        if (name == kTabletRecharge) {
            // The goods list back over the category pane, for the screens after it.
            if (tapTab(TamvoTourStop::productsTab)) categoryRowTapped(0);
            backToTheTabs();
        }
        ++screensWalked_;
        tapsAsking_ += int(asking.size());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        std::printf("tap walk: %s, %zu targets, %zu asked, %.1f s\n", name.c_str(), targets.size(),
                    asking.size(), seconds);
        std::fflush(stdout);
    }

    // Each tap that asked, stayed on in both orders of the resume; each
    // send, left and (logged in) handed to the other member.
    void walkStopped(const std::string& name, std::vector<Asking>& asking) {
        const auto tap = [&](Asking& each, Road road, server::ResumeOrder order) {
            road_ = road;
            resume_ = order;
            tapOnce(name, each, Outage::stopped);
            road_ = Road::stays;
        };
        for (auto& each : asking) {
            tap(each, Road::stays, server::ResumeOrder::lookUpsFirst);
            if (!each.sends) continue;
            ++sendsWalked_;
            tap(each, Road::stays, server::ResumeOrder::asTheyCame);
            tap(each, Road::leaves, server::ResumeOrder::lookUpsFirst);
            // A send made logged out is the device's: a login takes it up
            // as the member's own (the device's cart joins hers).
            if (loggedIn_) tap(each, Road::memberChanges, server::ResumeOrder::asTheyCame);
        }
    }

    // Every target tapped with the connection closed after the server
    // carried it out, the person staying: those that asked are found so
    // (and the sends among them, what the server stored or the program
    // promised to check); each that asked, closed before it was carried
    // out; each send under a gateway's page after it was carried out. A
    // send held, then cut, with the person leaving and the member changing
    // is walked on the phone alone: its closed connection takes the road of
    // a time-out (the ledger of unsettled sends, shared by both idioms'
    // screens), which the stopped parts walk on both, and the tablet adds
    // nothing the phone does not show.
    void walkClosed(const std::string& name, const std::vector<Asking>& targets,
                    std::vector<Asking>& asking) {
        for (auto each : targets)
            if (tapOnce(name, each, Outage::closedAfter, true)) asking.push_back(each);
        for (auto& each : asking) tapOnce(name, each, Outage::closedBefore);
        for (auto& each : asking) {
            if (!each.sends) continue;
            ++sendsWalked_;
            tapOnce(name, each, Outage::gateway);
            if (idiom() != kit::Idiom::Phone) continue;
            for (const Road road : {Road::leaves, Road::memberChanges}) {
                // A send made logged out is the device's (see walkStopped).
                if (road == Road::memberChanges && !loggedIn_) continue;
                road_ = road;
                tapOnce(name, each, Outage::heldThenCut);
                road_ = Road::stays;
            }
        }
    }

    enum class Part { failing, stopped, closed };

    // The screens of this part: every `kParts`th of those the login reaches
    // (all of them for `kEveryScreen`).
    void walkPart(bool loggedIn, int part, Part kind = Part::failing) {
        loggedIn_ = loggedIn;
        part_ = kind;
        if (loggedIn) logIn(kDemoUser, kDemoPassword);
        idle();
        int index = 0;
        for (const auto& name : walkedScreens()) {
            if (!loggedIn && !isTheRoot(name) && needsLogin(name)) continue;
            if (index++ % kParts != part && part != kEveryScreen) continue;
            if (const char* only = std::getenv("TAMVO_TAP_WALK_SCREEN"); only && name != only) continue;
            SCOPED_TRACE(name);
            walkScreen(name);
        }
        EXPECT_GT(screensWalked_, 5);
        EXPECT_GT(tapsAsking_, 5) << "taps asked the server";
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
        const double cpu = double(std::clock() - cpuStarted_) / CLOCKS_PER_SEC;
        std::printf(
            "tap walk (%s, %s%s, part %d): %d screens, %d taps asked, %d sends, %d not found again, %zu "
            "findings, %.0f s wall, %.0f s CPU\n",
            idiomName().c_str(), loggedIn ? "logged in" : "logged out",
            kind == Part::stopped  ? ", stopped"
            : kind == Part::closed ? ", closed unanswered"
                                   : "",
            part + 1, screensWalked_, tapsAsking_, sendsWalked_, unfound_, findings_.size(), wall, cpu);
        for (const auto& line : refusedBeforeAsking_)
            std::printf("tap walk: said before asking: %s | %s\n", idiomName().c_str(), line.c_str());
        for (const auto& line : findings_)
            std::printf("tap walk finding: %s | %s\n", idiomName().c_str(), line.c_str());
    }

    const Asking* current_ = nullptr;
    Part part_ = Part::failing;
    Road road_ = Road::stays;
    server::ResumeOrder resume_ = server::ResumeOrder::asTheyCame;
    int sendsWalked_ = 0;
    // Taps that said something before anything was asked (a form's own check).
    std::vector<std::string> refusedBeforeAsking_;
    int screensWalked_ = 0;
    int tapsAsking_ = 0;
    int unfound_ = 0;
    std::vector<std::string> findings_;
    std::map<std::string, std::int64_t> rowsBefore_;
    // The member's orders before a tap, and where its requests begin among those asked.
    std::map<std::int64_t, std::string> ordersBefore_;
    std::size_t pathsAtTap_ = 0;
    int askedBeforeTap_ = 0;
    // What read as empty before a tap on a hung server.
    std::string emptyBefore_;
    std::chrono::steady_clock::time_point started_;
    std::clock_t cpuStarted_ = 0;
};

TEST_P(TapWalkTest, LoggedInA) {
    walkPart(true, 0);
}
TEST_P(TapWalkTest, LoggedInB) {
    walkPart(true, 1);
}
TEST_P(TapWalkTest, LoggedInC) {
    walkPart(true, 2);
}
TEST_P(TapWalkTest, LoggedOutA) {
    walkPart(false, 0);
}
TEST_P(TapWalkTest, LoggedOutB) {
    walkPart(false, 1);
}
TEST_P(TapWalkTest, LoggedOutC) {
    walkPart(false, 2);
}

TEST_P(TapWalkTest, StoppedLoggedInA) {
    walkPart(true, 0, Part::stopped);
}
TEST_P(TapWalkTest, StoppedLoggedInB) {
    walkPart(true, 1, Part::stopped);
}
TEST_P(TapWalkTest, StoppedLoggedInC) {
    walkPart(true, 2, Part::stopped);
}
TEST_P(TapWalkTest, StoppedLoggedOutA) {
    walkPart(false, 0, Part::stopped);
}
TEST_P(TapWalkTest, StoppedLoggedOutB) {
    walkPart(false, 1, Part::stopped);
}
TEST_P(TapWalkTest, StoppedLoggedOutC) {
    walkPart(false, 2, Part::stopped);
}

TEST_P(TapWalkTest, ClosedLoggedInA) {
    walkPart(true, 0, Part::closed);
}
TEST_P(TapWalkTest, ClosedLoggedInB) {
    walkPart(true, 1, Part::closed);
}
TEST_P(TapWalkTest, ClosedLoggedInC) {
    walkPart(true, 2, Part::closed);
}
// Logged out, few taps send: one part walks every screen.
TEST_P(TapWalkTest, ClosedLoggedOut) {
    walkPart(false, kEveryScreen, Part::closed);
}

TAMVO_BOTH_IDIOMS(TapWalkTest);

}  // namespace

}  // namespace tap_walk_test
