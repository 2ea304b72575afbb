#pragma once
// Fixture of the walks over every registered screen: the program launched as
// for the screen roads (ScreenRoadTest), a way to open any screen of the idiom
// where a person sees it (in its tab on the phone, in its pane under the
// root's bars on the tablet), handed a sample item of the sample server where
// it shows one, a way back to the bare tabs, and every request the server
// answered.
//
//   class XxxWalk : public testing_support::ScreenWalkTest {};
//   TEST_P(XxxWalk, ...) {
//       logIn(kDemoUser, kDemoPassword);
//       for (const auto& name : walkedScreens()) {
//           if (unopenable(idiom()).count(name)) continue;
//           auto screen = openWhereShown(name); ... backToTheTabs();
//       }
//   }
//   TAMVO_BOTH_IDIOMS(XxxWalk);

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kit/Screen.h"
#include "server/SampleServer.h"
#include "support/ScreenRoadTest.h"

namespace kit {
class NavigationController;
class ViewController;
}  // namespace kit

class TamvoOrderListViewController;
class VoteDelegate;

namespace testing_support {

class ScreenWalkTest : public ScreenRoadTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Every name kit::ClassRegistry::shared().names() listed once the program
    // launched that this idiom shows, sorted; the other idiom's twins left out.
    std::vector<std::string> walkedScreens() const;
    // Names of walkedScreens() the walk cannot open on its own, each with its
    // reason (the roots, a piece that lives only inside another screen, ...).
    static const std::map<std::string, std::string>& unopenable(kit::Idiom idiom);
    // Whether `className` is shown by `idiom` (not the other idiom's twin).
    static bool shownBy(const std::string& className, kit::Idiom idiom);

    // Whether a person reaches `className` only logged in (its opener asks
    // for a login first); the tabs and the shop and forum a guest browses do not.
    bool needsLogin(const std::string& className);

    // Opens `className` where a person sees it: in its tab on the phone, in
    // its pane under the root's bars on the tablet (as its tour stop or the
    // program's own opener shows it), handed a sample item of the sample
    // server where the screen shows one (a goods, a thread, an order, ...),
    // then idle(). Works logged in and, for screens a logged-out person can
    // reach, logged out. nullptr (and a failure saying why) when it could not.
    std::shared_ptr<kit::ViewController> openWhereShown(const std::string& className);
    // backToTheTabs(), tapTab() and tabScreen() come from ScreenRoadTest;
    // stopServer() and startServer() from SampleServerTest.

    // When set, openWhereShown() waits for the replies of the screen's
    // openers but not for the screen's own: it returns once the screen
    // shows, its asks still under way (a hung server's time-out not yet
    // lapsed), with only what was queued run.
    bool openWithoutWaiting_ = false;

    // Runs as the walk is about to make or open the screen itself, once the
    // tab, pane or screen it shows from stands: what was asked before was
    // asked by those.
    virtual void screenAboutToOpen() {}

    // Every request the sample server answered since the test began.
    std::vector<server::RequestRecord> serverRequests() const;
    // The same, each with the tables its handler changed (none for a read):
    // what the server stored for it.
    struct AnsweredRequest {
        server::RequestRecord record;
        std::vector<std::string> changed;
    };
    std::vector<AnsweredRequest> answeredRequests() const;
    // How many requests the server answered since the test began.
    std::size_t answeredCount() const;
    // Tells the requests' changes from now on: once the test began and again
    // each time the server started anew (a restart opens its database again).
    void watchServerWrites();

  private:
    struct Opening;
    // How `className` is opened, showing `item` when given (else its own
    // sample); false (with the reason) when the walk knows no way.
    bool openingOf(const std::string& className, const std::string& item, Opening& opening, std::string& why);
    // The screens that show a sample item or show only from another screen.
    void describeOpening(const std::string& className, const std::string& item, Opening& opening);
    // `outermost`: the screen asked for, not one of its openers.
    std::shared_ptr<kit::ViewController> openShowing(const std::string& className, const std::string& item,
                                                     bool outermost);
    // Presents `screen` over what `over` shows on top, in a navigation of its
    // own (bar hidden) when `inNavigation`.
    static void showPresented(kit::ViewController& over, const std::shared_ptr<kit::ViewController>& screen,
                              bool inNavigation);
    // The shown screen of exactly the class `className` makes, the last found.
    std::shared_ptr<kit::ViewController> shownScreenOf(const std::string& className);
    // 评价 (or 晒单) on the first paid order's card with a line left, then the sheet's first line.
    void openOrderLineComposer(TamvoOrderListViewController& list, bool comment);
    // The walk's own sends use up what some openers need (its deletes empty
    // the address book, its comments mark every paid line): these get it
    // back as a person does. A paid line without `comment`'s mark (else the
    // show-order's) on the history's first page: when none is left there, a
    // small goods bought and paid.
    void keepALineToMark(bool comment);
    // An address in the book: when none is left, one added.
    void keepAnAddress();
    // Taps the shown button titled `title` in `screen`.
    bool tapTitled(kit::ViewController& screen, const std::string& title);
    // idle(), then the clock on until no HUD shows.
    void settle();
    // settle(), or for the screen asked for under openWithoutWaiting_ only
    // what is queued.
    void settleOpened(bool outermost);
    // The sample items of the sample server the openings hand over.
    std::string sampleValue(const std::string& query);

    std::vector<std::string> launchedNames_;
    // Stands in for the forum home that presents the vote screen (the screen holds it weakly).
    std::shared_ptr<VoteDelegate> votePresenter_;
    mutable std::mutex requestsMutex_;
    std::vector<AnsweredRequest> requests_;
};

}  // namespace testing_support
