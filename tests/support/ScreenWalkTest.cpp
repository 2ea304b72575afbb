/*
 * Opens every registered screen of the idiom as the program opens it, on the sample server, and
 * records each request the server answers with the database tables it changed. SetUp keeps the
 * class names the launch registered and hooks the server's request observer and database change
 * listener; the listener gathers tables in a per-thread list that the observer empties into each
 * request's record. openShowing gets an Opening from openingOf (the tab table, then
 * describeOpening's own cases, then the tour stops and phoneTabOf) and follows it: through a
 * parent opened first by the same method, or through a tab, a push, a presentation or a tablet
 * pane. settle and settleOpened wait for requests and for a HUD to go before the next step.
 */
#include "support/ScreenWalkTest.h"

#include <algorithm>
#include <functional>

#include <typeinfo>
#include <utility>

#include "account/TamvoBindViewController_iPad.h"
#include "account/TamvoLoginViewController.h"
#include "account/TamvoThirdViewController.h"
#include "app/TamvoAppScreens.h"
#include "app/TamvoTabTable.h"
#include "base/Json.h"
#include "catalogue/TamvoProductFliterVC.h"
#include "checkout/TamvoChangeAddressViewController_iPhone.h"
#include "forum/TamvoForumRightVC_iPad.h"
#include "forum/TamvoForumViewController_iPhone.h"
#include "forum/TamvoPostContentViewController.h"
#include "forum/TamvoVoteViewController.h"
#include "goods/GoodsScreens.h"
#include "goods/TamvoGoodsVC.h"
#include "host/HeadlessHost.h"
#include "kit/ActionSheet.h"
#include "kit/Button.h"
#include "kit/ClassRegistry.h"
#include "kit/NavigationController.h"
#include "kit/TabBar.h"
#include "kit/TabBarController.h"
#include "kit/TableView.h"
#include "kit/ViewController.h"
#include "kit/Window.h"
#include "member/TamvoAddressViewController.h"
#include "orders/OrderListModel.h"
#include "orders/TamvoLogistViewController.h"
#include "orders/TamvoOrderListViewController.h"
#include "orders/TamvoOrderViewController_iPhone.h"
#include "orders/TamvoShowOrderListVC.h"
#include "orders/TamvoorderViewController_iPad.h"
#include "server/core/Database.h"
#include "services/TamvoShopCartItem.h"
#include "social/TamvoFriendListVC.h"
#include "support/GoodsDetailSteps.h"
#include "support/TextTaps.h"
#include "sys/SocialClient.h"
#include "ui/ProgressHUD.h"
#include "ui/SideMenuController.h"
#include "ui/TamvoCustomOrderButton.h"
#include "ui/TamvoScreens.h"
#include "ui/TamvoTourStops.h"

namespace testing_support {

namespace {

// Goods a member buys often and cheaply: the walk's balance pays many.
constexpr const char* kSmallGoodsCategory = "手机配件";

using Idiom = kit::Idiom;
using Step = std::function<void(kit::ViewController&)>;

// The tables the server thread running this committed changes to since its last request was reported.
std::vector<std::string>& tablesChangedHere() {
    // thread_local: the change listener appends on the server thread that carries out the request,
    // and the observer later empties the same thread's list, so requests on other threads never
    // mix their tables.
    thread_local std::vector<std::string> tables;
    return tables;
}

// The forum home's part for the vote screen the walk opens on its own: a
// vote counted (or, on the tablet, refused) takes the screen out of sight,
// as the home drops its overlay.
class VoteScreenCloser : public VoteDelegate {
  public:
    // The screen is held weakly: the closer neither keeps the vote screen alive nor acts once it
    // is gone.
    explicit VoteScreenCloser(std::weak_ptr<kit::ViewController> screen) : screen_(std::move(screen)) {}
    void removeWindow() override {
        // Only a loaded view is taken out; a screen already released, or never shown, is left
        // alone.
        if (auto screen = screen_.lock(); screen && screen->isViewLoaded())
            screen->view()->removeFromSuperview();
    }

  private:
    std::weak_ptr<kit::ViewController> screen_;
};

bool endsWith(const std::string& text, std::string_view ending) {
    // The size check comes first, so compare never starts before the text: "Ab" against "_iPad" is
    // simply false.
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// Twins without the idiom in their names: the other idiom's twin is named otherwise.
const std::map<std::string, Idiom>& unsuffixedTwins() {
    // Read by shownBy for names without an idiom suffix; a name listed here shows on its idiom
    // only, e.g. TamvoCouponViewController on the tablet alone, while an unlisted name shows on
    // both.
    static const std::map<std::string, Idiom> twins{
        {"TamvoBindAccountViewController", Idiom::Phone},  // the tablet's TamvoBindViewController_iPad
        {"TamvoLogistListViewController", Idiom::Phone},   // TamvoExpressViewController_iPad
        {"TamvoMyAttentionViewController", Idiom::Phone},  // TamvoAttentionViewController_ipad
        {"TamvoMyCouponViewController", Idiom::Phone},     // TamvoCouponViewController
        {"TamvoServiceViewController", Idiom::Phone},      // TamvoServiceViewController_iPad
        {"TamvoReplayPostViewController", Idiom::Phone},   // TamvoReplayPostViewController_iPad
        {"TamvoNewPostViewController", Idiom::Phone},      // TamvoNewPostViewController_iPad
        {"TamvoThirdViewController", Idiom::Phone},        // the phone's login alone offers it
        {"TamvoCouponViewController", Idiom::Tablet},      // TamvoMyCouponViewController
        {"TamvoFeeViewController", Idiom::Tablet},         // the tablet forum's feedback pane
        {"TamvoProductFliterVC", Idiom::Phone},            // the phone search's keyword list
    };
    return twins;
}

// The tab a phone screen pushed by name lives in, by what it is about.
int phoneTabOf(const std::string& className) {
    // Checked in order, first matching part wins, case-sensitive: "TamvoGoodsComment_iPhone" gives
    // productsTab through "Goods"; a name matching none, such as "TamvoMyCouponViewController",
    // falls to moreTab.
    static const std::vector<std::pair<std::string_view, int>> rules{
        {"ShopCart", TamvoTourStop::cartTab},
        {"OrderPay", TamvoTourStop::cartTab},
        {"ChangeAddress", TamvoTourStop::cartTab},
        {"FillUserInfo", TamvoTourStop::productsTab},
        {"Recharge", TamvoTourStop::productsTab},
        {"Goods", TamvoTourStop::productsTab},
        {"DiscountPack", TamvoTourStop::productsTab},
        {"ShowOrder", TamvoTourStop::productsTab},
        {"ProductFliter", TamvoTourStop::productsTab},
        {"HD", TamvoTourStop::homeTab},
        {"CX", TamvoTourStop::homeTab},
        {"Activity", TamvoTourStop::homeTab},
        {"Promotion", TamvoTourStop::homeTab},
        {"Forum", TamvoTourStop::forumTab},
        {"Post", TamvoTourStop::forumTab},
        {"Vote", TamvoTourStop::forumTab},
        {"Collect", TamvoTourStop::forumTab},
        {"Friend", TamvoTourStop::forumTab},
        {"Group", TamvoTourStop::forumTab},
        {"SendMsg", TamvoTourStop::forumTab},
        {"MsgCenter", TamvoTourStop::forumTab},
        {"RightViewController", TamvoTourStop::forumTab},
        {"LeftViewController", TamvoTourStop::forumTab},
    };
    for (const auto& [part, tab] : rules)
        if (className.find(part) != std::string::npos) return tab;
    return TamvoTourStop::moreTab;
}

}  // namespace

// Filled by openingOf and describeOpening, read by openShowing: show picks the branch, and each
// other field is read only by the branch its comment names.
struct ScreenWalkTest::Opening {
    enum class Show {
        none,
        tab,      // the tab's own screen
        push,     // pushed on the phone tab's navigation
        present,  // presented over what shows
        pane,     // pushed on a pane of the tablet tab's screen
        parent,   // shown from the screen `parent`, itself opened where it shows
    };
    Show show = Show::none;
    int tab = TamvoTourStop::homeTab;
    // Show::pane: the navigation in the tab's screen it is pushed on.
    TamvoTourStop::PaneFinder pane;
    // Show::tab: a side menu of the tab's screen, slid out.
    enum class Side { none, left, right };
    Side sideMenu = Side::none;
    // Presented inside a navigation of its own, its bar hidden, as the root
    // presents the login.
    bool inNavigation = false;
    // Show::parent: the screen it is shown from, and how: what that screen
    // does to open it (a row tapped), else pushed on that screen's
    // navigation or presented over it.
    std::string parent;
    // The sample item the parent shows when it is not its own (a goods of another kind).
    std::string parentItem;
    // When set, the parent opens the screen itself and openShowing finds it through keptBy or
    // shownScreenOf; when empty, openShowing makes the screen and pushes or presents it on the
    // parent.
    std::function<void(kit::ViewController& parent)> openFrom;
    // Where the parent keeps what openFrom opened, when it is no child screen of it.
    std::function<std::shared_ptr<kit::ViewController>(kit::ViewController& parent)> keptBy;
    // Read only without openFrom; a parent with no navigation gets the screen presented even when
    // this is true.
    bool pushedOnParent = true;
    // Placed as the tour stop of this name places its screen.
    std::string placedLike;
    // Made as this tour stand-in: the screen's class handed the tour's item.
    std::string standIn;
    // Hands the screen its sample item before it shows.
    Step hand;
    // What the program does once the screen shows (a thread asked for).
    Step shown;
    // Gets what the screen's opener needs the member to hold on the server,
    // as a person gets it, once earlier sends used it up.
    std::function<void()> prepare;
};

void ScreenWalkTest::SetUp() {
    ScreenRoadTest::SetUp();
    // With SetUp already failed there may be no program or server to hook into.
    if (HasFatalFailure()) return;
    // Taken right after the launch: the classes it registered are the ones walkedScreens filters.
    launchedNames_ = kit::ClassRegistry::shared().names();
    sampleServer().setRequestObserver([this](const server::RequestRecord& record) {
        // Swaps this thread's gathered tables out, leaving the list empty for its next request;
        // {"orders","members","orders"} becomes {"members","orders"} after the sort and unique.
        AnsweredRequest answered{record, std::exchange(tablesChangedHere(), {})};
        std::sort(answered.changed.begin(), answered.changed.end());
        answered.changed.erase(std::unique(answered.changed.begin(), answered.changed.end()),
                               answered.changed.end());
        // The observer runs on server threads while the test reads requests_ on its own, hence the
        // lock on every access.
        std::lock_guard lock(requestsMutex_);
        requests_.push_back(std::move(answered));
    });
    watchServerWrites();
}

void ScreenWalkTest::watchServerWrites() {
    // A handler writes and is reported on the server thread that took its
    // request: what that thread committed since it last reported is the request's.
    sampleServer().database().addChangeListener([](const std::vector<std::string>& tables) {
        auto& changed = tablesChangedHere();
        changed.insert(changed.end(), tables.begin(), tables.end());
    });
}

void ScreenWalkTest::TearDown() {
    // The observer captures this, so it is cleared before the fixture starts coming down.
    sampleServer().setRequestObserver({});
    ScreenRoadTest::TearDown();
}

std::vector<server::RequestRecord> ScreenWalkTest::serverRequests() const {
    // A copy taken under the lock, so the caller reads a fixed list while server threads keep
    // appending.
    std::lock_guard lock(requestsMutex_);
    std::vector<server::RequestRecord> records;
    records.reserve(requests_.size());
    for (const auto& answered : requests_) records.push_back(answered.record);
    return records;
}

std::vector<ScreenWalkTest::AnsweredRequest> ScreenWalkTest::answeredRequests() const {
    std::lock_guard lock(requestsMutex_);
    return requests_;
}

std::size_t ScreenWalkTest::answeredCount() const {
    std::lock_guard lock(requestsMutex_);
    return requests_.size();
}

bool ScreenWalkTest::shownBy(const std::string& className, Idiom idiom) {
    // Both spellings of each suffix count; "TamvoGoodsVC_iPad" asked for the phone gives false.
    const bool phoneName = endsWith(className, "_iPhone") || endsWith(className, "_iphone");
    const bool tabletName = endsWith(className, "_iPad") || endsWith(className, "_ipad");
    // A suffixed name decides by its suffix alone, without the twin table.
    if (phoneName || tabletName) return phoneName == (idiom == Idiom::Phone);
    const auto twin = unsuffixedTwins().find(className);
    return twin == unsuffixedTwins().end() || twin->second == idiom;
}

std::vector<std::string> ScreenWalkTest::walkedScreens() const {
    std::vector<std::string> walked;
    for (const auto& name : launchedNames_)
        if (shownBy(name, idiom())) walked.push_back(name);
    // Sorted, so the walk's order does not depend on the registry's.
    std::sort(walked.begin(), walked.end());
    return walked;
}

const std::map<std::string, std::string>& ScreenWalkTest::unopenable(Idiom idiom) {
    static const std::map<std::string, std::string> phone{
        {app_screens::kPhoneRoot, "the root itself: every other screen shows inside it"},
    };
    static const std::map<std::string, std::string> tablet{
        {app_screens::kTabletRoot, "the root itself: every other screen shows inside it"},
    };
    // Each idiom has one entry, its root; every other screen is opened inside it.
    return idiom == Idiom::Tablet ? tablet : phone;
}

std::string ScreenWalkTest::sampleValue(const std::string& query) {
    // The query's first row, read from its "value" column.
    auto row = sampleServer().database().queryOne(query);
    if (!row) {
        ADD_FAILURE() << "the sample data holds nothing for " << query;
        // A non-fatal failure and an empty string; the callers that parse it turn an empty value
        // into "0" before std::stoll.
        return {};
    }
    return row->text("value");
}

// Leaves opening untouched when no case matches. Several cases set only placedLike, standIn, hand
// or shown and leave show at none, so openingOf still places those screens by their tour stop.
void ScreenWalkTest::describeOpening(const std::string& className, const std::string& item,
                                     Opening& opening) {
    const bool tablet = idiom() == Idiom::Tablet;
    // "TamvoGoodsVC" becomes "TamvoGoodsVC_iPad" on the tablet and "TamvoGoodsVC_iPhone" on the
    // phone.
    const auto twin = [&](const std::string& stem) { return stem + (tablet ? "_iPad" : "_iPhone"); };
    const auto onParent = [&](std::string parent, bool pushed = true) {
        opening.show = Opening::Show::parent;
        opening.parent = std::move(parent);
        opening.pushedOnParent = pushed;
    };
    const auto goodsDetail = twin("TamvoGoodsVC");
    // The goods detail's rows open its pages, comments, packages and show-orders.
    const auto fromGoodsRow = [&](int row) {
        onParent(goodsDetail);
        opening.openFrom = [row](kit::ViewController& parent) {
            if (auto* detail = dynamic_cast<TamvoGoodsVC*>(&parent); detail && detail->goodsTableView())
                detail->goodsTableView(*detail->goodsTableView(), kit::IndexPath::forRow(row, 0));
        };
    };

    if (className == app_screens::loginScreen(idiom())) {
        // As the root presents it whenever a login is asked for.
        opening.show = Opening::Show::present;
        opening.inNavigation = true;
    } else if (className == twin("TamvoRegistViewController")) {
        // Pushed over the login on the phone; presented over it on the tablet.
        onParent(app_screens::loginScreen(idiom()), !tablet);
    } else if (className == twin("TamvoFindWordViewController")) {
        // Always presented over the login; hand fills in the demo member's number before it shows.
        onParent(app_screens::loginScreen(idiom()), false);
        opening.hand = [](kit::ViewController& screen) {
            if (auto* retrieval = dynamic_cast<TamvoPhoneNumberScreen*>(&screen))
                retrieval->setPhoneNum(kDemoUser);
        };
    } else if (className == "TamvoThirdViewController" || className == "TamvoBindViewController_iPad") {
        // Shown once an outside account that no member holds has logged in.
        onParent(app_screens::loginScreen(idiom()));
        opening.hand = [](kit::ViewController& screen) {
            const sys::OutsideAccount account{"sinaweibo", "walk-account", "walk-token", "样例用户"};
            if (auto* choice = dynamic_cast<TamvoThirdViewController*>(&screen)) choice->setUseId(account);
            if (auto* bind = dynamic_cast<TamvoBindViewController_iPad*>(&screen)) bind->setUseId(account);
        };
    } else if (className == "TamvoBindAccountViewController") {
        onParent("TamvoThirdViewController");
        opening.openFrom = [](kit::ViewController& parent) {
            if (auto* choice = dynamic_cast<TamvoThirdViewController*>(&parent)) choice->firstClick();
        };
    } else if (className == twin("TamvoFillUserInfoVC")) {
        // The buyer form a contract goods' detail pushes for its chosen variant.
        onParent(goodsDetail);
        // The smallest id among combo goods, so the parent detail shows goods that offer the buyer
        // form.
        opening.parentItem = sampleValue("SELECT MIN(id) AS value FROM goods WHERE sale_type = 'combo'");
        opening.openFrom = [this](kit::ViewController& parent) {
            auto* detail = dynamic_cast<TamvoGoodsVC*>(&parent);
            if (!detail) return;
            GoodsDetailSteps steps(host());
            // The variant is chosen before the buy button is tapped; a missing button leaves the
            // form unopened and openShowing reports it.
            steps.chooseVariant(*detail, "购买套餐");
            if (auto* buy = steps.button("购买套餐")) steps.tapView(*buy, *detail);
        };
    } else if (className == goodsDetail) {
        // No show is set here: openingOf places the detail like that tour stop. The item is the
        // caller's, else the smallest goods id.
        opening.placedLike = tablet ? kGoodsTourDetailTablet : kGoodsTourDetailPhone;
        const auto goods = !item.empty() ? item : sampleValue("SELECT MIN(id) AS value FROM goods");
        opening.hand = [goods](kit::ViewController& screen) {
            if (auto* detail = dynamic_cast<TamvoGoodsVC*>(&screen))
                detail->setProductInfoDict({{"goodsId", goods}});
        };
    } else if (className == twin("TamvoGoodsInfoVC")) {
        fromGoodsRow(0);
    } else if (className == twin("TamvoGoodsComment")) {
        fromGoodsRow(1);
    } else if (className == twin("TamvoDiscountPack")) {
        fromGoodsRow(2);
    } else if (className == twin("TamvoShowOrderList")) {
        fromGoodsRow(4);
    } else if (className == twin("TamvoShowOrderDetail")) {
        onParent(twin("TamvoShowOrderList"));
        opening.openFrom = [this](kit::ViewController& parent) {
            auto* list = dynamic_cast<TamvoShowOrderListVC*>(&parent);
            auto first =
                list ? list->showTableView().cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)) : nullptr;
            if (first) host().tap(*first);
        };
    } else if (className == twin("TamvoShowOrderReply")) {
        onParent(twin("TamvoShowOrderDetail"));
        opening.openFrom = [this](kit::ViewController& parent) { tapTitled(parent, "回复"); };
    } else if (className == twin("TamvoHDVC")) {
        opening.standIn = tablet ? "TamvoTourActivity_iPad" : "TamvoTourActivity_iPhone";
    } else if (className == twin("TamvoHDDetailVC")) {
        opening.standIn = tablet ? "TamvoTourActivityGoods_iPad" : "TamvoTourActivityGoods_iPhone";
    } else if (className == twin("TamvoCXVC")) {
        opening.standIn = tablet ? "TamvoTourPromotion_iPad" : "TamvoTourPromotion_iPhone";
    } else if (className == "TamvoProductFliterVC_iPhone") {
        opening.standIn = "TamvoTourGoodsList_iPhone";
    } else if (className == "TamvoProductFliterVC") {
        // The search's keyword list, pushed where the search was made.
        opening.placedLike = tablet ? kGoodsTourDetailTablet : kGoodsTourDetailPhone;
        opening.hand = [](kit::ViewController& screen) {
            if (auto* list = dynamic_cast<TamvoProductFliterVC*>(&screen)) list->setKeyWords("手机");
        };
    } else if (className == app_screens::orderPayScreen(idiom())) {
        opening.standIn = tablet ? "CheckoutTourSettlement_iPad" : "CheckoutTourSettlement_iPhone";
    } else if (className == "TamvoChangeAddressViewController_iPhone") {
        // As the settlement's address box opens it: in a navigation of its own over the settlement.
        onParent(app_screens::orderPayScreen(idiom()));
        opening.openFrom = [this](kit::ViewController& parent) {
            auto chooser = std::make_shared<TamvoChangeAddressViewController_iPhone>();
            // The parent serves as the chooser's delegate; a parent that is no
            // ChangeAddressDelegate gives the chooser a null one.
            chooser->setDelegate(std::dynamic_pointer_cast<ChangeAddressDelegate>(parent.shared_from_this()));
            showPresented(parent, chooser, true);
        };
    } else if (className == twin("TamvoCommentViewController") ||
               className ==
                   (tablet ? "TamvoBaskViewController_iPad" : "TamvoBaskOrderViewController_iPhone")) {
        // 评价 or 晒单 on a paid order's card in the history, then the sheet's first line.
        const bool comment = className == twin("TamvoCommentViewController");
        onParent(tablet ? "TamvoorderViewController_iPad" : "TamvoHistoryOrderViewController_iPhone");
        // Runs before the parent opens, so the history already holds a line the composer can take.
        opening.prepare = [this, comment] { keepALineToMark(comment); };
        opening.openFrom = [this, comment, tablet](kit::ViewController& parent) {
            auto* list = dynamic_cast<TamvoOrderListViewController*>(&parent);
            if (!list) return;
            // The tablet's order screen opens on another list: the history tab is tapped and
            // settled before the cards are searched.
            if (auto* tabs = dynamic_cast<TamvoorderViewController_iPad*>(list); tablet && tabs) {
                host().tap(tabs->tab(OrderListModel::kHistory));
                settle();
            }
            openOrderLineComposer(*list, comment);
        };
    } else if (className == "TamvoFeeViewController") {
        // The board menu's 反馈 lays the form over the forum pane.
        onParent("TamvoForumViewController_iPad");
        opening.openFrom = [this](kit::ViewController&) { tapText(host(), "反馈"); };
        // The form is laid over the pane rather than opened as a child screen, so shownScreenOf
        // would not find it: it is read from the forum's right pane.
        opening.keptBy = [](kit::ViewController& parent) -> std::shared_ptr<kit::ViewController> {
            auto pane = findController<TamvoForumRightVC_iPad>(parent.shared_from_this());
            return pane && pane->feeBackCtr() ? pane->feeBackCtr()->shared_from_this() : nullptr;
        };
    } else if (className == "TamvoHistoryOrderViewController_iPhone") {
        // The order menu's rows open the lists of each kind; the history holds the paid orders.
        onParent("TamvoOrderViewController_iPhone");
        opening.openFrom = [this](kit::ViewController& parent) {
            auto* menu = dynamic_cast<TamvoOrderViewController_iPhone*>(&parent);
            // The menu's row index is the history list's constant, in section 0.
            auto row = menu ? menu->moreTableView().cellForRowAtIndexPath(
                                  kit::IndexPath::forRow(OrderListModel::kHistory, 0))
                            : nullptr;
            if (row) host().tap(*row);
        };
    } else if (className == "TamvoFunctionViewController_iPad") {
        // The more page presents it over everything.
        opening.show = Opening::Show::present;
        opening.tab = TamvoTourStop::moreTab;
    } else if (className == twin("TamvoLogistViewController")) {
        // The demo member's smallest paid order; the route screen is handed its id.
        const auto order = sampleValue(
            "SELECT MIN(o.id) AS value FROM orders o JOIN members m ON m.id = o.member_id"
            " WHERE m.username = '" +
            std::string(kDemoUser) + "' AND o.state = 'paid'");
        opening.hand = [order](kit::ViewController& screen) {
            if (auto* route = dynamic_cast<TamvoLogistViewController*>(&screen)) route->setLogistId(order);
        };
    } else if (className == twin("TamvoVoteViewController")) {
        const auto thread = sampleValue("SELECT MIN(thread_id) AS value FROM forum_vote_items");
        const auto title = sampleValue("SELECT title AS value FROM forum_threads WHERE id = " + thread);
        // votePresenter_ keeps the closer alive for the screen's whole life, since the screen is
        // given only a shared pointer the fixture also holds.
        opening.hand = [this, thread, title](kit::ViewController& screen) {
            if (auto* vote = dynamic_cast<TamvoVoteViewController*>(&screen)) {
                // An empty sample value becomes thread 0 rather than throwing in std::stoll.
                vote->setTopicId(std::stoll(thread.empty() ? "0" : thread));
                vote->setPostTitle(title);
                votePresenter_ = std::make_shared<VoteScreenCloser>(screen.shared_from_this());
                vote->setVoteDelegate(votePresenter_);
            }
        };
    } else if (className == twin("TamvoPostContentViewController")) {
        // The thread with the most floors, so the content screen shows the longest discussion.
        const auto thread = sampleValue(
            "SELECT thread_id AS value FROM forum_floors GROUP BY thread_id ORDER BY COUNT(*) DESC LIMIT 1");
        const auto title = sampleValue("SELECT title AS value FROM forum_threads WHERE id = " + thread);
        // Runs after the screen shows, then the screen settles again.
        opening.shown = [thread, title](kit::ViewController& screen) {
            if (auto* view = dynamic_cast<TamvoPostContentViewController*>(&screen))
                view->showThread(std::stoll(thread.empty() ? "0" : thread), title, "手机资讯区");
        };
    } else if (className ==
               (tablet ? "TamvoReplayPostViewController_iPad" : "TamvoReplayPostViewController")) {
        onParent(twin("TamvoPostContentViewController"));
        opening.openFrom = [](kit::ViewController& parent) {
            if (auto* view = dynamic_cast<TamvoPostContentViewController*>(&parent)) view->replyClick();
        };
    } else if (className == twin("TamvoEditGroupVC")) {
        onParent(twin("TamvoFriendListVC"));
        opening.openFrom = [](kit::ViewController& parent) {
            // A throwaway button tagged 0 is the sender, so the handler edits the first group.
            kit::Button firstGroup;
            firstGroup.setTag(0);
            if (auto* friends = dynamic_cast<TamvoFriendListVC*>(&parent))
                friends->tableHeaderEditBtnTapped(firstGroup);
        };
    } else if (className == twin("TamvoSendMsg")) {
        onParent(twin("TamvoFriendListVC"));
        opening.openFrom = [this](kit::ViewController& parent) {
            auto* friends = dynamic_cast<TamvoFriendListVC*>(&parent);
            if (!friends) return;
            // The first group is opened first when closed, and half a second of clock lets its
            // rows appear before row 0 is tapped.
            if (!friends->model().isOpen(0)) {
                kit::Button firstGroup;
                firstGroup.setTag(0);
                friends->tableHeaderIndicatorBtnTapped(firstGroup);
                host().advance(0.5);
            }
            auto first = friends->friendListTB().cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0));
            if (first) host().tap(*first);
        };
    } else if (className ==
               (tablet ? "TamvoAddressInfoViewController_iPad" : "TamvoDetailAddressViewController_iPhone")) {
        onParent(twin("TamvoAddressViewController"));
        // The address list must hold a row to tap; the walk's deletes may have emptied it.
        opening.prepare = [this] { keepAnAddress(); };
        opening.openFrom = [this](kit::ViewController& parent) {
            auto* addresses = dynamic_cast<TamvoAddressViewController*>(&parent);
            auto first = addresses
                             ? addresses->tableView().cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0))
                             : nullptr;
            if (first) host().tap(*first);
        };
    } else if (className == TamvoForumViewController_iPhone::kLeftMenu ||
               className == "TamvoRightViewController_iPhone") {
        // The forum's side menus, slid out over the community tab.
        const bool left = className == TamvoForumViewController_iPhone::kLeftMenu;
        opening.show = Opening::Show::tab;
        opening.tab = TamvoTourStop::forumTab;
        // Shown as the tab's screen with the menu slid out: openShowing taps the forum bar's
        // button.
        opening.sideMenu = left ? Opening::Side::left : Opening::Side::right;
    }
}

bool ScreenWalkTest::needsLogin(const std::string& className) {
    // A tab's own screen needs no login.
    for (const auto& tab : TamvoTabTable::tabs())
        if (tab.className(idiom()) == className) return false;
    // The member's own screens without a tour stop: their openers ask for a
    // login first (a guest's tap on a vote thread opens the thread instead).
    static const std::vector<std::string_view> memberStems{"TamvoLogistViewController",
                                                           "TamvoMyCouponViewController",
                                                           "TamvoCouponViewController",
                                                           "TamvoMyAttentionViewController",
                                                           "TamvoAttentionViewController",
                                                           "TamvoNewAddressViewController",
                                                           "TamvoPasswordViewController",
                                                           "TamvoSignViewController",
                                                           "TamvoFriendSearchListVC",
                                                           "TamvoEditGroupVC",
                                                           "TamvoSendMsg",
                                                           "TamvoReplayPostViewController",
                                                           "TamvoCommentViewController",
                                                           "TamvoBaskOrderViewController",
                                                           "TamvoBaskViewController",
                                                           "TamvoShowOrderReply",
                                                           "TamvoVoteViewController",
                                                           "TamvoFeeViewController"};
    // rfind at 0 is a prefix test: "TamvoSendMsg_iPad" starts with "TamvoSendMsg" and needs a
    // login.
    for (auto stem : memberStems)
        if (className.rfind(stem, 0) == 0) return true;
    Opening opening;
    std::string why;
    if (!openingOf(className, {}, opening, why)) return false;
    // As the tour shows it (the member's own screens log in first), else as its opener does.
    for (const auto& name : {className, opening.standIn, opening.placedLike}) {
        for (const auto& stop : TamvoTourStops::of(idiom()))
            if (!name.empty() && stop.className == name) return stop.loggedIn;
    }
    // Otherwise it needs a login only when its parent does, asked the same way up the chain of
    // parents.
    return opening.show == Opening::Show::parent && needsLogin(opening.parent);
}

bool ScreenWalkTest::openingOf(const std::string& className, const std::string& item, Opening& opening,
                               std::string& why) {
    const auto& tabs = TamvoTabTable::tabs();
    // The tab table comes first: a tab's own screen is opened by tapping its tab.
    for (int index = 0; index < TamvoTabTable::kCount; ++index) {
        if (tabs[size_t(index)].className(idiom()) == className) {
            opening.show = Opening::Show::tab;
            opening.tab = index;
            return true;
        }
    }
    describeOpening(className, item, opening);
    // A show chosen by describeOpening wins; the tour stops are looked up only when it left show
    // at none.
    if (opening.show != Opening::Show::none) return true;

    // The stop is looked up by placedLike, else standIn, else the class itself: the goods detail
    // is placed like its tour stop.
    const std::string placedLike = !opening.placedLike.empty() ? opening.placedLike
                                   : !opening.standIn.empty()  ? opening.standIn
                                                               : className;
    const auto stops = TamvoTourStops::of(idiom());
    const auto stop = std::find_if(stops.begin(), stops.end(),
                                   [&](const TamvoTourStop& each) { return each.className == placedLike; });
    // phoneTabOf gives the default tab; only a pane stop overrides it.
    opening.tab = phoneTabOf(className);
    if (stop != stops.end() && stop->show == TamvoTourStop::Show::inPane) {
        opening.tab = stop->tab;
        opening.pane = stop->pane;
        // A pane stop without a pane finder is shown as the tab's screen itself.
        opening.show = stop->pane ? Opening::Show::pane : Opening::Show::tab;
    } else if (stop != stops.end() && stop->show == TamvoTourStop::Show::present) {
        opening.show = Opening::Show::present;
    } else if (idiom() == Idiom::Phone) {
        opening.show = Opening::Show::push;
    } else {
        // The tablet's screens without a stop show in the pane of the tab
        // they belong to (the forum's, the more page's, the goods list's).
        opening.show = Opening::Show::pane;
        opening.pane = TamvoTourStop::rightPane;
    }
    (void)why;
    return true;
}

void ScreenWalkTest::openOrderLineComposer(TamvoOrderListViewController& list, bool comment) {
    // Which mark a line must lack: commented or shown.
    const char* doneKey = comment ? OrderListModel::kCommentKey : OrderListModel::kShowOrderKey;
    const auto& orders = list.model().orders();
    for (std::size_t i = 0; i < orders.size(); ++i) {
        if (!orders[i] || !orders[i]->orderArray()) continue;
        const auto& lines = *orders[i]->orderArray();
        // An order whose every line carries the mark is skipped; one with no lines too, since
        // all_of over none is true.
        if (std::all_of(lines.begin(), lines.end(),
                        [&](const auto& line) { return base::json::boolValue(line, doneKey); }))
            continue;
        // The card scrolled to the top, its button tapped, the sheet's first line chosen.
        list.orderTable().scrollToRowAtIndexPath(kit::IndexPath::forRow(int(i), 0),
                                                 kit::TableViewScrollPosition::Top, false);
        // A tenth of a second lets the scroll lay out the card's cells before the button is
        // searched.
        host().advance(0.1);
        const std::string title = comment ? "评价" : "晒单";
        auto* button = host().find<TamvoCustomOrderButton>([&](TamvoCustomOrderButton& each) {
            return each.orderId() == orders[i]->orderId() && each.currentTitle() == title &&
                   host::HeadlessHost::isVisible(each);
        });
        // A missing or refused button returns quietly; openShowing then reports that the parent
        // did not open the screen.
        if (!button || !host().tap(*button)) return;
        host().advance(0.5);
        auto sheets = kit::ActionSheet::visibleSheets();
        if (sheets.empty() || sheets.back()->buttons().empty()) return;
        // The sheet's first button, the first line of the order.
        host().tap(*sheets.back()->buttons().front());
        return;
    }
    ADD_FAILURE() << "the history lists no paid line left to " << (comment ? "comment on" : "show");
}

void ScreenWalkTest::keepALineToMark(bool comment) {
    const char* doneKey = comment ? OrderListModel::kCommentKey : OrderListModel::kShowOrderKey;
    // Among the orders the history's first page shows: those the composer's opener reaches.
    auto shown = ordersOfType(OrderListModel::kHistory);
    // Only the first kPageSize orders count: those are the cards the opener's list shows.
    if (shown.size() > std::size_t(OrderListModel::kPageSize)) shown.resize(OrderListModel::kPageSize);
    for (const auto& order : shown) {
        if (!order || !order->orderArray()) continue;
        const auto& lines = *order->orderArray();
        // One unmarked line in any of them is enough, and nothing is bought.
        if (std::any_of(lines.begin(), lines.end(),
                        [&](const auto& line) { return !base::json::boolValue(line, doneKey); }))
            return;
    }
    // Everything she bought carries it: she buys a small thing and pays it
    // (sent to an address of hers, which the walk's deletes may have taken).
    keepAnAddress();
    // The cheap category keeps the demo balance able to pay every order the walk buys.
    const auto goods = pickCartGoods(1, kSmallGoodsCategory);
    // No goods picked gives an empty id, which the expectation below reports.
    const auto order = goods.empty() ? std::string() : saveOrderOf(goods.front());
    EXPECT_TRUE(!order.empty() && payFromBalance(order))
        << "bought nothing new to " << (comment ? "comment on" : "show");
}

void ScreenWalkTest::keepAnAddress() {
    auto addresses = Pending<TamvoShopCartManager::Addresses>::make();
    TamvoShopCartManager::shopCartManager()->getAddressList(addresses->shopSuccess(), addresses->failure());
    EXPECT_TRUE(await(addresses));
    // An address is added only when the list arrived and is empty; a failed fetch leaves value
    // unset and adds nothing.
    if (addresses->value && addresses->value->empty()) addAddress("赵新");
}

bool ScreenWalkTest::tapTitled(kit::ViewController& screen, const std::string& title) {
    auto* button = host().find<kit::Button>([&](kit::Button& each) {
        // The button must carry the title, be visible and lie under the screen's loaded view; the
        // first such button found is tapped.
        return each.currentTitle() == title && host::HeadlessHost::isVisible(each) && screen.isViewLoaded() &&
               each.isDescendantOf(screen.view().get());
    });
    return button && host().tap(*button);
}

std::shared_ptr<kit::ViewController> ScreenWalkTest::openWhereShown(const std::string& className) {
    return openShowing(className, {}, true);
}

std::shared_ptr<kit::ViewController> ScreenWalkTest::openShowing(const std::string& className,
                                                                 const std::string& item, bool outermost) {
    // The other idiom's twin and the roots are refused before anything opens.
    if (!shownBy(className, idiom())) {
        ADD_FAILURE() << className << " is the other idiom's twin";
        return nullptr;
    }
    if (auto reason = unopenable(idiom()).find(className); reason != unopenable(idiom()).end()) {
        ADD_FAILURE() << className << " cannot be opened by the walk: " << reason->second;
        return nullptr;
    }
    Opening opening;
    std::string why;
    if (!openingOf(className, item, opening, why)) {
        ADD_FAILURE() << className << ": " << why;
        return nullptr;
    }
    // prepare runs before any parent or tab opens, so the server already holds what the opener
    // needs.
    if (opening.prepare) opening.prepare();
    const auto make = [&] {
        screenAboutToOpen();
        auto screen = createScreen(opening.standIn.empty() ? className : opening.standIn, className);
        if (screen && opening.hand) opening.hand(*screen);
        return screen;
    };
    std::shared_ptr<kit::ViewController> screen;
    if (opening.show == Opening::Show::parent) {
        // The parent opens with outermost false, so it always settles completely before the child
        // is opened on it.
        auto parent = openShowing(opening.parent, opening.parentItem, false);
        if (!parent) {
            ADD_FAILURE() << className << ": its opener " << opening.parent << " did not open";
            return nullptr;
        }
        if (opening.openFrom) {
            screenAboutToOpen();
            opening.openFrom(*parent);
            settleOpened(outermost);
            // The screen the parent opened is read from keptBy, else found visible in the tree by
            // its class.
            screen = opening.keptBy ? opening.keptBy(*parent) : shownScreenOf(className);
            if (!screen) {
                ADD_FAILURE() << className << ": " << opening.parent << " did not open it";
                return nullptr;
            }
        } else {
            screen = make();
            auto* navigation = parent->navigationController();
            // Pushed on the parent's navigation when asked and possible, otherwise presented over
            // it.
            if (opening.pushedOnParent && navigation) {
                navigation->pushViewController(screen, false);
            } else {
                showPresented(*parent, screen, opening.inNavigation);
            }
        }
    } else {
        // The tab's own screen is the one asked for; a side menu's tab is its opener.
        const bool ownTab = opening.show == Opening::Show::tab && opening.sideMenu == Opening::Side::none;
        // Only the asked screen's own tab, at the outermost level and with openWithoutWaiting_, is
        // tapped without waiting, so its first loads are still under way when the test looks.
        if (!tapTab(opening.tab, !(outermost && openWithoutWaiting_ && ownTab))) {
            ADD_FAILURE() << className << ": the root shows no tab " << opening.tab + 1;
            return nullptr;
        }
        auto tab = tabScreen(opening.tab);
        if (!tab) {
            ADD_FAILURE() << className << ": tab " << opening.tab + 1 << " shows no screen";
            return nullptr;
        }
        switch (opening.show) {
            case Opening::Show::tab:
                screen = tab;
                if (opening.sideMenu != Opening::Side::none) {
                    // Slid out by the forum bar's buttons, as a person opens them.
                    const bool left = opening.sideMenu == Opening::Side::left;
                    // The forum bar's toggles are told apart only by their exact frames.
                    const gfx::Rect toggle = left ? gfx::Rect{7, 10, 35, 32} : gfx::Rect{275, 10, 35, 32};
                    auto* button = host().find<kit::Button>([&](kit::Button& each) {
                        return each.frame() == toggle && host::HeadlessHost::isVisible(each);
                    });
                    auto menu = findController<SideMenuController>(tab);
                    screenAboutToOpen();
                    if (!button || !menu || !host().tap(*button)) {
                        ADD_FAILURE() << className << ": the forum bar shows no button that slides it out";
                        return nullptr;
                    }
                    // The screen answered is the menu's left or right controller, not the tab's
                    // screen.
                    screen = left ? menu->leftViewController() : menu->rightViewController();
                }
                break;
            case Opening::Show::push: {
                auto* navigation = tab->navigationController();
                if (!navigation) {
                    ADD_FAILURE() << className << ": tab " << opening.tab + 1
                                  << " has no navigation to push on";
                    return nullptr;
                }
                screen = make();
                // The phone's screens pushed from a tab cover its bar.
                if (screen) screen->setHidesBottomBarWhenPushed(true);
                if (screen) navigation->pushViewController(screen, false);
                break;
            }
            case Opening::Show::present:
                screen = make();
                // showPresented climbs to the top of the root's presentation chain before
                // presenting.
                if (screen) showPresented(*root(), screen, opening.inNavigation);
                break;
            case Opening::Show::pane: {
                auto* navigation = opening.pane ? opening.pane(*tab) : nullptr;
                if (!navigation) {
                    ADD_FAILURE() << className << ": tab " << opening.tab + 1 << " shows no pane for it";
                    return nullptr;
                }
                screen = make();
                if (screen) navigation->pushViewController(screen, false);
                break;
            }
            case Opening::Show::parent:
            case Opening::Show::none:
                break;
        }
    }
    if (!screen) {
        ADD_FAILURE() << className << " was not made";
        return nullptr;
    }
    // Settled once after the screen shows, and again after shown's step, so its requests are
    // answered before returning.
    settleOpened(outermost);
    if (opening.shown) {
        opening.shown(*screen);
        settleOpened(outermost);
    }
    return screen;
}

void ScreenWalkTest::showPresented(kit::ViewController& over,
                                   const std::shared_ptr<kit::ViewController>& screen, bool inNavigation) {
    kit::ViewController* top = &over;
    while (auto presented = top->presentedViewController()) top = presented.get();
    std::shared_ptr<kit::ViewController> shown = screen;
    if (inNavigation) {
        auto navigation = std::make_shared<kit::NavigationController>(screen);
        // The navigation's bar is hidden, as the root presents the login.
        navigation->setNavigationBarHidden(true);
        shown = navigation;
    }
    top->presentViewController(shown, false);
}

void ScreenWalkTest::settle() {
    idle();
    // A HUD goes on the clock (a message's time, its fade): what shows has
    // settled once it is gone; one that stays half a minute never ends.
    for (int step = 0; step < 30; ++step) {
        const auto* overlay = ProgressHUD::sharedView()->overlayWindow();
        if (!overlay || overlay->isHidden()) break;
        host().advance(1.0);
        idle();
    }
}

void ScreenWalkTest::settleOpened(bool outermost) {
    // Only the outermost screen of an opening without waiting runs just what is queued; parents
    // and other openings settle fully.
    if (outermost && openWithoutWaiting_)
        host().settle();
    else
        settle();
}

std::shared_ptr<kit::ViewController> ScreenWalkTest::shownScreenOf(const std::string& className) {
    // A throwaway instance from the registry gives the class's dynamic type; an unregistered name
    // gives null.
    auto probe = kit::ClassRegistry::shared().create(className);
    if (!probe) return nullptr;
    const std::type_info& type = typeid(*probe);
    std::shared_ptr<kit::ViewController> found;
    std::function<void(const std::shared_ptr<kit::ViewController>&)> visit =
        [&](const std::shared_ptr<kit::ViewController>& at) {
            if (!at) return;
            // A later visible match in the walk overwrites an earlier one, so the last visited
            // match is answered.
            if (typeid(*at) == type && at->isViewLoaded() && host::HeadlessHost::isVisible(*at->view()))
                found = at;
            for (const auto& child : at->childViewControllers()) visit(child);
            // After the children, the presented screen is visited, so presented screens are
            // searched as well.
            visit(at->presentedViewController());
        };
    visit(root());
    return found;
}

}  // namespace testing_support
