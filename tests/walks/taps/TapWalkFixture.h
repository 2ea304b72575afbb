#pragma once
// The walk that taps, as a person goes about it: the server failed in one of
// four ways, a screen opened where it shows with its form filled, a target
// tapped and what it raised answered the way that sends, the requests it
// made counted, what is read afterwards and where, the way back during a
// wait, and what the server stored. The rules the walk holds each tap to are
// TapWalkTest's.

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

#include "FormSteps.h"
#include "FormValues.h"
#include "TapTargets.h"
#include "catalogue/TamvoCategoryVC_iPad.h"
#include "catalogue/TamvoProductVC_iPad.h"
#include "gfx/Image.h"
#include "host/HeadlessHost.h"
#include "kit/ActionSheet.h"
#include "kit/AlertView.h"
#include "kit/Button.h"
#include "kit/PickerView.h"
#include "kit/ScrollView.h"
#include "kit/SearchBar.h"
#include "kit/TabBar.h"
#include "kit/TableView.h"
#include "kit/ViewController.h"
#include "kit/Window.h"
#include "net/HttpClient.h"
#include "server/core/Database.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoShopCartItem.h"
#include "services/TamvoUnsettledSends.h"
#include "social/TamvoForumUserCentre_Twins.h"
#include "support/ScreenWalkTest.h"
#include "support/TapOutcome.h"
#include "sys/LocationSource.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoActionMaskWindow.h"
#include "ui/TamvoNoNetworkView.h"
#include "ui/TamvoPickerController.h"
#include "ui/TamvoTourStops.h"

namespace tap_walk {

using tap_targets::Target;

enum class Outage {
    refused,
    erring,
    hung,
    late,
    stopped,
    // The connection closed without a byte of answer before the server
    // carried the request out, or after (it did the work, the program hears
    // nothing); a gateway's 504 page after the server carried it out.
    closedBefore,
    closedAfter,
    gateway,
    // Held as a stopped server holds it, then carried out and its
    // connection closed without an answer (a hung request whose connection
    // the server or a gateway then closes): a person can leave, or the
    // member change, while it waits.
    heldThenCut,
};

inline const char* nameOf(Outage outage) {
    switch (outage) {
        case Outage::refused:
            return "refused";
        case Outage::erring:
            return "error pages";
        case Outage::hung:
            return "hung";
        case Outage::late:
            return "late";
        case Outage::stopped:
            return "stopped";
        case Outage::closedBefore:
            return "closed unanswered before carrying it out";
        case Outage::closedAfter:
            return "cut: closed unanswered after carrying it out";
        case Outage::gateway:
            return "a gateway's 504 after carrying it out";
        case Outage::heldThenCut:
            return "held, then cut";
    }
    return "";
}

// A screen's name without its idiom, so one reason covers both twins.
inline std::string stemOf(const std::string& name) {
    for (const std::string suffix : {"_iPhone", "_iPad", "_iphone", "_ipad"})
        if (name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            return name.substr(0, name.size() - suffix.size());
    return name;
}

// What the program says for a refusal it could not read: the server's
// own words belong there.
constexpr const char* kUnknownError = "未知错误";

// Kept by the products tab's category pane while another row shows.
constexpr const char* kTabletRecharge = "TamvoRechargeVC_iPad";

// Requests of the two APIs, not pictures.
inline bool asksTheApi(const std::string& url) {
    return url.find("/qelmart/api/") != std::string::npos || url.find("/BBS/api/") != std::string::npos;
}

// TAMVO_TAP_WALK_TRACE set: each target, each word watched and each late
// outcome is printed, for the one who reads a finding.
inline bool tracing() {
    return std::getenv("TAMVO_TAP_WALK_TRACE") != nullptr;
}

// How far the walk follows a tap for its ask: the tap, the question it
// raised answered, then a second and a half of the clock.
constexpr int kMostSteps = 7;

// What a person reads, and whether it stands where the person is.
struct Word {
    std::string text;
    bool where = false;
    explicit operator bool() const { return !text.empty(); }
};

// Where the person is after a tap: the tapped screen's place, and the place
// of each screen the tap brought into sight (pushed over it, presented) or
// that stands beside it in its tab.
struct Place {
    gfx::Rect tapped;
    std::vector<gfx::Rect> opened;
    bool holds(gfx::Point point) const {
        return tapped.contains(point) ||
               std::any_of(opened.begin(), opened.end(),
                           [&](const gfx::Rect& each) { return each.contains(point); });
    }
    static Place anywhere() { return {{-1e9, -1e9, 2e9, 2e9}, {}}; }
};

// A target of a screen, found again on the screen opened anew by its key;
// once it asked the server, `steps` is how far after the tap it asked: 0 at
// once, 1 once the question it raised was answered, more for the clock's
// steps after that.
struct Asking {
    std::string key;
    std::string description;
    gfx::Point point;
    int steps = 0;
    std::string group;
    // The actions it asked (found with the server refusing).
    std::vector<std::string> asks;
    // The text it shows.
    std::string text;
    // It shows once the screen's form is scrolled to its end.
    bool belowTheFold = false;
    // A field's return key (see tap_targets::Target).
    bool returnKey = false;
    // With the server stopped: what the program asked for it from its
    // time-out on (its look-ups, a retry, what shows it reloading), and
    // whether it changed something on the server (a send).
    std::vector<std::string> afterwards;
    bool sends = false;
    // Carried out, its own request added a record (not an edit, a mark or a
    // delete, whose outcome holds once carried out whoever asks it again).
    bool adds = false;
};

class TapWalkFixture : public testing_support::ScreenWalkTest {
  protected:
    void SetUp() override {
        ScreenWalkTest::SetUp();
        watchSends([this](const net::Request& request) {
            if (!asksTheApi(request.url)) return;
            ++asked_;
            auto path = request.url.substr(0, request.url.find('?'));
            askedPaths_.push_back(path.substr(path.rfind('/') + 1));
        });
    }
    void TearDown() override {
        watchSends({});
        sys::LocationSource::shared().reset();
        ScreenWalkTest::TearDown();
    }

    // ---- the server ----

    void fail(Outage outage) {
        outage_ = outage;
        lastOutage_ = outage;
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
            case Outage::stopped:
            case Outage::heldThenCut:
                suspendServer();
                break;
            case Outage::closedBefore:
            case Outage::closedAfter:
                closeUnanswered(outage == Outage::closedAfter);
                break;
            case Outage::gateway:
                answerWithGatewayPages();
                break;
        }
    }
    // The server answers again; what a late or stopped server held is carried out.
    void answerAgain() {
        const bool restarts = outage_ && (*outage_ == Outage::refused || *outage_ == Outage::erring ||
                                          *outage_ == Outage::hung);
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

    // `name` opened where it shows, logged in as the walk is, the cart
    // holding goods, its form filled and its picks made.
    std::shared_ptr<kit::ViewController> openFilled(const std::string& name) {
        keepTheLogin();
        if (name.find("ShopCart") != std::string::npos) fillTheCart();
        auto screen = isTheRoot(name) ? theRoot() : openWhereShown(name);
        // The tablet's recharge shows as its tour stop shows it, on the
        // products tab: its 话费充值 row lays the form over the goods list.
        if (screen && name == kTabletRecharge) screen = categoryRowTapped(TamvoCategoryVC_iPad::kRechargeRow);
        if (!screen || !screen->isViewLoaded()) return nullptr;
        sys::LocationSource::shared().setPosition({39.93, 116.42});
        host().advance(0.5);
        idle();
        if (!form_steps::fillsEverything(stemOf(name)))
            form_values::fill(host(), *screen, [this] { chooseWhatShows(); });
        screen->view()->endEditing(true);
        host().advance(0.5);
        if (auto step = form_steps::steps().find(stemOf(name)); step != form_steps::steps().end())
            step->second(host(), *screen);
        screen->view()->endEditing(true);
        idle();
        return screen;
    }
    // The root itself: what it shows around every tab's screen (the tab bar,
    // the tablet's goods search above every tab) is tapped like a screen's.
    bool isTheRoot(const std::string& name) const { return unopenable(idiom()).count(name) > 0; }
    std::shared_ptr<kit::ViewController> theRoot() {
        backToTheTabs();
        return root();
    }
    // What a person taps on `screen`; on the root, only what lies outside
    // its tabs' screens (those are walked as screens of their own).
    std::vector<Target> targetsOn(kit::ViewController& screen) {
        if (!screen.isViewLoaded()) return {};
        auto targets = tap_targets::targetsIn(*screen.view());
        if (&screen == root().get())
            std::erase_if(targets, [&](const Target& target) {
                return std::any_of(screen.childViewControllers().begin(), screen.childViewControllers().end(),
                                   [&](const auto& tab) {
                                       return tab->isViewLoaded() &&
                                              target.view->isDescendantOf(tab->view().get());
                                   });
            });
        return targets;
    }

    // The row of the tablet's category list tapped; what the products tab
    // then shows over its goods (the recharge form), or its goods list.
    std::shared_ptr<kit::ViewController> categoryRowTapped(int row) {
        auto products = testing_support::findController<TamvoProductVC_iPad>(root());
        auto categories = products ? products->leftViewController() : nullptr;
        auto cell =
            categories ? categories->productTableView()->cellForRowAtIndexPath(kit::IndexPath::forRow(row, 0))
                       : nullptr;
        if (!cell || !host::HeadlessHost::isVisible(*cell) || !host().tap(*cell)) return nullptr;
        idle();
        return row == TamvoCategoryVC_iPad::kRechargeRow ? categories->chargeVC() : products;
    }

    // Two goods in the cart (the member's, or the device's logged out), as
    // the goods detail puts them there.
    void fillTheCart() {
        if (!cartList().lines.empty()) return;
        for (const auto& line : pickCartGoods(2)) addToCart(line);
        idle();
    }
    // A choice a field offered: a sheet's first way, or the wheel's rows as
    // they stand; then what offered it is put away.
    void chooseWhatShows() {
        host().settle();
        auto sheets = kit::ActionSheet::visibleSheets();
        if (!sheets.empty()) {
            auto buttons = sheets.back()->buttons();
            for (int i = 0; i < int(buttons.size()); ++i)
                if (i != sheets.back()->cancelButtonIndex() && buttons[size_t(i)] &&
                    host().tap(*buttons[size_t(i)]))
                    break;
            host().advance(0.5);
        } else if (auto* wheel = host().find<kit::PickerView>(
                       [](kit::PickerView& each) { return host::HeadlessHost::isVisible(each); })) {
            form_steps::leaveTheWheel(*wheel);
            host().advance(0.5);
        }
        closePickers();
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
        // A search begun, or a picker presented, put away as a person puts it away.
        for (int tries = 0; tries < 3; ++tries) {
            // A search's 取消, or a picker's (the contacts, the photos) presented full screen.
            auto* cancel = host().find<kit::Button>([](kit::Button& button) {
                if (button.currentTitle() != "取消" || !host::HeadlessHost::isVisible(button)) return false;
                for (auto* above = button.superview(); above; above = above->superview())
                    if (dynamic_cast<kit::SearchBar*>(above)) return true;
                for (const auto& screen : kit::ViewController::liveScreens())
                    if (dynamic_cast<TamvoPickerController*>(screen.get()) && screen->isViewLoaded() &&
                        button.isDescendantOf(screen->view().get()))
                        return true;
                return false;
            });
            if (!cancel) break;
            host().tap(*cancel);
            host().advance(0.5);
        }
        // The last words go as a person lets them go (a message that dims the
        // window takes no taps while it shows).
        for (int step = 0;
             step < 20 && ProgressHUD::sharedView()->display().kind != ProgressHUD::Kind::hidden; ++step) {
            if (kit::AlertView::visibleAlert()) pressAlertButton(0);
            host().advance(0.5);
        }
        // A picture laid over the window (a thread's picture enlarged), or a
        // window of its own over the program's (the sign-in's card), closes at
        // a tap on it.
        for (int tries = 0; tries < 3; ++tries) {
            auto* cover = coverOverTheProgram();
            if (!cover) break;
            host().tapAt(host::HeadlessHost::screenCenter(*cover));
            host().advance(1.0);
        }
        backToTheTabs();
    }

    // What lies over the program's window at its own level: the last view laid
    // over the root's, or the content of a window of its own in front.
    kit::View* coverOverTheProgram() {
        auto program = root() && root()->isViewLoaded() ? root()->view()->window() : nullptr;
        if (!program) return nullptr;
        for (const auto& window : kit::Window::visibleWindowsFrontToBack()) {
            if (window->windowLevel() != program->windowLevel() || window->subviews().empty()) continue;
            auto top = window->subviews().back();
            if (window.get() == program) {
                if (top == root()->view() || !host::HeadlessHost::isVisible(*top)) return nullptr;
                return top.get();
            }
            if (host::HeadlessHost::isVisible(*top)) return top.get();
        }
        return nullptr;
    }

    // The target of `key` on the screen opened anew. A tab's screen keeps
    // what a tap changed in it (a board chosen, a pane shown): then the
    // nearest target with the same class and text, else of the same class
    // at the same place, stands for it.
    std::optional<Target> find(kit::ViewController& screen, const std::string& key,
                               const std::string& description, gfx::Point point) {
        if (!screen.isViewLoaded()) return std::nullopt;
        const auto targets = targetsOn(screen);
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
                for (const auto& target : targetsOn(*screen)) now.insert(target.key);
            screen.reset();
            leaveEverything();
            return std::any_of(firstKeys_.begin(), firstKeys_.end(),
                               [&](const auto& key) { return !now.count(key); });
        };
        if (!differs()) return true;
        // The first of its group as the screen first showed (the top row of
        // its list, the leftmost button of its bar): the choice it opened with.
        const Asking* first = nullptr;
        for (const auto& each : firstTargets_)
            if (each.group == tapped.group &&
                (!first || std::pair(each.point.y, each.point.x) < std::pair(first->point.y, first->point.x)))
                first = &each;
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
            } else if (auto again =
                           way == 1 || first ? find(*screen, way == 1 ? tapped : *first) : std::nullopt) {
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

    // The screens whose views show now.
    static std::set<const kit::ViewController*> shownScreens() {
        std::set<const kit::ViewController*> shown;
        for (const auto& screen : kit::ViewController::liveScreens())
            if (screen->isViewLoaded() && host::HeadlessHost::isVisible(*screen->view()))
                shown.insert(screen.get());
        return shown;
    }
    // Where the person is after a tap on `screen` (at `tapped`), given the
    // screens that showed before it: its place, each screen the tap brought
    // into sight, and the panes beside it in its tab (a list chosen on the
    // left fills the pane on the right).
    Place placeAfter(const kit::ViewController& screen, const gfx::Rect& tapped,
                     const std::set<const kit::ViewController*>& before) {
        Place place{tapped, {}};
        std::set<const kit::ViewController*> above;
        const kit::ViewController* tab = &screen;
        for (const auto* at = &screen; at; at = at->parentViewController()) {
            above.insert(at);
            if (at->parentViewController() && at->parentViewController() != root().get())
                tab = at->parentViewController();
        }
        std::function<void(const kit::ViewController&)> besides = [&](const kit::ViewController& at) {
            for (const auto& child : at.childViewControllers()) {
                if (!above.count(child.get()) && child->isViewLoaded() &&
                    host::HeadlessHost::isVisible(*child->view()))
                    place.opened.push_back(tap_targets::onScreen(*child->view()));
                besides(*child);
            }
        };
        if (tab != &screen) besides(*tab);
        for (const auto& shown : kit::ViewController::liveScreens())
            if (!before.count(shown.get()) && shown->isViewLoaded() &&
                host::HeadlessHost::isVisible(*shown->view()))
                place.opened.push_back(tap_targets::onScreen(*shown->view()));
        return place;
    }

    // A question the tap raised, answered the way that sends: the sheet's
    // way or alert's button titled `way` (else a sheet's first way, an
    // alert's button other than its cancel). False when none was raised.
    bool answerTheQuestion(const std::string& way = {}) {
        host().settle();
        auto sheets = kit::ActionSheet::visibleSheets();
        if (!sheets.empty()) {
            auto& sheet = *sheets.back();
            const auto titled = sheet.buttons();
            for (std::size_t i = 0; !way.empty() && i < titled.size(); ++i)
                if (titled[i] && titled[i]->currentTitle() == way && host().tap(*titled[i])) {
                    host().settle();
                    return true;
                }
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
            for (int i = 0; !way.empty() && i < alert->numberOfButtons(); ++i)
                if (alert->buttonTitleAtIndex(i) == way) {
                    host().tapAlertButton(way);
                    host().settle();
                    return true;
                }
            for (int i = 0; i < alert->numberOfButtons(); ++i) {
                if (i == alert->cancelButtonIndex()) continue;
                host().tapAlertButton(alert->buttonTitleAtIndex(i));
                host().settle();
                return true;
            }
        }
        return false;
    }

    // Taps `target` as a person does (a field: typed into if empty, then its
    // return key) and follows what the tap raised for up to `steps` steps
    // (see Asking), until it asked; the requests of the APIs it made, and in
    // `step` after which step it asked; in `questions` how many questions
    // it answered (a sheet's way titled `way` taken where it offers one).
    int tapAndFollow(const Asking& target, gfx::Point point, int steps, int* step = nullptr,
                     const std::string& way = {}, int* questions = nullptr) {
        const int before = asked_;
        if (!target.returnKey) {
            host().tapAt(point);
        } else if (!sendByReturnKey(point)) {
            if (step) *step = 0;
            return 0;
        }
        host().settle();
        int taken = 0, answered = 0;
        if (steps >= 1 && asked_ == before) {
            answered += answerTheQuestion(way);
            taken = 1;
        }
        for (int next = 2; next <= steps && asked_ == before; ++next) {
            host().advance(0.25);
            answered += answerTheQuestion(way);
            taken = next;
        }
        if (step) *step = taken;
        if (questions) *questions = answered;
        return asked_ - before;
    }
    // The field at `point` focused (a tap, unless it is typed into already),
    // given a value when empty, and its return key pressed.
    bool sendByReturnKey(gfx::Point point) {
        auto* field = dynamic_cast<kit::TextField*>(kit::EventDispatcher::hitTest(point));
        if (!field) return false;
        if (!field->isFirstResponder()) {
            host().tapAt(point);
            host().advance(0.3);
        }
        if (!field->isFirstResponder()) {
            closePickers();
            return false;
        }
        if (field->text().empty()) host().typeText(form_values::valueFor(*field));
        return host().pressReturn();
    }

    // The words a person reads now: an alert's, the HUD's message, or the
    // no-network view's 重新加载; `where` when it stands inside `place`.
    Word wordNow(const Place& place) {
        host().settle();
        if (auto alert = kit::AlertView::visibleAlert())
            return {alert->message().value_or(alert->title().value_or("(an alert)")), true};
        const auto hud = ProgressHUD::sharedView()->display();
        if (hud.kind != ProgressHUD::Kind::spinner && hud.kind != ProgressHUD::Kind::hidden) {
            auto* box = ProgressHUD::sharedView()->hudView();
            return {hud.text.empty() ? "(a HUD message)" : hud.text,
                    box && place.holds(host::HeadlessHost::screenCenter(*box))};
        }
        auto* reload = host().find<kit::Button>([&](kit::Button& button) {
            return button.currentTitle() == TamvoNoNetworkView::kReloadTitle &&
                   host::HeadlessHost::isVisible(button) &&
                   place.holds(host::HeadlessHost::screenCenter(button));
        });
        if (reload) return {TamvoNoNetworkView::kReloadTitle, true};
        return {};
    }
    // Watches the clock turn for `seconds` for the words of a tap's end:
    // the first that stand where the person is, else the first elsewhere.
    Word watchForWords(const Place& place, double seconds = 3.0) {
        Word elsewhere;
        for (double t = 0; t <= seconds; t += 0.1) {
            // What the failure set going ends as the server lets it: a hung or
            // late server's time-outs lapse at once, as the first did.
            if (outage_ == Outage::hung || outage_ == Outage::late)
                timeOutEverything();
            else
                host().runUntil([] { return net::HttpClient::requestsUnderWay() == 0; }, 0.05);
            auto word = wordNow(place);
            if (tracing())
                std::printf("   t=%.1f hud %d '%s' alert %d word '%s' under way %zu\n", t,
                            int(ProgressHUD::sharedView()->display().kind),
                            ProgressHUD::sharedView()->display().text.c_str(),
                            bool(kit::AlertView::visibleAlert()), word.text.c_str(),
                            net::HttpClient::requestsUnderWay());
            if (word.text.find(kUnknownError) != std::string::npos) saidUnknownError_ = true;
            if (word && word.where) return word;
            if (word && !elsewhere) elsewhere = word;
            host().advance(0.1);
        }
        return elsewhere;
    }

    // The keys of the targets `name` shows, opened as the walk opens it.
    std::vector<Asking> targetsOf(const std::string& name) {
        std::vector<Asking> keys;
        firstKeys_.clear();
        firstTargets_.clear();
        auto screen = openFilled(name);
        const auto note = [&](bool scrolled) {
            for (const auto& target : targetsOn(*screen)) {
                if (scrolled &&
                    std::any_of(firstTargets_.begin(), firstTargets_.end(),
                                [&](const Asking& each) { return each.description == target.description; }))
                    continue;
                keys.push_back({target.key,
                                target.description,
                                target.point,
                                kMostSteps,
                                target.group,
                                {},
                                target.text,
                                scrolled,
                                target.returnKey});
                if (!scrolled) {
                    firstKeys_.insert(target.key);
                    firstTargets_.push_back(keys.back());
                }
                if (tracing()) std::printf("   first %s\n", target.key.c_str());
            }
        };
        if (screen) {
            note(false);
            // A form longer than its pane: what a person scrolls down to.
            if (scrollFormDown(*screen)) note(true);
        }
        screen.reset();
        backToTheTabs();
        return keys;
    }

    // The screen's form (a scroll view that is no list) scrolled to its end,
    // as a person drags it; false when it has no more to show.
    bool scrollFormDown(kit::ViewController& screen) {
        auto* form = host().find<kit::ScrollView>([&](kit::ScrollView& each) {
            return !dynamic_cast<kit::TableView*>(&each) && each.isScrollEnabled() &&
                   host::HeadlessHost::isVisible(each) && each.isDescendantOf(screen.view().get()) &&
                   each.contentSize().height > each.bounds().size.height + 1;
        });
        if (!form) return false;
        form->setContentOffset(
            {form->contentOffset().x, form->contentSize().height - form->bounds().size.height});
        host().advance(0.5);
        return true;
    }

    enum class Left { no, taken, held };

    // The bar's way back where the person is that a tap reaches, else another tab.
    Left leave(const Place& place) {
        // What the tap opened has come in (a screen pushed, a sheet risen).
        host().advance(0.5);
        // The community's user centre covers the whole window, tab bar
        // included: its way back is the arrow picture at its foot.
        const auto backArrow = gfx::Image::named(TamvoRightViewController_iPhone::kBackPicture);
        auto* back = host().find<kit::Button>([&](kit::Button& button) {
            const auto title = button.currentTitle();
            const bool wayBack =
                title == "返回" || title == "取消" || title == "关闭" || button.currentImage() == backArrow;
            if (!wayBack || !button.isEnabled() || !host::HeadlessHost::isVisible(button)) return false;
            const auto centre = host::HeadlessHost::screenCenter(button);
            return place.holds(centre) &&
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

    // The same, of the actions `asking` asked itself (not the loads its
    // answer set going, a thread's view counted).
    std::vector<std::string> storedBy(const Asking& asking, std::size_t from) {
        auto stored = storedSince(from);
        std::erase_if(stored, [&](const std::string& each) {
            return std::find(asking.asks.begin(), asking.asks.end(), each.substr(each.rfind('/') + 1)) ==
                   asking.asks.end();
        });
        return stored;
    }
    // Whether a request of `asking`'s own since `from` added rows to a table it changed.
    bool addedBy(const Asking& asking, std::size_t from, const std::map<std::string, std::int64_t>& before) {
        const auto answered = answeredRequests();
        const auto now = rowsByTable();
        for (std::size_t i = from; i < answered.size(); ++i) {
            const auto& path = answered[i].record.path;
            if (std::find(asking.asks.begin(), asking.asks.end(), path.substr(path.rfind('/') + 1)) ==
                asking.asks.end())
                continue;
            for (const auto& table : answered[i].changed) {
                const auto a = before.find(table), b = now.find(table);
                if (a != before.end() && b != now.end() && b->second > a->second) return true;
            }
        }
        return false;
    }

    // A send the server carried out twice since `from` (the same action and
    // body, each changing the server) whose record was added twice: a table
    // both changed that holds two rows more than `before`. An edit, a
    // delete or a mark carried out twice adds nothing.
    std::string storedTwiceSince(std::size_t from, const std::map<std::string, std::int64_t>& before) {
        std::map<std::string, int> times;
        const auto answered = answeredRequests();
        const auto now = rowsByTable();
        const auto grewByTwo = [&](const std::string& table) {
            const auto a = before.find(table), b = now.find(table);
            return a != before.end() && b != now.end() && b->second >= a->second + 2;
        };
        for (std::size_t i = from; i < answered.size(); ++i) {
            const auto& request = answered[i];
            if (request.changed.empty()) continue;
            const auto what = request.record.method + " " + request.record.path;
            if (++times[what + "\n" + request.record.query + "\n" + request.record.body] < 2) continue;
            for (const auto& table : request.changed)
                if (grewByTwo(table)) return what + " (" + table + ")";
        }
        return {};
    }

    bool loggedIn_ = false;
    std::optional<Outage> outage_;
    Outage lastOutage_ = Outage::refused;
    // The last tap's words held the catch-all instead of the server's.
    bool saidUnknownError_ = false;
    int asked_ = 0;
    // The actions asked, in order.
    std::vector<std::string> askedPaths_;
    // The targets of the screen walked as it first showed.
    std::set<std::string> firstKeys_;
    std::vector<Asking> firstTargets_;
};

}  // namespace tap_walk
