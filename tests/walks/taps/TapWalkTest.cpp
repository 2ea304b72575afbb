// Every tap a person makes on every registered screen, on both devices,
// logged in and logged out, while the sample server fails in each of four
// ways: it refuses connections, answers every request with an error page,
// hangs (the program's time-out let lapse by hand), or answers late (it
// holds each request and carries it out after the program gave up, as a
// hung server does when it resumes).
//
// Each screen is opened where a person sees it with the server answering,
// so its rows and buttons show, and its form filled with values it accepts.
// Then every control, row and tappable view is tapped at its centre on the
// screen opened anew, with the server refusing (a question the tap raises
// answered the way that sends): the taps that asked the shop or forum API
// are tapped again with the server failing each other way. For each of them:
// - a wait shows over the tapped screen at once, and it leaves the window live;
// - a second tap while it waits asks nothing more;
// - afterwards a word shows where the person is (an alert, the HUD's
//   message, the no-network view's 重新加载);
// - 返回, or a tab, is taken while it waits, and the word still comes;
// - a late server's work is never contradicted ("not done" for what it
//   stored, now or once the program looked it up), and a retry after the
//   word stores nothing twice.
// Exceptions are named below with their reasons.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "FormValues.h"
#include "TapTargets.h"
#include "host/HeadlessHost.h"
#include "kit/ActionSheet.h"
#include "kit/AlertView.h"
#include "kit/Button.h"
#include "kit/SearchBar.h"
#include "kit/TabBar.h"
#include "kit/ViewController.h"
#include "kit/Window.h"
#include "net/HttpClient.h"
#include "server/core/Database.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoUnsettledSends.h"
#include "support/ScreenWalkTest.h"
#include "support/TapOutcome.h"
#include "sys/LocationSource.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoActionMaskWindow.h"
#include "ui/TamvoNoNetworkView.h"

namespace tap_walk_test {

namespace {

using tap_targets::Target;

enum class Outage { refused, erring, hung, late };

const char* nameOf(Outage outage) {
    switch (outage) {
        case Outage::refused:
            return "refused";
        case Outage::erring:
            return "error pages";
        case Outage::hung:
            return "hung";
        case Outage::late:
            return "late";
    }
    return "";
}

// A screen's name without its idiom, so one reason covers both twins.
std::string stemOf(const std::string& name) {
    for (const std::string suffix : {"_iPhone", "_iPad", "_iphone", "_ipad"})
        if (name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            return name.substr(0, name.size() - suffix.size());
    return name;
}

// The logout's row: it ends the login on the device whatever the server
// does, with no wait to show.
constexpr const char* kLogout = "退出当前帐号";

// Requests of the two APIs, not pictures.
bool asksTheApi(const std::string& url) {
    return url.find("/qelmart/api/") != std::string::npos || url.find("/BBS/api/") != std::string::npos;
}

// How many parts the screens of a login are walked in, side by side.
constexpr int kParts = 3;

// How far the walk follows a tap for its ask: the tap, the question it
// raised answered, then a second and a half of the clock.
constexpr int kMostSteps = 7;

// What a person reads, and whether it stands where the person is.
struct Word {
    std::string text;
    bool where = false;
    explicit operator bool() const { return !text.empty(); }
};

// A tap that asked the server, found on the screen opened anew by its key;
// `steps` is how far after the tap it asked: 0 at once, 1 once the question
// it raised was answered, more for the clock's steps after that.
struct Asking {
    std::string key;
    std::string description;
    gfx::Point point;
    int steps = 0;
};

class TapWalkTest : public testing_support::ScreenWalkTest {
  protected:
    void SetUp() override {
        ScreenWalkTest::SetUp();
        net::HttpClient::setSendObserver([this](const net::Request& request) {
            if (asksTheApi(request.url)) ++asked_;
        });
        started_ = std::chrono::steady_clock::now();
        cpuStarted_ = std::clock();
    }
    void TearDown() override {
        net::HttpClient::setSendObserver({});
        sys::LocationSource::shared().reset();
        ScreenWalkTest::TearDown();
    }

    // ---- the server ----

    void fail(Outage outage) {
        outage_ = outage;
        switch (outage) {
            case Outage::refused:
                stopServer();
                break;
            case Outage::erring:
                answerWithErrorPages();
                break;
            case Outage::hung:
                hangServer();
                break;
            case Outage::late:
                answerLate();
                break;
        }
    }
    // The server answers again; what a late server held is carried out.
    void answerAgain() {
        const bool restarts = outage_ && *outage_ != Outage::late;
        timeOutEverything();
        startServer();
        if (restarts) watchServerWrites();
        outage_.reset();
    }
    // Every request under way gives up now, as its time-out would make it;
    // those its failure starts too, until none is left.
    void timeOutEverything() {
        for (int round = 0; round < 20 && net::HttpClient::requestsUnderWay() > 0; ++round) {
            net::HttpClient::timeOutEveryRequest();
            host().settle();
            host().runUntil([] { return net::HttpClient::requestsUnderWay() == 0; }, 0.5);
        }
    }

    // ---- the screen ----

    // `name` opened where it shows, logged in as the walk is, its form filled.
    std::shared_ptr<kit::ViewController> openFilled(const std::string& name) {
        keepTheLogin();
        auto screen = openWhereShown(name);
        if (!screen || !screen->isViewLoaded()) return nullptr;
        sys::LocationSource::shared().setPosition({39.93, 116.42});
        host().advance(0.5);
        idle();
        form_values::fill(host(), *screen, [this] { closePickers(); });
        idle();
        return screen;
    }
    void closePickers() {
        TamvoActionMaskWindow::endMaskWindow();
        for (const auto& sheet : kit::ActionSheet::visibleSheets())
            sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
        host().advance(0.5);
    }
    // A tap may have logged in or out: the walk goes on as it began.
    void keepTheLogin() {
        const bool in = TamvoLoginManager::shareManager()->isLogin();
        if (in == loggedIn_) return;
        if (loggedIn_)
            logIn(kDemoUser, kDemoPassword);
        else
            logOut();
        idle();
    }

    // Back at the bare tabs, a search begun on a tab's screen put away as a
    // person puts it away (the tab keeps its screen).
    void leaveEverything() {
        for (int tries = 0; tries < 3; ++tries) {
            auto* cancel = host().find<kit::Button>([](kit::Button& button) {
                if (button.currentTitle() != "取消" || !host::HeadlessHost::isVisible(button)) return false;
                for (auto* above = button.superview(); above; above = above->superview())
                    if (dynamic_cast<kit::SearchBar*>(above)) return true;
                return false;
            });
            if (!cancel) break;
            host().tap(*cancel);
            host().advance(0.5);
        }
        // A picture laid over the window (a thread's picture enlarged)
        // closes at a tap on it.
        for (int tries = 0; tries < 3; ++tries) {
            auto window = kit::Window::keyWindow();
            auto top = window && root() && !window->subviews().empty() ? window->subviews().back() : nullptr;
            if (!top || top == root()->view() || !host::HeadlessHost::isVisible(*top)) break;
            host().tapAt(host::HeadlessHost::screenCenter(*top));
            host().advance(1.0);
        }
        backToTheTabs();
    }

    // The target of `key` on the screen opened anew. A tab's screen keeps
    // what a tap changed in it (a board chosen, a pane shown): then the
    // nearest target with the same class and text, else of the same class
    // at the same place, stands for it.
    std::optional<Target> find(kit::ViewController& screen, const std::string& key,
                               const std::string& description, gfx::Point point) {
        if (!screen.isViewLoaded()) return std::nullopt;
        const auto targets = tap_targets::targetsIn(*screen.view());
        std::optional<Target> alike;
        double nearest = 1e18;
        for (const auto& target : targets) {
            if (target.key == key) return target;
            const double dx = target.point.x - point.x, dy = target.point.y - point.y;
            const double distance = dx * dx + dy * dy;
            const bool sameClass = target.description.substr(0, target.description.find(' ')) ==
                                   description.substr(0, description.find(' '));
            if ((target.description == description || (sameClass && distance < 1)) && distance < nearest) {
                nearest = distance;
                alike = target;
            }
        }
        return alike;
    }
    std::optional<Target> find(kit::ViewController& screen, const Asking& asking) {
        return find(screen, asking.key, asking.description, asking.point);
    }

    // A screen the program keeps (a tab's own, a side menu) as it was before
    // `tapped` changed it: what could not load loaded again (重新加载), else
    // the same control tapped again (a pane switched back), as a person
    // puts it back. False when it still differs.
    bool putBack(const std::string& name, const Asking& tapped) {
        const auto differs = [&] {
            auto screen = openFilled(name);
            std::set<std::string> now;
            if (screen)
                for (const auto& target : tap_targets::targetsIn(*screen->view())) now.insert(target.key);
            screen.reset();
            leaveEverything();
            return std::any_of(firstKeys_.begin(), firstKeys_.end(),
                               [&](const auto& key) { return !now.count(key); });
        };
        if (!differs()) return true;
        // The first control of the same kind as first shown: a list's first
        // tab, chosen as the screen opened.
        const auto kind = tapped.description.substr(0, tapped.description.find(' '));
        const auto first = std::find_if(firstTargets_.begin(), firstTargets_.end(), [&](const Asking& each) {
            return each.description.substr(0, each.description.find(' ')) == kind;
        });
        for (int way = 0; way < 3; ++way) {
            auto screen = openFilled(name);
            if (!screen) return false;
            if (way == 0) {
                auto* button = host().find<kit::Button>([&](kit::Button& each) {
                    return each.currentTitle() == TamvoNoNetworkView::kReloadTitle &&
                           host::HeadlessHost::isVisible(each) && each.isDescendantOf(screen->view().get());
                });
                if (!button) continue;
                host().tap(*button);
            } else if (auto again = find(*screen, way == 1 ? tapped : *first);
                       again && (way == 1 || first != firstTargets_.end())) {
                host().tapAt(again->point);
            } else {
                continue;
            }
            idle();
            screen.reset();
            leaveEverything();
            if (!differs()) return true;
        }
        return false;
    }

    // Where the person is after a tap on `screen`: its place on the screen,
    // or a screen it presented over everything.
    gfx::Rect whereThePersonIs(const gfx::Rect& tapped, const kit::ViewController* presentedBefore) {
        auto top = root();
        while (top && top->presentedViewController()) top = top->presentedViewController();
        if (top && top.get() != presentedBefore && top != root() && top->isViewLoaded() &&
            host::HeadlessHost::isVisible(*top->view()))
            return tap_targets::onScreen(*top->view());
        return tapped;
    }
    const kit::ViewController* presentedOnTop() {
        auto top = root();
        while (top && top->presentedViewController()) top = top->presentedViewController();
        return top.get();
    }

    // A question the tap raised, answered the way that sends: an action
    // sheet's first way, an alert's button other than its cancel. False
    // when none was raised.
    bool answerTheQuestion() {
        host().settle();
        auto sheets = kit::ActionSheet::visibleSheets();
        if (!sheets.empty()) {
            auto& sheet = *sheets.back();
            for (int i = 0; i < sheet.numberOfButtons(); ++i) {
                if (i == sheet.cancelButtonIndex()) continue;
                auto buttons = sheet.buttons();
                if (size_t(i) < buttons.size() && buttons[size_t(i)] && host().tap(*buttons[size_t(i)])) {
                    host().settle();
                    return true;
                }
            }
        }
        if (auto alert = kit::AlertView::visibleAlert(); alert && alert->numberOfButtons() > 1) {
            for (int i = 0; i < alert->numberOfButtons(); ++i) {
                if (i == alert->cancelButtonIndex()) continue;
                host().tapAlertButton(alert->buttonTitleAtIndex(i));
                host().settle();
                return true;
            }
        }
        return false;
    }

    // Taps `point` as a person does and follows what the tap raised for up
    // to `steps` steps (see Asking), until it asked; the requests of the
    // APIs it made, and in `step` after which step it asked.
    int tapAndFollow(gfx::Point point, int steps, int* step = nullptr) {
        const int before = asked_;
        host().tapAt(point);
        host().settle();
        int taken = 0;
        if (steps >= 1 && asked_ == before) {
            answerTheQuestion();
            taken = 1;
        }
        for (int next = 2; next <= steps && asked_ == before; ++next) {
            host().advance(0.25);
            answerTheQuestion();
            taken = next;
        }
        if (step) *step = taken;
        return asked_ - before;
    }

    // The words a person reads now: an alert's, the HUD's message, or the
    // no-network view's 重新加载; `where` when it stands inside `area`.
    Word wordNow(const gfx::Rect& area) {
        host().settle();
        if (auto alert = kit::AlertView::visibleAlert())
            return {alert->message().value_or(alert->title().value_or("(an alert)")), true};
        const auto hud = ProgressHUD::sharedView()->display();
        if (hud.kind != ProgressHUD::Kind::spinner && hud.kind != ProgressHUD::Kind::hidden) {
            auto* box = ProgressHUD::sharedView()->hudView();
            return {hud.text.empty() ? "(a HUD message)" : hud.text,
                    box && area.contains(host::HeadlessHost::screenCenter(*box))};
        }
        auto* reload = host().find<kit::Button>([&](kit::Button& button) {
            return button.currentTitle() == TamvoNoNetworkView::kReloadTitle &&
                   host::HeadlessHost::isVisible(button) &&
                   area.contains(host::HeadlessHost::screenCenter(button));
        });
        if (reload) return {TamvoNoNetworkView::kReloadTitle, true};
        return {};
    }
    // Watches the clock turn for `seconds` for the words of a tap's end:
    // the first that stand where the person is, else the first elsewhere.
    Word watchForWords(const gfx::Rect& area, double seconds = 3.0) {
        Word elsewhere;
        for (double t = 0; t <= seconds; t += 0.1) {
            host().runUntil([] { return net::HttpClient::requestsUnderWay() == 0; }, 0.05);
            auto word = wordNow(area);
            if (getenv("TAMVO_TAP_WALK_TRACE"))
                std::printf("   t=%.1f hud %d '%s' alert %d word '%s' under way %zu\n", t,
                            int(ProgressHUD::sharedView()->display().kind),
                            ProgressHUD::sharedView()->display().text.c_str(),
                            bool(kit::AlertView::visibleAlert()), word.text.c_str(),
                            net::HttpClient::requestsUnderWay());
            if (word && word.where) return word;
            if (word && !elsewhere) elsewhere = word;
            host().advance(0.1);
        }
        return elsewhere;
    }

    // ---- findings ----

    void found(Outage outage, const std::string& screen, const std::string& control,
               const std::string& what) {
        const std::string line = std::string(loggedIn_ ? "logged in" : "logged out") + " | " +
                                 nameOf(outage) + " | " + screen + " | " + control + " | " + what;
        findings_.push_back(line);
        ADD_FAILURE() << line;
    }

    // ---- the walk ----

    // The keys of the targets `name` shows, opened as the walk opens it.
    std::vector<Asking> targetsOf(const std::string& name) {
        std::vector<Asking> keys;
        firstKeys_.clear();
        firstTargets_.clear();
        auto screen = openFilled(name);
        if (screen)
            for (const auto& target : tap_targets::targetsIn(*screen->view())) {
                keys.push_back({target.key, target.description, target.point, kMostSteps});
                firstKeys_.insert(target.key);
                firstTargets_.push_back(keys.back());
                if (getenv("TAMVO_TAP_WALK_TRACE")) std::printf("   first %s\n", target.key.c_str());
            }
        screen.reset();
        backToTheTabs();
        return keys;
    }

    // One tap of `key` on `name` opened anew, the server failing as
    // `outage`; with the server refusing it finds how far the tap goes
    // before it asks (`asking.steps`). Whether it asked.
    bool tapOnce(const std::string& name, Asking& asking, Outage outage) {
        auto screen = openFilled(name);
        auto target = screen ? find(*screen, asking) : std::nullopt;
        if (!target) {
            ++unfound_;
            std::printf("tap walk: %s shows no %s now\n", name.c_str(), asking.key.c_str());
            if (screen && getenv("TAMVO_TAP_WALK_TRACE"))
                for (const auto& each : tap_targets::targetsIn(*screen->view()))
                    std::printf("   has %s\n", each.key.c_str());
            screen.reset();
            backToTheTabs();
            return false;
        }
        const gfx::Rect tapped = tap_targets::onScreen(*screen->view());
        const auto* presentedBefore = presentedOnTop();
        const auto answeredBefore = answeredRequests().size();
        if (outage == Outage::late) rowsBefore_ = rowsByTable();
        fail(outage);
        const bool discovering = outage == Outage::refused;
        int step = 0;
        const int asked = tapAndFollow(target->point, discovering ? kMostSteps : asking.steps, &step);
        if (discovering) asking.steps = step;
        if (asked == 0) {
            finish(name, asking, std::move(screen));
            return false;
        }
        if (asking.description.find(kLogout) != std::string::npos) {
            checkTheLogout(outage, name, asking);
            finish(name, asking, std::move(screen));
            return true;
        }
        const gfx::Rect area = whereThePersonIs(tapped, presentedBefore);
        const std::string where = name;
        switch (outage) {
            case Outage::refused:
            case Outage::erring:
                checkTheWord(outage, where, asking, area);
                break;
            case Outage::hung:
                checkHung(where, asking, *target, area);
                break;
            case Outage::late:
                checkLate(where, asking, *screen, *target, area, answeredBefore);
                break;
        }
        finish(name, asking, std::move(screen));
        return true;
    }

    // The server answers again and the walk goes back to the tabs; a
    // screen the program keeps is put back as it was.
    void finish(const std::string& name, const Asking& tapped, std::shared_ptr<kit::ViewController> screen) {
        answerAgain();
        std::weak_ptr<kit::ViewController> kept = screen;
        screen.reset();
        leaveEverything();
        if (!kept.expired() && !putBack(name, tapped))
            std::printf("tap walk: %s stays changed after %s\n", name.c_str(), tapped.key.c_str());
    }

    // 退出当前帐号 ends the login on the device at once, whatever the
    // server does, and no wait holds the window meanwhile.
    void checkTheLogout(Outage outage, const std::string& name, const Asking& asking) {
        host().advance(1.0);
        if (TamvoLoginManager::shareManager()->isLogin())
            found(outage, name, asking.key, "the login did not end within a second");
        if (ProgressHUD::sharedView()->display().blocksTouches)
            found(outage, name, asking.key, "window held: a spinner holds the window");
    }

    void checkTheWord(Outage outage, const std::string& name, const Asking& asking, const gfx::Rect& area) {
        host().runUntil([] { return net::HttpClient::requestsUnderWay() == 0; }, testing_support::kPatience);
        const auto word = watchForWords(area);
        if (!word)
            found(outage, name, asking.key, "no word");
        else if (!word.where)
            found(outage, name, asking.key, "the word \"" + word.text + "\" shows elsewhere");
    }

    // The wait shows at once over where the person is, and a second tap asks nothing more.
    void checkTheWait(Outage outage, const std::string& name, const Asking& asking, const Target& target,
                      const gfx::Rect& area) {
        if (auto waits = tap_outcome::waitsWithin(area); !waits)
            found(outage, name, asking.key,
                  std::string(ProgressHUD::sharedView()->display().blocksTouches ? "window held: "
                                                                                 : "no wait: ") +
                      waits.message());
        // The same control again, if it still takes a tap there.
        const kit::View* hit = kit::EventDispatcher::hitTest(target.point);
        if (hit && tap_targets::takerOf(hit) == target.view && host::HeadlessHost::isVisible(*target.view)) {
            if (const int again = tapAndFollow(target.point, asking.steps); again > 0)
                found(
                    outage, name, asking.key,
                    "second request: a second tap during the wait asked " + std::to_string(again) + " more");
        }
    }

    // Hung: the wait, a second tap, then the way back (返回, else a tab)
    // taken while it waits; the word still reaches the person.
    void checkHung(const std::string& name, const Asking& asking, const Target& target,
                   const gfx::Rect& area) {
        checkTheWait(Outage::hung, name, asking, target, area);
        const auto left = leave(area);
        if (left == Left::held)
            found(Outage::hung, name, asking.key, "window held: 返回 or the tab not taken");
        timeOutEverything();
        const auto word = watchForWords(left == Left::no ? area : gfx::Rect{-1e9, -1e9, 2e9, 2e9});
        if (!word)
            found(Outage::hung, name, asking.key,
                  left == Left::no ? "no word" : "no word once the person left during the wait");
        else if (!word.where)
            found(Outage::hung, name, asking.key, "the word \"" + word.text + "\" shows elsewhere");
    }

    enum class Left { no, taken, held };
    // The bar's way back inside `area` that a tap reaches, else another tab.
    Left leave(const gfx::Rect& area) {
        // What the tap opened has come in (a screen pushed, a sheet risen).
        host().advance(0.5);
        auto* back = host().find<kit::Button>([&](kit::Button& button) {
            const auto title = button.currentTitle();
            if ((title != "返回" && title != "取消" && title != "关闭") || !button.isEnabled() ||
                !host::HeadlessHost::isVisible(button))
                return false;
            const auto centre = host::HeadlessHost::screenCenter(button);
            return area.contains(centre) &&
                   tap_targets::takerOf(kit::EventDispatcher::hitTest(centre)) == &button;
        });
        if (back) {
            std::weak_ptr<kit::View> held = back->weak_from_this();
            host().tapAt(host::HeadlessHost::screenCenter(*back));
            host().advance(0.6);
            auto still = held.lock();
            return !still || !host::HeadlessHost::isVisible(*still) ? Left::taken : Left::held;
        }
        auto* bar =
            host().find<kit::TabBar>([](kit::TabBar& each) { return host::HeadlessHost::isVisible(each); });
        if (!bar || bar->items().size() < 2 || !bar->selectedItem()) return Left::no;
        const auto* selected = bar->selectedItem();
        const auto* other = bar->items()[0].get() == selected ? bar->items()[1].get() : bar->items()[0].get();
        auto* button = bar->buttonForItem(other);
        if (!button) return Left::no;
        host().tapAt(host::HeadlessHost::screenCenter(*button));
        host().advance(0.6);
        return bar->selectedItem() == other ? Left::taken : Left::held;
    }

    // Late: the wait and a second tap; the time-out's word, never "not
    // done" for what the server then stored, nor once the program looked it
    // up; a retry stores nothing twice.
    void checkLate(const std::string& name, const Asking& asking, kit::ViewController& screen,
                   const Target& target, const gfx::Rect& area, std::size_t answeredBefore) {
        checkTheWait(Outage::late, name, asking, target, area);
        timeOutEverything();
        const auto word = watchForWords(area);
        if (!word) found(Outage::late, name, asking.key, "no word");
        if (kit::AlertView::visibleAlert()) pressAlertButton(0);
        carryOutLateRequests();
        outage_.reset();
        const auto stored = storedSince(answeredBefore);
        const auto rowsBetween = rowsByTable();
        if (!stored.empty() && word && tap_outcome::saysNotDone(word.text))
            found(Outage::late, name, asking.key,
                  "contradicted: said \"" + word.text + "\", and the server stored " + stored.front());
        // The person tries again as told.
        Word retried;
        if (auto again = find(screen, asking); again && host::HeadlessHost::isVisible(*screen.view())) {
            tapAndFollow(again->point, asking.steps);
            idle();
            retried = watchForWords(area, 1.0);
            if (kit::AlertView::visibleAlert()) pressAlertButton(0);
        }
        // The program looks up what got no answer.
        host().advance(TamvoUnsettledSends::kFirstLook + 0.5);
        idle();
        const auto lookedUp = watchForWords({-1e9, -1e9, 2e9, 2e9}, 1.0);
        for (const auto& said : {retried, lookedUp})
            if (!stored.empty() && said && tap_outcome::saysNotDone(said.text))
                found(Outage::late, name, asking.key,
                      "contradicted once looked up: said \"" + said.text + "\", and the server stored " +
                          stored.front());
        if (const auto twice = storedTwiceSince(answeredBefore, rowsBefore_, rowsBetween); !twice.empty())
            found(Outage::late, name, asking.key, "stored twice: " + twice);
        if (kit::AlertView::visibleAlert()) pressAlertButton(0);
    }

    // How many rows each table of the server holds.
    std::map<std::string, std::int64_t> rowsByTable() {
        std::map<std::string, std::int64_t> rows;
        auto& db = sampleServer().database();
        for (const auto& table : db.query("SELECT name FROM sqlite_master WHERE type = 'table'")) {
            const auto name = table.text("name");
            if (auto count = db.queryOne("SELECT COUNT(*) AS n FROM \"" + name + "\""))
                rows[name] = count->integer("n");
        }
        return rows;
    }

    // The requests answered since `from` that stored something: "POST path".
    std::vector<std::string> storedSince(std::size_t from) {
        std::vector<std::string> stored;
        const auto answered = answeredRequests();
        for (std::size_t i = from; i < answered.size(); ++i)
            if (!answered[i].changed.empty())
                stored.push_back(answered[i].record.method + " " + answered[i].record.path);
        return stored;
    }
    // A send the server carried out twice since `from` (the same action and
    // body, each changing the server) whose records were added twice: a
    // table that grew both by the first (`before` to `between`) and since.
    std::string storedTwiceSince(std::size_t from, const std::map<std::string, std::int64_t>& before,
                                 const std::map<std::string, std::int64_t>& between) {
        std::map<std::string, int> times;
        const auto answered = answeredRequests();
        const auto now = rowsByTable();
        const auto grew = [](const std::map<std::string, std::int64_t>& from,
                             const std::map<std::string, std::int64_t>& to, const std::string& table) {
            const auto a = from.find(table), b = to.find(table);
            return a != from.end() && b != to.end() && b->second > a->second;
        };
        for (std::size_t i = from; i < answered.size(); ++i) {
            const auto& request = answered[i];
            if (request.changed.empty()) continue;
            const auto what = request.record.method + " " + request.record.path;
            if (++times[what + "\n" + request.record.query + "\n" + request.record.body] < 2) continue;
            for (const auto& table : request.changed)
                if (grew(before, between, table) && grew(between, now, table))
                    return what + " (" + table + ")";
        }
        return {};
    }

    // Every target of `name`: each tapped with the server refusing; those
    // that asked, with it failing each other way.
    void walkScreen(const std::string& name) {
        const auto began = std::chrono::steady_clock::now();
        const auto targets = targetsOf(name);
        std::vector<Asking> asking;
        for (auto each : targets)
            if (tapOnce(name, each, Outage::refused)) asking.push_back(each);
        for (const Outage outage : {Outage::erring, Outage::hung, Outage::late})
            for (auto& each : asking) tapOnce(name, each, outage);
        ++screensWalked_;
        tapsAsking_ += int(asking.size());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        std::printf("tap walk: %s, %zu targets, %zu asked, %.1f s\n", name.c_str(), targets.size(),
                    asking.size(), seconds);
        std::fflush(stdout);
    }

    // The screens of this part: every `kParts`th of those the login reaches.
    void walkPart(bool loggedIn, int part) {
        loggedIn_ = loggedIn;
        if (loggedIn) logIn(kDemoUser, kDemoPassword);
        idle();
        int index = 0;
        for (const auto& name : walkedScreens()) {
            if (unopenable(idiom()).count(name) || (!loggedIn && needsLogin(name))) continue;
            if (index++ % kParts != part) continue;
            if (getenv("TAMVO_TAP_WALK_SCREEN") && name != getenv("TAMVO_TAP_WALK_SCREEN")) continue;
            SCOPED_TRACE(name);
            walkScreen(name);
        }
        EXPECT_GT(screensWalked_, 5);
        EXPECT_GT(tapsAsking_, 5) << "taps asked the server";
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
        const double cpu = double(std::clock() - cpuStarted_) / CLOCKS_PER_SEC;
        std::printf(
            "tap walk (%s, %s, part %d): %d screens, %d taps asked, %d not found again, %zu findings, "
            "%.0f s wall, %.0f s CPU\n",
            idiomName().c_str(), loggedIn ? "logged in" : "logged out", part + 1, screensWalked_, tapsAsking_,
            unfound_, findings_.size(), wall, cpu);
        for (const auto& line : findings_)
            std::printf("tap walk finding: %s | %s\n", idiomName().c_str(), line.c_str());
    }

    bool loggedIn_ = false;
    std::optional<Outage> outage_;
    int asked_ = 0;
    int screensWalked_ = 0;
    int tapsAsking_ = 0;
    int unfound_ = 0;
    std::vector<std::string> findings_;
    std::map<std::string, std::int64_t> rowsBefore_;
    // The targets of the screen walked as it first showed.
    std::set<std::string> firstKeys_;
    std::vector<Asking> firstTargets_;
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

TAMVO_BOTH_IDIOMS(TapWalkTest);

}  // namespace

}  // namespace tap_walk_test
