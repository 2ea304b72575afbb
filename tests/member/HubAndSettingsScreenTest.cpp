// The member hub and the settings on the fake server: the hub's rows and
// its orders badge; the settings' shapes by login, the switches, 清除缓存 and
// the logout.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "MoreTabScreenSupport.h"
#include "base/Folders.h"
#include "base/PropertyList.h"
#include "base/UserDefaults.h"
#include "kit/ImageDownloader.h"
#include "kit/NavigationController.h"
#include "kit/Switch.h"
#include "member/MemberScreens.h"
#include "member/TamvoMyPhoneViewController.h"
#include "member/TamvoSystemViewController.h"
#include "member/TamvoiPadMyPhoneCell.h"
#include "net/HttpClient.h"
#include "services/TamvoHomeManager.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoNetManager.h"
#include "services/TamvoProductManager.h"
#include "services/TamvoShopCartManager.h"
#include "support/ScreenTest.h"
#include "ui/TamvoMyPhoneCell.h"
#include "ui/TamvoNoNetworkMark.h"
#include "ui/TamvoScreens.h"

namespace hub_settings_screen_test {

namespace {

using more_tab_test::nameOf;

constexpr const char* kCountAction = "order!getOrderNumber.action";

class HubAndSettingsScreenTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        registerMemberScreens();
        more_tab_test::standIn({"TamvoPersonViewController_iPhone", "TamvoOrderViewController_iPhone",
                                "TamvoAddressViewController_iPhone", "TamvoMyMapViewController_iPhone",
                                "TamvoMyCouponViewController", "TamvoMyAttentionViewController",
                                "TamvoPersonViewController_iPad", "TamvoorderViewController_iPad",
                                "TamvoAddressViewController_iPad", "TamvoMapViewController_iPad",
                                "TamvoCouponViewController", "TamvoAttentionViewController_ipad",
                                "TamvoPasswordViewController_iPhone", "TamvoPasswordViewController_iPad"});
        base_ = std::make_shared<kit::ViewController>();
        show(base_, true);
    }
    // Decides which of the two screen names `open` creates and which list of expected screens a
    // test reads.
    bool phone() const { return idiom() == kit::Idiom::Phone; }
    // `open` creates the screen for the current idiom, pushes it without animation and advances
    // the host one tick, so whatever the screen starts on appearing (such as the count request)
    // has begun before the test looks. `EXPECT_TRUE` is used instead of `ASSERT_TRUE` because
    // `ASSERT_TRUE` cannot be used in a function that returns a value.
    template <class Screen>
    std::shared_ptr<Screen> open(const char* phoneName, const char* tabletName) {
        auto screen = std::dynamic_pointer_cast<Screen>(createScreen(phone() ? phoneName : tabletName, "x"));
        EXPECT_TRUE(screen);
        navigation()->pushViewController(screen, false);
        host().advance(1);
        return screen;
    }
    std::shared_ptr<TamvoMyPhoneViewController> openHub() {
        return open<TamvoMyPhoneViewController>("TamvoMyPhoneViewController_iPhone",
                                                "TamvoMyPhoneViewController_iPad");
    }
    std::shared_ptr<TamvoSystemViewController> openSettings() {
        return open<TamvoSystemViewController>("TamvoSystemViewController_iPhone",
                                               "TamvoSystemViewController_iPad");
    }
    // Reads the badge on row 1 of section 0, the orders row, from whichever cell class the idiom
    // uses. If neither cast matches, it returns "no cell". No expected badge equals that text, so
    // a `runUntil` keeps waiting instead of passing on a missing cell.
    std::string ordersBadge(TamvoMyPhoneViewController& hub) {
        auto cell = hub.moreTableView().cellForRowAtIndexPath({0, 1});
        if (auto* phoneCell = dynamic_cast<TamvoMyPhoneCell*>(cell.get())) return phoneCell->badgeText();
        if (auto* tabletCell = dynamic_cast<TamvoiPadMyPhoneCell*>(cell.get()))
            return tabletCell->badgeText();
        return "no cell";
    }
    // Sums the rows over all sections. For example, the logged-in settings give 5 rows plus 1 row,
    // so 6.
    int tableRows(kit::TableView& table) {
        int rows = 0;
        for (int s = 0; s < table.numberOfSections(); ++s) rows += table.numberOfRowsInSection(s);
        return rows;
    }
    // Returns false when there is no cell at that path or the host refuses the tap. Otherwise it
    // advances one tick so the push or presentation the tap starts has finished when it returns.
    bool tap(kit::TableView& table, int section, int row) {
        auto cell = table.cellForRowAtIndexPath({section, row});
        if (!cell || !host().tap(*cell)) return false;
        host().advance(1);
        return true;
    }

    // Kept so that the phone logout can be checked to have popped back to this root.
    std::shared_ptr<kit::ViewController> base_;
};

// Three unpaid orders plus two pre-orders must show as "5". The test waits with `runUntil` because
// the count arrives asynchronously after the hub appears.
TEST_P(HubAndSettingsScreenTest, HubRowsOpenTheirScreensAndTheOrdersRowCarriesTheCount) {
    logIn();
    replyShop("GET", kCountAction, R"({"ResultStatus":200,"unPaidCount":3,"preCount":2})");
    auto hub = openHub();
    ASSERT_TRUE(runUntil([&] { return ordersBadge(*hub) == "5"; }));
    // Listed in the hub's row order; the expected name for a row is taken from this list or the
    // tablet list by the idiom.
    const char* phoneScreens[] = {"TamvoPersonViewController_iPhone",  "TamvoOrderViewController_iPhone",
                                  "TamvoAddressViewController_iPhone", "TamvoMyMapViewController_iPhone",
                                  "TamvoMyCouponViewController",       "TamvoMyAttentionViewController"};
    const char* tabletScreens[] = {"TamvoPersonViewController_iPad",  "TamvoorderViewController_iPad",
                                   "TamvoAddressViewController_iPad", "TamvoMapViewController_iPad",
                                   "TamvoCouponViewController",       "TamvoAttentionViewController_ipad"};
    // The test pops back and settles after each row, so the next tap hits the hub again instead of
    // the screen just opened.
    for (int row = 0; row < TamvoMyPhoneViewController::kRowCount; ++row) {
        ASSERT_TRUE(tap(hub->moreTableView(), 0, row));
        EXPECT_EQ(nameOf(navigation()->topViewController()), (phone() ? phoneScreens : tabletScreens)[row]);
        navigation()->popViewControllerAnimated(false);
        host().settle();
    }
    // From 5 to 0: no badge of the earlier filling stays behind; 100 reads "...";
    // an order made ("addOrderNum") counts at once, as on the more page's button.
    struct Change {
        const char* reply;
        // The badge text expected once that reply is read; an empty string means no badge at all.
        const char* badge;
        // The notification posted to make the hub ask again.
        const char* posted;
    };
    // The cases run in order, each starting from the badge the previous one left. Going from "5"
    // to 0 proves that an empty count clears the badge. A count of 100 shows as "...", while 99
    // still shows as digits. The last case shows 3 + 1 = "4" arriving through "addOrderNum".
    for (const auto& change :
         {Change{R"({"ResultStatus":200,"unPaidCount":0,"preCount":0})", "", "orderNumChange"},
          Change{R"({"ResultStatus":200,"unPaidCount":100,"preCount":0})", "...", "orderNumChange"},
          Change{R"({"ResultStatus":200,"unPaidCount":99,"preCount":0})", "99", "orderNumChange"},
          Change{R"({"ResultStatus":200,"unPaidCount":3,"preCount":1})", "4", "addOrderNum"}}) {
        // Scripted before the post, so the request the notification starts gets this reply.
        replyShop("GET", kCountAction, change.reply);
        base::NotificationCenter::defaultCenter().post(change.posted, 0);
        EXPECT_TRUE(runUntil([&] { return ordersBadge(*hub) == change.badge; })) << change.reply;
    }
    // Only the tablet hub's reaction to "userLogout" is checked below, so the phone run ends here.
    if (phone()) return;
    // The tablet hub hears the logout itself: the badge goes at once.
    TamvoLoginManager::shareManager()->setIsLogin(false);
    base::NotificationCenter::defaultCenter().post("userLogout");
    host().settle();
    // The hub's stored count is reset, not just its cell.
    EXPECT_EQ(hub->readNum(), 0);
    EXPECT_EQ(ordersBadge(*hub), "");
}

// The count only adds a badge to rows that all open meanwhile, so nothing
// waits over the hub; a count that never came while a row's screen covered
// the hub is said where its badge stands on the way back, where 重新加载
// asks again.
TEST_P(HubAndSettingsScreenTest, ACountThatTimedOutUnderARowsScreenIsSaidWhereItsBadgeStandsOnReturn) {
    // The held count request never answers on its own, so the hub is left waiting on it while rows
    // are tapped.
    logIn();
    server().hold("GET", shopPath(kCountAction));
    auto hub = openHub();
    // Confirms that the count request really went out before the test checks that no HUD covers
    // the hub during the wait.
    ASSERT_TRUE(server().waitForRequests("GET", shopPath(kCountAction), 1));
    host().settle();
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden) << "no wait over rows that all open";
    ASSERT_TRUE(tap(hub->moreTableView(), 0, 2));
    // Fails the pending count as timed out while the row's screen covers the hub.
    net::HttpClient::timeOutEveryRequest();
    host().settle();
    navigation()->popViewControllerAnimated(false);
    host().settle();
    // Back on the hub, the failure is shown by the count mark. The badge reads `kNoBadge` instead
    // of any number.
    ASSERT_NE(hub->countMark(), nullptr);
    EXPECT_TRUE(host::HeadlessHost::isVisible(*hub->countMark()));
    EXPECT_EQ(hub->readNum(), TamvoMyPhoneCell::kNoBadge) << "no count it could not read";
    // The server stops holding, so the reload's request gets the reply scripted on the next line.
    server().release();
    replyShop("GET", kCountAction, R"({"ResultStatus":200,"unPaidCount":1,"preCount":0})");
    // Tapping the mark's reload button asks again. A count of 1 shows "1", and the mark is removed
    // once the count arrives.
    ASSERT_TRUE(host().tap(hub->countMark()->reloadButton()));
    EXPECT_TRUE(runUntil([&] { return ordersBadge(*hub) == "1"; }));
    EXPECT_EQ(hub->countMark(), nullptr);
}

// But for the profile, which has nobody to show: it asks for a login.
TEST_P(HubAndSettingsScreenTest, TabletHubOpensItsRowsLoggedOutWithoutAnAlert) {
    // A tablet-only case, because on the phone the hub is reached only when logged in.
    if (phone()) GTEST_SKIP() << "the phone hub is reached only logged in";
    auto hub = openHub();
    // The profile row raises "请登录" and leaves the hub on top, while the other rows open with no
    // alert.
    ASSERT_TRUE(tap(hub->moreTableView(), 0, TamvoMyPhoneViewController::kProfileRow));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "请登录");
    EXPECT_EQ(navigation()->topViewController(), hub);
    // Dismisses the alert so the coupon row, row 4, can be tapped.
    ASSERT_TRUE(pressAlertButton(0));
    ASSERT_TRUE(tap(hub->moreTableView(), 0, 4));
    EXPECT_FALSE(visibleAlert());
    EXPECT_EQ(nameOf(navigation()->topViewController()), "TamvoCouponViewController");
    // Logged out, the hub never asks for the count.
    EXPECT_TRUE(shopRequests("GET", kCountAction).empty());
}

// Logged out, the settings show 1 section of 4 rows, and the switch on row 0 starts off.
TEST_P(HubAndSettingsScreenTest, SettingsTakeTheirShapeFromTheLoginAndKeepOneSwitchARow) {
    auto settings = openSettings();
    auto& table = settings->systemTable();
    EXPECT_EQ(table.numberOfSections(), 1);
    EXPECT_EQ(tableRows(table), 4);
    ASSERT_TRUE(settings->switchOfRow(0));
    EXPECT_FALSE(settings->switchOfRow(0)->isOn());
    ASSERT_TRUE(host().tap(*settings->switchOfRow(0)));
    host().settle();
    // The flag is read straight from the file after the tap, with the screen still open, to show
    // it is written when the switch changes.
    const auto stored = base::plist::readFile(base::documentsDir() / "systemConfig.plist");
    ASSERT_TRUE(stored);
    EXPECT_TRUE((*stored)["needFastFlag"].boolValue()) << "stored at once";

    // After logging in and reloading, the settings show 2 sections with 5 + 1 = 6 rows.
    logIn();
    table.reloadData();
    host().settle();
    EXPECT_EQ(table.numberOfSections(), 2);
    EXPECT_EQ(tableRows(table), 6);
    int switches = 0;
    // Counts switches in every content view of rows 0 to 4. Exactly 3 means only rows 0 to 2 carry
    // one switch each, even though reloading reuses cells.
    for (int row = 0; row < 5; ++row) {
        auto cell = table.cellForRowAtIndexPath({0, row});
        ASSERT_TRUE(cell);
        for (const auto& view : cell->contentView()->subviews())
            switches += dynamic_cast<kit::Switch*>(view.get()) ? 1 : 0;
    }
    EXPECT_EQ(switches, 3) << "reused cells carry exactly one switch each on rows 0 to 2";
    // Row 4, present only when logged in, opens the password screen. It is pushed on the phone and
    // presented by the settings screen on the tablet.
    ASSERT_TRUE(tap(table, 0, 4));
    if (phone())
        EXPECT_EQ(nameOf(navigation()->topViewController()), "TamvoPasswordViewController_iPhone");
    else
        EXPECT_EQ(nameOf(settings->presentedViewController()), "TamvoPasswordViewController_iPad");
    settings->dismissViewControllerAnimated(false);
    host().advance(1);

    // A new settings screen shows what was stored.
    auto again = openSettings();
    ASSERT_TRUE(again->switchOfRow(0));
    EXPECT_TRUE(again->switchOfRow(0)->isOn());
}

// 清除缓存 deletes what is kept only to show it sooner, and nothing the member made or chose.
TEST_P(HubAndSettingsScreenTest, ClearingTheCacheDeletesTheCachesAndKeepsTheMembersFiles) {
    // `gone` lists the files the clear must remove and `kept` lists those it must leave. Every
    // file is given the same content, because only existence is checked.
    const auto caches = base::cachesDir();
    const auto documents = base::documentsDir();
    // Creates the parent folders first, since the detail, filter and image cache folders may not
    // exist yet.
    auto write = [](const std::filesystem::path& path) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "kept";
    };
    const std::vector<std::filesystem::path> gone = {
        caches / TamvoProductManager::kCategoryFileName,
        caches / TamvoHomeManager::kHomeDataFileName,
        caches / TamvoProductManager::kDetailCacheFolder / "detail_1",
        caches / TamvoProductManager::kFilterCacheFolder / "filter_2",
        documents / TamvoShopCartManager::kPaymentFileName,
        documents / TamvoShopCartManager::kRegionFileName,
        kit::ImageDownloader::shared().diskCachePath("http://pictures.example/1.png")};
    const std::vector<std::filesystem::path> kept = {caches / TamvoProductManager::kSearchHistoryFileName,
                                                     caches / TamvoProductManager::kFavouritesFileName,
                                                     documents / "systemConfig.plist",
                                                     documents / "login.plist",
                                                     documents / "Preferences.plist",
                                                     documents / TamvoNetManager::kStoreFileName};
    // Both lists are written before the settings screen opens, so the clear is run against all of
    // them at once.
    for (const auto& path : gone) write(path);
    for (const auto& path : kept) write(path);
    // A picture shown earlier is kept in memory too; it goes with the rest.
    const std::string shownPicture = "http://pictures.example/2.png";
    auto& pictures = kit::ImageDownloader::shared();
    // Puts one picture in the downloader's memory cache to show that the clear empties memory as
    // well as disk.
    pictures.memoryCache().insert(shownPicture, gfx::Image::named("VYRK_iPhone_blue.png"));
    ASSERT_TRUE(pictures.imageInMemory(shownPicture));

    auto settings = openSettings();
    // Row 3 is the clear-cache row. The files are checked right after the alert appears, so the
    // deletion has finished by the time the alert shows.
    ASSERT_TRUE(tap(settings->systemTable(), 0, 3));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->title, "提示");
    EXPECT_EQ(visibleAlert()->message, "缓存已经清除");
    for (const auto& path : gone) EXPECT_FALSE(std::filesystem::exists(path)) << path;
    for (const auto& path : kept) EXPECT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_FALSE(pictures.imageInMemory(shownPicture));
    // The memory cache is emptied completely, not only of the one picture inserted.
    EXPECT_EQ(pictures.memoryCache().count(), 0u);
}

// The logout ends the login at the tap, whatever the server then does
// (accepts, refuses, sends an error page, never answers): no spinner waits
// for it, nothing is said, the request goes once.
TEST_P(HubAndSettingsScreenTest, ALogoutEndsTheLoginAtTheTapWhateverTheServerDoes) {
    using testing_support::FakeReply;
    // Each reply is paired with a name for `SCOPED_TRACE`. `std::nullopt` means the request is
    // held unanswered until after every check of the tap's outcome.
    const std::vector<std::pair<const char*, std::optional<FakeReply>>> answers{
        {"accepted", FakeReply::json(R"({"ResultStatus":200})")},
        {"refused", FakeReply::json(R"({"ResultStatus":500})")},
        {"error page", FakeReply::text("<html>500</html>", 500)},
        {"never answered", std::nullopt},
    };
    // Each pass logs in again and opens new settings, because the previous pass ended the login.
    for (const auto& [name, reply] : answers) {
        SCOPED_TRACE(name);
        logIn();
        auto settings = openSettings();
        auto& table = settings->systemTable();
        // In the held case the held reply is still an accepted one, so its release cannot be what
        // ends the login.
        if (reply)
            server().reply("GET", shopPath("logout.action"), *reply);
        else
            server().hold("GET", shopPath("logout.action"), FakeReply::json(R"({"ResultStatus":200})"));
        // Baselines are taken before the tap because requests, posts and notification names pile
        // up across passes.
        const auto sent = shopRequests("GET", "logout.action").size();
        const auto logouts = postCount("userLogout");
        const auto mark = postedNames().size();
        const auto requests = server().requestCount();
        // Section 1, row 0 is the logout row, which exists only while logged in.
        ASSERT_TRUE(tap(table, 1, 0));
        // Half a second is enough to check the outcome, and in the held case no reply has arrived
        // by then.
        host().advance(0.5);
        EXPECT_FALSE(TamvoLoginManager::shareManager()->isLogin());
        EXPECT_EQ(TamvoLoginManager::shareManager()->userID(), "");
        EXPECT_EQ(postCount("userLogout"), logouts + 1);
        EXPECT_NE(hud().kind, ProgressHUD::Kind::spinner);
        const auto all = postedNames();
        // Only names posted since the tap are searched. "orderNumChange" must come right before
        // "userLogout", and the check that the position is not the first one keeps the position
        // before it valid.
        const std::vector<std::string> names(all.begin() + mark, all.end());
        const auto at = std::find(names.begin(), names.end(), "userLogout");
        ASSERT_NE(at, names.begin());
        ASSERT_NE(at, names.end());
        EXPECT_EQ(*(at - 1), "orderNumChange");
        if (phone()) {
            // The phone pops the settings screen, while the tablet pane stays with the logout row
            // gone: 4 rows.
            EXPECT_EQ(navigation()->topViewController(), base_) << "popped back";
        } else {
            EXPECT_EQ(navigation()->topViewController(), settings);
            EXPECT_EQ(tableRows(table), 4) << "the logout row went with the login";
        }
        // Waits until the server has received at least one more request than before the tap, which
        // is the logout.
        ASSERT_TRUE(server().waitForRequests(requests + 1));
        if (!reply) server().release();
        settle();
        // After any held request is released and everything settles, exactly one logout request
        // was sent and the member stays logged out.
        EXPECT_EQ(shopRequests("GET", "logout.action").size(), sent + 1) << "sent once";
        EXPECT_FALSE(TamvoLoginManager::shareManager()->isLogin());
        EXPECT_FALSE(visibleAlert()) << "a logout says nothing";
        // Returns to the root so the next pass starts from a plain stack.
        navigation()->popToRootViewControllerAnimated(false);
        host().settle();
    }
}

// Instantiates the parameterised suite; each run reads its idiom through `phone()`.
TAMVO_BOTH_IDIOMS(HubAndSettingsScreenTest);

}  // namespace

}  // namespace hub_settings_screen_test
