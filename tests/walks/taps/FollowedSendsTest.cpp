// The sends whose outcome the program cannot take from their own answer
// once it never came (an edit, a delete, a mark, a vote, a text it cannot
// look up, a top-up), on both devices, logged in, the person staying on the
// screen she tapped. The connection closes without an answer after the
// server carried the send out, or before; the server then answers again
// (in the long part only after the program's look-ups kept failing for more
// than a minute). For each:
// - within 10 s of the server answering again, what the screen shows of it
//   (the cart's quantities, the star, the vote count) is what the server
//   holds;
// - nothing of it is carried out twice unless she chose to send it again
//   (a question the first send did not ask, such as 仍要发送, taken);
// - a send that was not carried out is made by her next tap, and one that
//   the program cannot look up is never blocked for good: tapped again, it
//   goes out, or asks her first and goes out once she chooses.
// Each finding is printed as "followed send finding: <idiom> | <deed> |
// <server> | <what>" and the part fails. Sends left out are named below
// with their reasons.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "TapWalkFixture.h"
#include "checkout/CustomiPadCartButton.h"
#include "checkout/ShoppingCell.h"
#include "checkout/TamvoRechargeVC.h"
#include "checkout/TamvoShopCartViewController.h"
#include "checkout/TamvoShotCartiPadCell.h"
#include "forum/TamvoPostContentViewController.h"
#include "forum/TamvoVoteViewController.h"
#include "kit/Label.h"
#include "social/TamvoMsgCenter.h"
#include "ui/UITableViewPull.h"

namespace followed_sends_test {

namespace {

using namespace tap_walk;

class FollowedSendsTest;

// What tapping a send again means once the first was carried out unheard.
enum class Again {
    // A new deed of its own (the star tapped back, another step of a
    // quantity): not tried after a send the server carried out.
    newDeed,
    // The same again: sent only once she chose to send it again.
    byChoice,
    // The same again, and harmless: it goes out (the reason names why).
    free,
};

struct FollowedSend {
    std::string deed{};
    // The screen's name without its idiom.
    std::string screen{};
    // The action the send asks.
    std::string action{};
    // The control that sends it, on the screen brought to it; none: found
    // by what it asks.
    std::function<kit::View*(kit::ViewController&)> control{};
    // What a person does first to bring the control into sight (a line's panel opened).
    std::function<void(FollowedSendsTest&, kit::ViewController&)> reveal{};
    // The way taken where the tap offers a sheet of ways, or the button of the alert it raises.
    std::string way{};
    Again again = Again::newDeed;
    std::string whyFree{};
    // The server brought to where the send changes something, before the screen opens.
    std::function<void(FollowedSendsTest&)> prepare{};
    // What the screen shows of it (nothing: it shows nothing of it now),
    // and what the server holds, in the same words. Without them the send
    // shows nothing of itself.
    std::function<std::optional<std::string>(FollowedSendsTest&, kit::ViewController&)> shown{};
    std::function<std::string(FollowedSendsTest&, kit::ViewController&)> held{};
};

// Sends that say "请稍后查看" and are not walked here, each with its reason.
const std::vector<std::pair<std::string, std::string>>& leftOut() {
    static const std::vector<std::pair<std::string, std::string>> reasons{
        {"申请好友",
         "opens from a pop-up over a floor's avatar, and shows nothing of itself: the server keeps one "
         "request whatever is sent (asked again, it answers 已经申请或已是好友)"},
        {"获取验证码",
         "asks the server to text a new code, which replaces the last: a second tap is a new ask of "
         "her own, and nothing on the screen follows it"},
        {"注册 / 找回密码",
         "their forms need the code the server texted to her phone, which the walk's typed values "
         "cannot give"},
    };
    return reasons;
}

// How the words of what a look-up found begin.
constexpr const char* kFoundWords = "已为您核对：";

// Seconds of the clock within which the screen follows the server.
constexpr double kFollowsWithin = 10.0;
// The long part: the look-ups keep failing this long before the server answers.
constexpr double kLongOutage = 61.0;

class FollowedSendsTest : public TapWalkFixture {
  public:
    // ---- the server's record ----

    std::int64_t member() { return memberIdOf(kDemoUser); }
    std::int64_t countOf(const std::string& sql, const server::Database::Params& params) {
        const auto row = sampleServer().database().queryOne(sql, params);
        return row ? row->integer("n") : 0;
    }
    void run(const std::string& sql, const server::Database::Params& params) {
        sampleServer().database().run(sql, params);
    }
    std::int64_t voteThread() {
        const auto row =
            sampleServer().database().queryOne("SELECT MIN(thread_id) AS n FROM forum_vote_items");
        return row ? row->integer("n") : 0;
    }
    std::string cartHeld() {
        std::string quantities;
        for (const auto& row : sampleServer().database().query(
                 "SELECT quantity FROM cart_items WHERE member_id = ? ORDER BY quantity", {member()}))
            quantities += (quantities.empty() ? "" : ",") + std::to_string(row.integer("quantity"));
        return quantities;
    }

    // ---- the screen ----

    // The quantities the cart shows, one per line ("x3" beside its goods), in order.
    std::string cartShown(kit::ViewController& screen) {
        static const std::regex quantity("x([0-9]+)");
        std::set<const kit::View*> lines;
        std::vector<int> shown;
        for (auto* label : host().findAll<kit::Label>([&](kit::Label& each) {
                 return host::HeadlessHost::isVisible(each) && each.isDescendantOf(screen.view().get()) &&
                        std::regex_match(each.text(), quantity);
             }))
            if (lines.insert(label->superview()).second) shown.push_back(std::stoi(label->text().substr(1)));
        std::sort(shown.begin(), shown.end());
        std::string quantities;
        for (int each : shown) quantities += (quantities.empty() ? "" : ",") + std::to_string(each);
        return quantities;
    }
    // A button of the cart's top line.
    enum class LinePart { pencil, plus, bin };
    static kit::View* topLinePart(kit::ViewController& screen, LinePart part) {
        auto* cart = dynamic_cast<TamvoShopCartViewController*>(&screen);
        if (!cart) return nullptr;
        // The top line shown (the table lists its cells in no set order).
        auto cells = cart->shopTableView().visibleCells();
        std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
            return host::HeadlessHost::screenCenter(*a).y < host::HeadlessHost::screenCenter(*b).y;
        });
        for (const auto& cell : cells) {
            if (auto* phone = dynamic_cast<ShoppingCell*>(cell.get()))
                return part == LinePart::pencil ? &phone->modifyButton()
                       : part == LinePart::plus ? &phone->addButton()
                                                : &phone->deleteButton();
            if (auto* pad = dynamic_cast<TamvoShotCartiPadCell*>(cell.get())) {
                const auto& half = pad->shopCartOneView();
                return part == LinePart::pencil ? static_cast<kit::View*>(half.modifyButton.get())
                       : part == LinePart::plus ? half.addButton.get()
                                                : half.deleteButton.get();
            }
        }
        return nullptr;
    }
    // The top line's panel (+, − and the bin) opened as a person opens it:
    // its pencil tapped, unless the panel shows already.
    static void openTopLine(FollowedSendsTest& walk, kit::ViewController& screen) {
        auto* plus = topLinePart(screen, LinePart::plus);
        auto* pencil = topLinePart(screen, LinePart::pencil);
        if (!plus || !pencil || host::HeadlessHost::isVisible(*plus)) return;
        walk.host().tapAt(host::HeadlessHost::screenCenter(*pencil));
        walk.host().advance(0.5);
    }
    // The button titled `title` under `view` (a bar's 发送), shown or not.
    static kit::Button* titledIn(kit::View& view, const std::string& title) {
        if (auto* button = dynamic_cast<kit::Button*>(&view); button && button->currentTitle() == title)
            return button;
        for (const auto& sub : view.subviews())
            if (auto* found = titledIn(*sub, title)) return found;
        return nullptr;
    }
    // The recharge form's amount `index` chosen as a person chooses it: each
    // way tops up its own amount, so that a top-up the program holds unknown
    // for one number and amount keeps no other way's from going out.
    static std::function<void(FollowedSendsTest&, kit::ViewController&)> amount(std::size_t index) {
        return [index](FollowedSendsTest& walk, kit::ViewController& screen) {
            auto* form = dynamic_cast<TamvoRechargeVC*>(&screen);
            if (!form || form->priceIndex() == index || index >= form->priceBtns().size()) return;
            walk.host().tap(*form->priceBtns()[index]);
            walk.host().advance(0.5);
        };
    }
    static kit::View* rechargeButton(kit::ViewController& screen) {
        auto* form = dynamic_cast<TamvoRechargeVC*>(&screen);
        return form ? &form->rechargeButton() : nullptr;
    }
    static std::optional<std::string> starShown(kit::ViewController& screen) {
        auto* thread = dynamic_cast<TamvoPostContentViewController*>(&screen);
        if (!thread || !host::HeadlessHost::isVisible(thread->collectButton())) return std::nullopt;
        return thread->collectButton().tag() != 0 ? "collected" : "not collected";
    }
    std::string starHeld(kit::ViewController& screen) {
        auto* thread = dynamic_cast<TamvoPostContentViewController*>(&screen);
        const auto id = thread ? thread->postId() : 0;
        return countOf("SELECT COUNT(*) AS n FROM forum_collections WHERE member_id = ? AND thread_id = ?",
                       {member(), id}) > 0
                   ? "collected"
                   : "not collected";
    }
    void setCollected(bool collected) {
        // The thread the walk opens: the one with the most floors.
        const auto row = sampleServer().database().queryOne(
            "SELECT thread_id AS n FROM forum_floors GROUP BY thread_id ORDER BY COUNT(*) DESC LIMIT 1");
        const auto thread = row ? row->integer("n") : 0;
        run("DELETE FROM forum_collections WHERE member_id = ? AND thread_id = ?", {member(), thread});
        if (collected)
            run("INSERT INTO forum_collections (member_id, thread_id, created_at) VALUES (?, ?, "
                "'2024-01-01')",
                {member(), thread});
    }

    const std::vector<FollowedSend>& sends() {
        static const auto cartShown = [](FollowedSendsTest& walk,
                                         kit::ViewController& screen) -> std::optional<std::string> {
            return walk.cartShown(screen);
        };
        static const auto cartHeld = [](FollowedSendsTest& walk, kit::ViewController&) {
            return walk.cartHeld();
        };
        static const auto star = [](kit::ViewController& screen) -> kit::View* {
            auto* thread = dynamic_cast<TamvoPostContentViewController*>(&screen);
            return thread ? &thread->collectButton() : nullptr;
        };
        static const auto starShownOn = [](FollowedSendsTest&, kit::ViewController& screen) {
            return starShown(screen);
        };
        static const auto starHeldFor = [](FollowedSendsTest& walk, kit::ViewController& screen) {
            return walk.starHeld(screen);
        };
        static const std::vector<FollowedSend> all{
            {.deed = "修改数量",
             .screen = "TamvoShopCartViewController",
             .action = "cart_item!edit.action",
             .control = [](kit::ViewController& screen) { return topLinePart(screen, LinePart::plus); },
             .reveal = openTopLine,
             .shown = cartShown,
             .held = cartHeld},
            {.deed = "删除商品",
             .screen = "TamvoShopCartViewController",
             .action = "cart_item!delete.action",
             .control = [](kit::ViewController& screen) { return topLinePart(screen, LinePart::bin); },
             .reveal = openTopLine,
             // The line's question names its sending answer 确定 (and its cancel 取消).
             .way = "确定",
             .shown = cartShown,
             .held = cartHeld},
            {.deed = "收藏帖子",
             .screen = "TamvoPostContentViewController",
             .action = "addColl.action",
             .control = star,
             .prepare = [](FollowedSendsTest& walk) { walk.setCollected(false); },
             .shown = starShownOn,
             .held = starHeldFor},
            {.deed = "取消收藏",
             .screen = "TamvoPostContentViewController",
             .action = "delColl.action",
             .control = star,
             .prepare = [](FollowedSendsTest& walk) { walk.setCollected(true); },
             .shown = starShownOn,
             .held = starHeldFor},
            {.deed = "投票",
             .screen = "TamvoVoteViewController",
             .action = "vote.action",
             .prepare =
                 [](FollowedSendsTest& walk) {
                     walk.run("DELETE FROM forum_votes WHERE thread_id = ? AND member_id = ?",
                              {walk.voteThread(), walk.member()});
                 },
             .shown = [](FollowedSendsTest&, kit::ViewController& screen) -> std::optional<std::string> {
                 auto* vote = dynamic_cast<TamvoVoteViewController*>(&screen);
                 // A vote taken closes the sheet: then it shows nothing of it.
                 if (!vote || !vote->isViewLoaded() || !host::HeadlessHost::isVisible(vote->postNumLable()))
                     return std::nullopt;
                 return vote->postNumLable().text();
             },
             .held =
                 [](FollowedSendsTest& walk, kit::ViewController&) {
                     return "已有投票数：" + std::to_string(walk.countOf(
                                                 "SELECT COUNT(*) AS n FROM forum_votes WHERE thread_id = ?",
                                                 {walk.voteThread()}));
                 }},
            {.deed = "提交反馈",
             .screen = "TamvoFeeBackViewController",
             .action = "leave_message!save.action",
             .again = Again::byChoice},
            {.deed = "发私信",
             .screen = "TamvoSendMsg",
             .action = "sendSms.action",
             // 发送 stands in the composer's top bar.
             .control = [](kit::ViewController& screen) -> kit::View* {
                 return screen.isViewLoaded() ? titledIn(*screen.view(), "发送") : nullptr;
             },
             .again = Again::byChoice},
            {.deed = "话费充值 (手机客户端支付)",
             .screen = "TamvoRechargeVC",
             .action = "order!pay.action",
             .control = rechargeButton,
             .reveal = amount(0),
             .way = "手机客户端支付",
             .again = Again::free,
             .whyFree =
                 "nothing is paid until the payment client is handed the trade, which an unheard answer "
                 "never gave it: a new top-up may go out"},
            {.deed = "话费充值 (账户余额支付)",
             .screen = "TamvoRechargeVC",
             .action = "order!pay.action",
             .control = rechargeButton,
             .reveal = amount(1),
             .way = "账户余额支付",
             .again = Again::byChoice},
            {.deed = "标记已读",
             .screen = "TamvoMsgCenter",
             .action = "read.action",
             .control = [](kit::ViewController& screen) -> kit::View* {
                 auto* centre = dynamic_cast<TamvoMsgCenter*>(&screen);
                 if (!centre) return nullptr;
                 auto cells = centre->msgTB().visibleCells();
                 return cells.empty() ? nullptr : cells.front().get();
             },
             .prepare =
                 [](FollowedSendsTest& walk) {
                     walk.run("UPDATE forum_messages SET is_read = 0 WHERE recipient_id = ?",
                              {walk.member()});
                 }},
        };
        return all;
    }

  protected:
    void found(const FollowedSend& send, const std::string& what) {
        const auto line =
            send.deed + " | " + nameOf(partOutage_) + (longOutage_ ? ", a minute long" : "") + " | " + what;
        findings_.push_back(line);
        ADD_FAILURE() << line;
    }

    // The screen of `stem` this idiom shows.
    std::string twinOf(const std::string& stem) {
        for (const auto& name : walkedScreens())
            if (stemOf(name) == stem) return name;
        return {};
    }

    // How many times the server carried out `action` since `from`.
    int carriedOut(const std::string& action, std::size_t from) {
        const auto answered = answeredRequests();
        int times = 0;
        for (auto i = from; i < answered.size(); ++i)
            if (answered[i].record.path.ends_with("/" + action)) ++times;
        return times;
    }
    int sent(const std::string& action) {
        return int(std::count(askedPaths_.begin(), askedPaths_.end(), action));
    }

    // An alert read and closed as a person closes it, without choosing anything it offers.
    void closeAlertsRead() {
        for (int closed = 0; closed < 5; ++closed) {
            auto alert = kit::AlertView::visibleAlert();
            if (!alert) return;
            read_.push_back(alert->message().value_or(alert->title().value_or("")));
            pressAlertButton(std::max(0, alert->cancelButtonIndex()));
            host().settle();
        }
    }
    // The clock on by `seconds`, each request answered or failed as the server lets it.
    void pass(double seconds) {
        for (double t = 0; t < seconds; t += 0.25) {
            host().advance(0.25);
            host().runUntil([] { return net::HttpClient::requestsUnderWay() == 0; },
                            testing_support::kPatience);
            closeAlertsRead();
        }
    }

    // The send's control on `screen` as a target the walk taps, found by
    // the row's finder, else by what it asks (each target tapped on the
    // screen opened anew with the server refusing).
    std::optional<Asking> controlOf(const FollowedSend& send, const std::string& name) {
        auto screen = openFilled(name);
        if (!screen) return std::nullopt;
        if (send.reveal) send.reveal(*this, *screen);
        auto* control = send.control ? send.control(*screen) : nullptr;
        if (tracing())
            for (const auto& target : targetsOn(*screen))
                std::printf("   %s: %s%s\n", send.deed.c_str(), target.key.c_str(),
                            target.view == control ? " (its control)" : "");
        std::vector<Asking> candidates;
        for (const auto& target : targetsOn(*screen))
            if (!control || target.view == control) {
                Asking asking;
                asking.key = target.key;
                asking.description = target.description;
                asking.point = target.point;
                asking.steps = kMostSteps;
                asking.group = target.group;
                asking.text = target.text;
                asking.returnKey = target.returnKey;
                candidates.push_back(asking);
            }
        screen.reset();
        leaveEverything();
        if (control) {
            if (candidates.empty()) return std::nullopt;
            return candidates.front();
        }
        for (auto& each : candidates) {
            auto again = openFilled(name);
            auto target = again ? find(*again, each) : std::nullopt;
            if (!target) continue;
            const auto before = askedPaths_.size();
            fail(Outage::refused);
            tapAndFollow(each, target->point, kMostSteps, nullptr, send.way);
            const bool asks = std::find(askedPaths_.begin() + std::ptrdiff_t(before), askedPaths_.end(),
                                        send.action) != askedPaths_.end();
            answerAgain();
            again.reset();
            leaveEverything();
            if (asks) return each;
        }
        return std::nullopt;
    }

    // The send's target on `screen` as it stands (what hides it revealed again).
    std::optional<Target> targetOn(const FollowedSend& send, kit::ViewController& screen,
                                   const Asking& asking) {
        if (send.reveal) send.reveal(*this, screen);
        return find(screen, asking);
    }

    // One send under `outage`, the look-ups failing `outageSeconds` of the
    // clock before the server answers again.
    void walkSend(const FollowedSend& send, Outage outage, double outageSeconds) {
        SCOPED_TRACE(send.deed);
        const auto name = twinOf(send.screen);
        if (name.empty()) return found(send, "no screen " + send.screen + " on this device");
        if (send.prepare) send.prepare(*this);
        const auto asking = controlOf(send, name);
        if (!asking) return found(send, "no control on " + name + " asks " + send.action);
        if (send.prepare) send.prepare(*this);
        auto screen = openFilled(name);
        auto target = screen ? targetOn(send, *screen, *asking) : std::nullopt;
        if (!target) return found(send, name + " shows no " + asking->key + " now");
        const auto from = answeredRequests().size();
        const auto readFrom = read_.size();
        const int sentBefore = sent(send.action);
        fail(outage);
        int questions = 0;
        tapAndFollow(*asking, target->point, kMostSteps, nullptr, send.way, &questions);
        host().runUntil([] { return net::HttpClient::requestsUnderWay() == 0; }, testing_support::kPatience);
        if (sent(send.action) == sentBefore) {
            answerAgain();
            return found(send, "the tap sent nothing");
        }
        const auto word = watchForWords(Place::anywhere(), 1.0);
        closeAlertsRead();
        // She stays; the program's look-ups fail as the send did.
        pass(outageSeconds);
        answerAgain();
        std::optional<std::string> shown;
        std::string held;
        double followedAt = -1;
        for (double t = 0; t <= kFollowsWithin && send.shown; t += 0.25) {
            shown = send.shown(*this, *screen);
            held = send.held(*this, *screen);
            if (!shown || *shown == held) {
                followedAt = t;
                break;
            }
            pass(0.25);
        }
        if (send.shown && followedAt < 0)
            found(send, "10 s after the server answered again the screen shows \"" + shown.value_or("") +
                            "\", the server holds \"" + held + "\" (told \"" + word.text + "\")");
        const int carried = carriedOut(send.action, from);
        const int once = outage == Outage::closedAfter ? 1 : 0;
        if (carried > once)
            found(send, "carried out " + std::to_string(carried) + " times, sent again unasked");
        if (tracing())
            std::printf("   %s: told '%s', followed at %.2f s, carried out %d\n", send.deed.c_str(),
                        word.text.c_str(), followedAt, carried);
        if (outage == Outage::closedAfter && send.again == Again::newDeed) return leaveEverything();
        tryAgain(send, *screen, *asking, from, readFrom, questions, outage);
        leaveEverything();
    }

    // She taps the send again now that the server answers: not carried out,
    // it goes out; carried out, it goes again only as `send.again` allows.
    void tryAgain(const FollowedSend& send, kit::ViewController& screen, const Asking& asking,
                  std::size_t from, std::size_t readFrom, int firstQuestions, Outage outage) {
        auto target = screen.isViewLoaded() && host::HeadlessHost::isVisible(*screen.view())
                          ? targetOn(send, screen, asking)
                          : std::nullopt;
        // Found sent and done with, the screen took the send away.
        if (!target) {
            if (outage == Outage::closedBefore)
                found(send, "not carried out, and the screen offers no way to send it again");
            return;
        }
        // Told that the first was done, she taps for another of her own.
        const bool toldDone =
            std::any_of(read_.begin() + std::ptrdiff_t(readFrom), read_.end(), [](const std::string& words) {
                return words.starts_with(kFoundWords) && words.find("已成功") != std::string::npos;
            });
        int questions = 0;
        tapAndFollow(asking, target->point, kMostSteps, nullptr, send.way, &questions);
        host().runUntil([] { return net::HttpClient::requestsUnderWay() == 0; }, testing_support::kPatience);
        // A retry of a send still unsettled waits for its look-up: it goes,
        // or the question the look-up raises shows, within the time the
        // truth takes. A question is hers to answer as she tapped; words
        // are read and closed.
        const int carriedAtTap = carriedOut(send.action, from);
        std::string lastWords;
        for (double t = 0; t < kFollowsWithin && carriedOut(send.action, from) == carriedAtTap; t += 0.25) {
            if (auto alert = kit::AlertView::visibleAlert()) {
                lastWords = alert->message().value_or(alert->title().value_or(""));
                if (alert->numberOfButtons() > 1) {
                    read_.push_back(lastWords);
                    questions += answerTheQuestion(send.way) ? 1 : 0;
                } else {
                    closeAlertsRead();
                }
            }
            host().advance(0.25);
            host().runUntil([] { return net::HttpClient::requestsUnderWay() == 0; },
                            testing_support::kPatience);
        }
        auto word = watchForWords(Place::anywhere(), 1.0);
        if (word.text.empty()) word.text = lastWords;
        closeAlertsRead();
        idle();
        const bool chose = questions > firstQuestions;
        const int carried = carriedOut(send.action, from);
        if (outage == Outage::closedBefore) {
            if (carried < 1)
                found(send, "not carried out, and tapped again it was not sent: \"" + word.text + "\"");
            return;
        }
        const int allowed = 1 + (chose || toldDone || send.again == Again::free ? 1 : 0);
        if (carried > allowed) found(send, "carried out, and tapped again it went again without her choice");
        if (carried == 1)
            found(send, std::string("tapped again it was not sent") + (chose ? " though she chose to" : "") +
                            (toldDone ? " though she was told the first was done" : "") +
                            ", and no choice was offered: \"" + word.text + "\"");
    }

    void walkAll(Outage outage, double outageSeconds, bool showingOnly = false) {
        partOutage_ = outage;
        longOutage_ = outageSeconds > 1;
        loggedIn_ = true;
        logIn(kDemoUser, kDemoPassword);
        idle();
        for (const auto& [deed, reason] : leftOut())
            std::printf("followed sends: not walked: %s: %s\n", deed.c_str(), reason.c_str());
        int walked = 0;
        for (const auto& send : sends()) {
            if (showingOnly && !send.shown) continue;
            if (const char* only = std::getenv("TAMVO_FOLLOWED_SEND"); only && send.deed != only) continue;
            walkSend(send, outage, outageSeconds);
            ++walked;
            keepTheLogin();
        }
        EXPECT_GT(walked, 0);
        for (const auto& line : findings_)
            std::printf("followed send finding: %s | %s\n", idiomName().c_str(), line.c_str());
    }

    // The part's outage, which its findings name (its discovery fails the server otherwise).
    Outage partOutage_ = Outage::closedAfter;
    bool longOutage_ = false;
    // The words of every alert the walk read and closed.
    std::vector<std::string> read_;
    std::vector<std::string> findings_;
};

TEST_P(FollowedSendsTest, FollowedAfterWork) {
    walkAll(Outage::closedAfter, 1.0);
}

TEST_P(FollowedSendsTest, FollowedBeforeWork) {
    walkAll(Outage::closedBefore, 1.0);
}

// The look-ups fail for more than a minute: the truth still within 10 s of
// the answer. The sends whose screen shows something of them.
TEST_P(FollowedSendsTest, FollowedLongOutage) {
    walkAll(Outage::closedAfter, kLongOutage, true);
}

TAMVO_BOTH_IDIOMS(FollowedSendsTest);

}  // namespace

}  // namespace followed_sends_test
