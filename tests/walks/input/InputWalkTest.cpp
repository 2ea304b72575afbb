// One member's input on every registered screen, both devices, against the
// sample server. The walk opens each screen where a person sees it as the
// demo member; every one whose views, once loaded, hold an editable text
// field or text view has each field filled with a marker. Then the member's
// time ends by each road in turn: 退出当前帐号 on 更多 → 系统设置 by taps,
// the shop API's answer to a forgotten session, the forum API's, and a
// login as the second member on a login form opened while the first is
// still logged in. The second member logs in on the form the road offers.
// Afterwards no view of the program holds the marker (in a window or in a
// tab not shown), and the server answered no request carrying it under the
// second member's session, even after the screen's own send or save was
// tapped where it still shows. A second pass leaves each filled screen
// the way a person leaves a screen without closing it (another tab,
// another row of the pane that shows it), takes each road from there and
// opens the screen again the same way after the second member's login: it
// holds no marker and sends nothing of the first member. A renewed login of
// the same member keeps what was typed.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "catalogue/TamvoCategoryVC_iPad.h"
#include "catalogue/TamvoProductVC_iPad.h"
#include "host/HeadlessHost.h"
#include "kit/ActionSheet.h"
#include "kit/Button.h"
#include "kit/TabBar.h"
#include "kit/TableView.h"
#include "kit/TextField.h"
#include "kit/TextView.h"
#include "kit/ViewController.h"
#include "kit/Window.h"
#include "orders/TamvoBaskOrderForm.h"
#include "orders/TamvoCommentViewController.h"
#include "support/FormSight.h"
#include "support/MemberRoads.h"
#include "ui/TamvoActionMaskWindow.h"
#include "ui/TamvoImagePicker.h"
#include "ui/TamvoMemberInput.h"

namespace input_walk_test {

namespace {

using testing_support::editableFields;
using testing_support::findController;

// ASCII, so it reads the same in the server's record of a form body; the
// digits go where a field takes digits alone (a number the recharge would
// pay for: not one of the carrier it refuses).
constexpr const char* kMarker = "QxTyped";
constexpr const char* kDigitsMarker = "13012468091";

// Kept by the products tab's category pane while another row shows.
constexpr const char* kTabletRecharge = "TamvoRechargeVC_iPad";

class InputWalkTest : public testing_support::MemberRoadsWalkTest {
  protected:
    // Screens with editable fields the walk does not fill, each with its reason.
    static const std::map<std::string, std::string>& exceptions() {
        static const std::map<std::string, std::string> named{
            {"TamvoLoginViewController_iPhone", "the login form: what is typed there starts a login"},
            {"TamvoLoginViewController_iPad", "the login form: what is typed there starts a login"},
            {"TamvoBindAccountViewController", "a login form that binds an outside account"},
            {"TamvoBindViewController_iPad", "a login form that binds an outside account"},
            {"TamvoRegistViewController_iPhone", "registration: nobody's until it ends in a login"},
            {"TamvoRegistViewController_iPad", "registration: nobody's until it ends in a login"},
            {"TamvoFindWordViewController_iPhone", "password retrieval: nobody's, asked before a login"},
            {"TamvoFindWordViewController_iPad", "password retrieval: nobody's, asked before a login"},
            // The field over a goods list is a goods search's, like the search
            // bars: its words show with their results and are no member's.
            {"TamvoProductFliterVC", "a goods list's search words, not a member's"},
            {"TamvoProductFliterVC_iPhone", "a goods list's search words, not a member's"},
            {"TamvoTourGoodsFilter_iPhone", "a goods list's search words, not a member's"},
            {"TamvoTourGoodsList_iPhone", "a goods list's search words, not a member's"},
        };
        return named;
    }

    // What a view holds: a field's text even where it shows dots.
    static std::string heldText(const kit::View& view) {
        if (auto* line = dynamic_cast<const kit::TextField*>(&view)) return line->text();
        if (auto* text = dynamic_cast<const kit::TextView*>(&view)) return text->text();
        return view.displayedText();
    }
    static bool holdsMarker(const kit::View& view) {
        const auto text = heldText(view);
        return text.find(kMarker) != std::string::npos || text.find(kDigitsMarker) != std::string::npos;
    }

    // Each field a tap reaches typed into as a person types: the marker, or
    // the digits where the field offers a number pad or refuses letters. A
    // field whose tap opens a picker instead holds a pick, not typing: the
    // picker is closed again. Answers how many fields hold a marker.
    int fill(kit::ViewController& screen) {
        int filled = 0;
        for (auto* field : editableFields(screen)) {
            auto* line = dynamic_cast<kit::TextField*>(field);
            const bool digits = line && (line->keyboardType() == kit::KeyboardType::NumberPad ||
                                         line->keyboardType() == kit::KeyboardType::PhonePad);
            for (const char* marker : digits ? std::vector<const char*>{kDigitsMarker}
                                             : std::vector<const char*>{kMarker, kDigitsMarker}) {
                const bool tapped = host().tap(*field);
                host().advance(0.5);
                if (!tapped || !field->isFirstResponder()) {
                    closePickers();
                    break;
                }
                host().typeText(marker);
                if (holdsMarker(*field)) {
                    ++filled;
                    break;
                }
            }
            screen.view()->endEditing(true);
            host().advance(0.5);
        }
        idle();
        return filled;
    }
    void closePickers() {
        TamvoActionMaskWindow::endMaskWindow();
        if (auto* sheet = host().find<kit::ActionSheet>(
                [](kit::ActionSheet& shown) { return host::HeadlessHost::isVisible(shown); }))
            sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
        host().advance(1);
    }

    // Every view of the program holding the marker, by class: the windows',
    // those of every screen the root holds and those of every screen still
    // alive anywhere (kept by an owner out of every window), shown or not.
    std::vector<std::string> viewsHoldingTheMarker() {
        std::vector<std::string> found;
        std::unordered_set<const kit::View*> seen;
        std::function<void(kit::View&)> visit = [&](kit::View& view) {
            if (!seen.insert(&view).second) return;
            if (holdsMarker(view)) found.push_back(typeid(view).name());
            for (const auto& subview : view.subviews()) visit(*subview);
        };
        std::unordered_set<const kit::ViewController*> walked;
        std::function<void(const std::shared_ptr<kit::ViewController>&)> screens =
            [&](const std::shared_ptr<kit::ViewController>& screen) {
                if (!screen || !walked.insert(screen.get()).second) return;
                if (screen->isViewLoaded()) visit(*screen->view());
                for (const auto& child : screen->childViewControllers()) screens(child);
                screens(screen->presentedViewController());
            };
        for (const auto& window : kit::Window::windows()) visit(*window);
        screens(root());
        for (const auto& screen : kit::ViewController::liveScreens()) screens(screen);
        return found;
    }

    // `name` opened where a person types into it. The fixture opens the
    // tablet's recharge as its tour stop does, on the products tab: its
    // 话费充值 row then lays the form over the goods list.
    std::shared_ptr<kit::ViewController> openForInput(const std::string& name) {
        auto screen = openWhereShown(name);
        if (screen && name == kTabletRecharge) {
            auto categories = this->categories();
            if (!categories || !tapCategoryRow(TamvoCategoryVC_iPad::kRechargeRow)) return nullptr;
            screen = categories->chargeVC();
        }
        return screen;
    }
    std::shared_ptr<TamvoCategoryVC_iPad> categories() {
        auto products = findController<TamvoProductVC_iPad>(root());
        return products ? products->leftViewController() : nullptr;
    }
    bool tapCategoryRow(int row) {
        auto categories = this->categories();
        auto cell =
            categories ? categories->productTableView()->cellForRowAtIndexPath(kit::IndexPath::forRow(row, 0))
                       : nullptr;
        if (!cell || !host::HeadlessHost::isVisible(*cell) || !host().tap(*cell)) return false;
        settleRoad();
        return true;
    }

    // `name` opened as the demo member for the walk to fill: a screen whose
    // views hold editable fields a person sees and that is no named
    // exception; else nullptr, back at the tabs.
    std::shared_ptr<kit::ViewController> openToFill(const std::string& name) {
        if (unopenable(idiom()).count(name) || exceptions().count(name)) return nullptr;
        asTheMember(kDemoUser, kDemoPassword);
        auto screen = openForInput(name);
        if (screen && !editableFields(*screen).empty()) return screen;
        screen.reset();
        backToTheTabs();
        return nullptr;
    }

    // How a person leaves a screen without closing it, and comes back to it.
    struct Detour {
        std::string how;
        std::function<bool()> leave;
        std::function<bool()> comeBack;
    };
    // The tablet's recharge: another category row, then 产品 → 话费充值
    // again. A screen under a tab bar that shows: another tab, then its own
    // again. None where the screen covers the tab bar (the phone's pushed
    // screens, a form presented over the root): it can only be closed.
    std::optional<Detour> detourFrom(const std::string& name) {
        if (name == kTabletRecharge)
            return Detour{"another category row", [this] { return tapCategoryRow(0); },
                          [this] {
                              return tapTabTitled("产品") &&
                                     tapCategoryRow(TamvoCategoryVC_iPad::kRechargeRow);
                          }};
        // A form presented over the root covers the tab bar, or dims it.
        if (root()->presentedViewController()) return std::nullopt;
        auto* bar = host().find<kit::TabBar>([](kit::TabBar& b) { return host::HeadlessHost::isVisible(b); });
        if (!bar || !bar->selectedItem()) return std::nullopt;
        const std::string own = bar->selectedItem()->title();
        std::string other;
        for (const auto& item : bar->items())
            if (item->title() != own) {
                other = item->title();
                break;
            }
        return Detour{"another tab (" + other + ")", [this, other] { return tapTabTitled(other); },
                      [this, own] { return tapTabTitled(own); }};
    }

    // The requests answered under the second member's session that carry a marker.
    std::vector<std::string> markerSentAsTheSecondMember() {
        const auto second = memberIdOf(kSecondUser);
        std::vector<std::string> found;
        for (const auto& request : serverRequests()) {
            if (request.memberId != second) continue;
            for (const char* marker : {kMarker, kDigitsMarker})
                if (request.query.find(marker) != std::string::npos ||
                    request.body.find(marker) != std::string::npos)
                    found.push_back(request.method + " " + request.path);
        }
        return found;
    }

    // The road taken from where the screen shows, to the login form it
    // offers: 确定 of a session's alert pressed at once, while what the
    // login's end closed is still sliding away (the form must not go with
    // it). False when the road cannot be taken while the screen shows.
    bool take(Road road) {
        if (!endTheTime(road)) return false;
        offerTheForm(road);
        return true;
    }

    // Where the screen still shows after the road, its send or save is
    // tapped: what it sends goes out under the login that is now.
    void tapItsSend(kit::ViewController& screen) {
        if (!screen.isViewLoaded() || !host::HeadlessHost::isVisible(*screen.view())) return;
        for (const char* title : {"发送", "保存", "发表", "提交", "确定", "完成", "立即充值"})
            if (auto* send = shownButtonTitled(title, screen.view().get())) {
                host().tap(*send);
                settleRoad();
                // A send that asks how (the recharge's payment methods): its first way.
                const auto sheets = kit::ActionSheet::visibleSheets();
                if (!sheets.empty() && !sheets.back()->buttons().empty() &&
                    sheets.back()->cancelButtonIndex() != 0) {
                    host().tap(*sheets.back()->buttons().front());
                    settleRoad();
                }
                pressEveryAlert();
                return;
            }
    }
};

TEST_P(InputWalkTest, NoMembersInputOutlivesTheirTimeOnAnyScreenByAnyRoad) {
    std::vector<std::string> filledScreens;
    std::map<Road, int> taken;
    for (const auto& name : walkedScreens()) {
        if (unopenable(idiom()).count(name)) continue;
        SCOPED_TRACE(name);
        asTheMember(kDemoUser, kDemoPassword);
        auto screen = openForInput(name);
        if (!screen) {
            backToTheTabs();
            continue;
        }
        const bool hasFields = !editableFields(*screen).empty();
        auto* declared = dynamic_cast<TamvoMemberInput*>(screen.get());
        const bool declaresNobodys =
            declared && declared->whenMemberLeaves() == TamvoMemberInput::Leaving::keeps;
        if (exceptions().count(name)) {
            // Named here, and it says so itself: the sweep leaves it alone.
            EXPECT_TRUE(declaresNobodys) << "named an exception, yet it does not say it holds nobody's input";
            backToTheTabs();
            continue;
        }
        if (!hasFields) {
            backToTheTabs();
            continue;
        }
        EXPECT_FALSE(declaresNobodys) << "says it holds nobody's input, and is not named here";
        filledScreens.push_back(name);

        for (const Road road : kEveryRoad) {
            SCOPED_TRACE(nameOf(road));
            if (!screen) {
                asTheMember(kDemoUser, kDemoPassword);
                screen = openForInput(name);
                if (!screen) break;
            }
            ASSERT_GT(fill(*screen), 0) << "no field took the marker";
            std::weak_ptr<kit::ViewController> held = screen;
            if (!take(road)) {
                // The tab bar lies under a screen presented over the root: no
                // logout can be reached while it shows.
                backToTheTabs();
                screen.reset();
                continue;
            }
            ++taken[road];
            EXPECT_TRUE(logInOnTheForm(kSecondUser, kSecondPassword));
            pressEveryAlert();
            if (auto still = held.lock()) tapItsSend(*still);
            EXPECT_EQ(viewsHoldingTheMarker(), std::vector<std::string>{})
                << "the first member's input shows";
            EXPECT_EQ(markerSentAsTheSecondMember(), std::vector<std::string>{});
            screen.reset();
            logOut();
            backToTheTabs();
        }
        screen.reset();
        backToTheTabs();
    }
    // The walk met screens holding input, and took every road, or it proved nothing.
    EXPECT_FALSE(filledScreens.empty());
    // On the phone every screen holding input is pushed over its tab with
    // the tab bar hidden, so 退出当前帐号 cannot be reached while one shows
    // (tests/app/MemberLeavesRoadTest takes it with the screen left in its tab).
    for (const Road road : {Road::shopSessionEnd, Road::forumSessionEnd, Road::otherMembersLogin})
        EXPECT_GT(taken[road], 0) << nameOf(road) << " was never taken";
    if (idiom() == kit::Idiom::Tablet)
        EXPECT_GT(taken[Road::logOutByTaps], 0) << "退出当前帐号 was never taken";
    std::string list;
    for (const auto& name : filledScreens) list += name + " ";
    std::printf("input walk (%s): %zu screens filled (%s), 退出当前帐号 taken on %d\n", idiomName().c_str(),
                filledScreens.size(), list.c_str(), taken[Road::logOutByTaps]);
}

// A screen left open, not closed, while the member's time ends: the person
// went to another tab, or another row of the pane showing it, typed text
// and all, and the owner keeps the screen out of sight. After each road
// and the second member's login, the screen opened again the same way holds
// nothing of the first member, and its send sends nothing of it.
TEST_P(InputWalkTest, NoMembersInputOutlivesTheirTimeOnAScreenLeftOpen) {
    std::vector<std::string> leftOpen, keptOutOfSight, closedOnly;
    std::map<Road, int> taken;
    for (const auto& name : walkedScreens()) {
        auto screen = openToFill(name);
        if (!screen) continue;
        SCOPED_TRACE(name);
        const auto detour = detourFrom(name);
        if (!detour) {
            closedOnly.push_back(name);
            screen.reset();
            backToTheTabs();
            continue;
        }
        leftOpen.push_back(name + " (" + detour->how + ")");
        bool kept = false;
        for (const Road road : kEveryRoad) {
            SCOPED_TRACE(nameOf(road));
            if (!screen) {
                asTheMember(kDemoUser, kDemoPassword);
                screen = openForInput(name);
                ASSERT_TRUE(screen);
            }
            ASSERT_GT(fill(*screen), 0) << "no field took the marker";
            // From here only the program holds the screen.
            std::weak_ptr<kit::ViewController> held = screen;
            screen.reset();
            ASSERT_TRUE(detour->leave()) << detour->how;
            if (auto still = held.lock()) {
                EXPECT_FALSE(still->isViewLoaded() && host::HeadlessHost::isVisible(*still->view()))
                    << "still shows after " << detour->how;
                kept = true;
            }
            ASSERT_TRUE(take(road)) << "the tab bar shows once the screen was left";
            ++taken[road];
            EXPECT_TRUE(logInOnTheForm(kSecondUser, kSecondPassword));
            pressEveryAlert();
            EXPECT_TRUE(detour->comeBack()) << "back the way it was left";
            if (auto still = held.lock();
                still && still->isViewLoaded() && host::HeadlessHost::isVisible(*still->view())) {
                for (auto* field : editableFields(*still))
                    EXPECT_FALSE(holdsMarker(*field)) << "shown again with the first member's input";
                tapItsSend(*still);
            }
            EXPECT_EQ(viewsHoldingTheMarker(), std::vector<std::string>{})
                << "the first member's input is kept somewhere";
            EXPECT_EQ(markerSentAsTheSecondMember(), std::vector<std::string>{});
            logOut();
            // The tablet's category pane shows the goods list again.
            if (name == kTabletRecharge) tapCategoryRow(0);
            backToTheTabs();
        }
        if (kept) keptOutOfSight.push_back(name);
    }
    const auto joined = [](const std::vector<std::string>& names) {
        std::string list;
        for (const auto& name : names) list += name + " ";
        return list;
    };
    // On the phone every screen holding input covers the tab bar (pushed
    // with the bar hidden, or presented): a person can only close it, which
    // the first pass takes, so this pass lists them as only closed there.
    std::printf("input walk, screens left open (%s): %s; kept out of sight: %s; only closed: %s\n",
                idiomName().c_str(), joined(leftOpen).c_str(), joined(keptOutOfSight).c_str(),
                joined(closedOnly).c_str());
    if (idiom() == kit::Idiom::Tablet) {
        // The category pane keeps its recharge form while another row shows.
        EXPECT_NE(std::find(keptOutOfSight.begin(), keptOutOfSight.end(), kTabletRecharge),
                  keptOutOfSight.end());
        for (const Road road : kEveryRoad) EXPECT_GT(taken[road], 0) << nameOf(road) << " was never taken";
    }
}

// Picks alone, with no word typed, are the member's too: a comment's rating
// and stars, a 晒单's picture. The form goes by every road, as one with text.
TEST_P(InputWalkTest, PicksAloneGoWithTheMembersTime) {
    const bool phone = idiom() == kit::Idiom::Phone;
    struct Case {
        std::string screen;
        std::function<void(kit::ViewController&)> pick;
    };
    const Case cases[] = {
        {phone ? "TamvoCommentViewController_iPhone" : "TamvoCommentViewController_iPad",
         [&](kit::ViewController& screen) {
             auto& form = dynamic_cast<TamvoCommentViewController&>(screen);
             ASSERT_TRUE(host().tap(form.ratingButton(order_line::kMiddleTag)));
             auto& stars = form.starView();
             ASSERT_TRUE(
                 host().tapAt(host::HeadlessHost::screenPoint(stars, {stars.bounds().size.width * 0.7, 8})));
             ASSERT_EQ(stars.rateNum(), 4);
         }},
        {phone ? "TamvoBaskOrderViewController_iPhone" : "TamvoBaskViewController_iPad",
         [&](kit::ViewController& screen) {
             auto& form = dynamic_cast<TamvoBaskOrderForm&>(screen);
             ASSERT_TRUE(host().tap(form.pictureButton(TamvoBaskOrderForm::kLibraryTag)));
             kit::View* thumbnail = nullptr;
             ASSERT_TRUE(runUntil([&] {
                 host().advance(0.1);
                 thumbnail = host().findByTag(TamvoImagePicker::kFirstThumbnailTag);
                 return thumbnail && host::HeadlessHost::isVisible(*thumbnail);
             })) << "the library shows no picture";
             host().advance(1);
             ASSERT_TRUE(host().tap(*thumbnail));
             ASSERT_TRUE(runUntil([&] {
                 host().advance(0.1);
                 return form.pictures().size() == 1;
             }));
             host().advance(1);
         }},
    };
    for (const auto& c : cases) {
        for (const Road road : kEveryRoad) {
            SCOPED_TRACE(c.screen + ", " + nameOf(road));
            asTheMember(kDemoUser, kDemoPassword);
            std::weak_ptr<kit::ViewController> held;
            {
                auto screen = openWhereShown(c.screen);
                ASSERT_TRUE(screen);
                c.pick(*screen);
                held = screen;
                if (!take(road)) {
                    // No tab bar under the phone's composers (see the walk above).
                    backToTheTabs();
                    continue;
                }
            }
            EXPECT_TRUE(logInOnTheForm(kSecondUser, kSecondPassword));
            pressEveryAlert();
            auto still = held.lock();
            EXPECT_FALSE(still && still->isViewLoaded() && still->view()->window())
                << "the form with the first member's picks still shows";
            still.reset();
            logOut();
            backToTheTabs();
        }
    }
}

// A renewed login of the same member, on the form a screen offers while
// they are logged in, keeps what they typed: their time did not end.
TEST_P(InputWalkTest, ARenewedLoginOfTheSameMemberKeepsWhatTheyTyped) {
    asTheMember(kDemoUser, kDemoPassword);
    const std::string name =
        idiom() == kit::Idiom::Phone ? "TamvoNewPostViewController" : "TamvoNewPostViewController_iPad";
    auto screen = openWhereShown(name);
    ASSERT_TRUE(screen);
    ASSERT_GT(fill(*screen), 0);
    loginFormOffered();
    ASSERT_TRUE(logInOnTheForm(kDemoUser, kDemoPassword));
    EXPECT_NE(viewsHoldingTheMarker(), std::vector<std::string>{}) << "the member's own input is kept";
    EXPECT_TRUE(host::HeadlessHost::isVisible(*screen->view())) << "the form still shows";
}

}  // namespace

TAMVO_BOTH_IDIOMS(InputWalkTest);

}  // namespace input_walk_test
