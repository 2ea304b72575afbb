/*
 * Shared behaviour of the phone and tablet more pages. viewDidLoad connects the table, the hub
 * buttons and the observed notifications to this controller, and updateLoginView sends each
 * notification on to the login hooks, the order count or showMember. showMember reads the login
 * manager's fetch states and fills the name and points lines only for what loaded; the parts that
 * could not be reached go to markUnreachedData. The subclass must build the table and buttons
 * through makeHubButtons, makeAvatar and makeMoreTable before viewDidLoad runs, because it uses
 * them directly, and it supplies row pictures, colours and taps through the pure virtual hooks.
 */
#include "member/TamvoMoreViewController.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "base/Settings.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/RemoteImageView.h"
#include "member/MemberRowArrow.h"
#include "member/TamvoCustomMoreButton.h"
#include "services/TamvoLoginManager.h"
#include "sys/Application.h"
#include "ui/TamvoNoNetworkMark.h"
#include "ui/WeakCalls.h"

namespace {

// Every name here is routed to updateLoginView; "changePic" is among them although updateLoginView
// acts on nothing for it.
const char* const kMoreObserved[] = {"userLogin",
                                     "userLogout",
                                     "changePic",
                                     "orderNumChange",
                                     "addOrderNum",
                                     "updataPersonInfo",
                                     TamvoLoginManager::kPointsChanged};

}  // namespace

TamvoMoreViewController::~TamvoMoreViewController() {
    // Unregisters this controller from the default notification center as it goes away.
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void TamvoMoreViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    // shared_from_this needs this controller to be owned by a shared_ptr by the time its view
    // loads; the casts give the table and buttons that same owner as data source, delegate and
    // target.
    auto self = std::static_pointer_cast<TamvoMoreViewController>(shared_from_this());
    moreTable_->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    moreTable_->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    // Every slot must already be filled by makeHubButtons, or this dereferences an empty pointer;
    // the tag each button carries is what hubButtonAction passes on.
    for (auto& button : hubButtons_)
        button->addTarget(self, &TamvoMoreViewController::hubButtonAction, kit::ControlEventTouchUpInside);
    for (const char* name : kMoreObserved)
        weak_calls::observe(self, name, &TamvoMoreViewController::updateLoginView);
    // The tab's page is made before any login; one made later shows the member at once.
    if (loggedIn()) {
        // userLoggedIn is the subclass hook; on the tablet it builds the panes, which is why the
        // tablet's viewDidLoad checks whether panes exist before making them.
        userLoggedIn();
        loadOrderData();
    }
}

void TamvoMoreViewController::viewWillAppear(bool animated) {
    kit::ViewController::viewWillAppear(animated);
    // Logged out, there is nothing of a member to ask for again.
    if (!loggedIn()) return;
    // Shown again: what of hers could not load is asked for again.
    TamvoLoginManager::shareManager()->loadWhatFailed();
    // The count is asked for again only when the last request failed and none is running, so
    // showing the page repeatedly never stacks requests.
    if (orderCount_.failed() && !orderCount_.isLoading()) loadOrderData();
}

bool TamvoMoreViewController::loggedIn() {
    return TamvoLoginManager::shareManager()->isLogin();
}

void TamvoMoreViewController::makeHubButtons(kit::View& container, const std::array<gfx::Rect, 4>& frames,
                                             const std::string& iconPrefix) {
    // Each button's tag is its index, the HubButton value, which hubButtonAction hands to
    // hubButtonTapped; frames[i] positions it.
    for (int i = 0; i < TamvoMoreMenu::hubButtonCount; ++i) {
        auto button = std::make_shared<TamvoCustomMoreButton>(frames[size_t(i)]);
        button->setTag(i);
        button->setContent(TamvoMoreMenu::hubIcon(iconPrefix, i), TamvoMoreMenu::hubCaptions()[size_t(i)]);
        container.addSubview(button);
        hubButtons_[size_t(i)] = button;
    }
}

void TamvoMoreViewController::makeAvatar(const gfx::Rect& frame) {
    userPic_ = std::make_shared<kit::RemoteImageView>(frame);
    // Placeholder and image are both the empty avatar, so something shows before any download and
    // when none arrives.
    userPic_->setPlaceholder(gfx::Image::named(kEmptyAvatar));
    userPic_->setImage(gfx::Image::named(kEmptyAvatar));
}

void TamvoMoreViewController::makeMoreTable(const gfx::Rect& frame) {
    // Plain style with no separators: the grouped look comes from the background pictures set in
    // cellForRowAtIndexPath.
    moreTable_ = std::make_shared<kit::TableView>(frame, kit::TableViewStyle::Plain);
    moreTable_->setBackgroundColor(gfx::Color::clear());
    moreTable_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    moreTable_->setShowsVerticalScrollIndicator(false);
}

void TamvoMoreViewController::showProfilePicture() {
    // The login's answer names her picture; the profile may name a newer one.
    const auto& path = TamvoLoginManager::shareManager()->imagePath();
    // An empty path leaves whatever picture already shows, such as the empty avatar.
    if (!path.empty()) userPic_->setImageURL(path, kit::ImageDownloader::Priority::Low);
}

void TamvoMoreViewController::showMember() {
    using Fetch = TamvoLoginManager::Fetch;
    const auto& member = *TamvoLoginManager::shareManager();
    const bool named = member.profileFetch() == Fetch::loaded;
    const bool counted = member.pointsFetch() == Fetch::loaded;
    // When the profile has not loaded, the line is emptied rather than filled with a default name.
    useNameLable_->setText(named ? nameText(member.userNickName()) : std::string());
    pointsView_->setHidden(!counted);
    creditsLable1_->setText(counted ? pointsText(member.credits()) : std::string());
    creditsLable2_->setText(counted ? pointsText(member.credits1()) : std::string());
    showProfilePicture();
    // A fetch that is neither loaded nor unreached (still under way, say) leaves its line empty
    // with no mark.
    markUnreachedData(member.profileFetch() == Fetch::unreached, member.pointsFetch() == Fetch::unreached);
}

void TamvoMoreViewController::markUnreachedData(bool nameUnreached, bool pointsUnreached) {
    if (!nameUnreached && !pointsUnreached) {
        // The mark is only detached, not released, so the next failure reuses it.
        if (memberMark_) memberMark_->removeFromSuperview();
        return;
    }
    // Made lazily once; its retry asks the manager to reload everything that failed.
    if (!memberMark_)
        memberMark_ = std::make_shared<TamvoNoNetworkMark>(
            [] { TamvoLoginManager::shareManager()->loadWhatFailed(); }, view());
    // On the first line that could not load: one 重新加载 asks for all of it.
    gfx::Rect line = nameUnreached ? useNameLable_->frame() : pointsView_->frame();
    // The height comes from the name line, so a mark placed on the points view spans one line
    // rather than the whole view.
    line.size.height = useNameLable_->frame().size.height;
    memberMark_->placeOn(line, useNameLable_->textAlignment());
    // The mark joins the panel that holds the name line; if that label has no superview, the mark
    // is not shown.
    if (auto* panel = useNameLable_->superview()) panel->addSubview(memberMark_);
}

TamvoNoNetworkMark* TamvoMoreViewController::memberMark() const {
    // Non-null only while attached, so a detached mark reads as none.
    return memberMark_ && memberMark_->superview() ? memberMark_.get() : nullptr;
}

void TamvoMoreViewController::askToLogIn(bool titled) {
    // `titled` decides whether the alert has a title; no delegate is passed, and "确定" is the only
    // button.
    auto alert = std::make_shared<kit::AlertView>(
        titled ? std::optional<std::string>("提示") : std::nullopt, std::string(kLoginFirst),
        std::weak_ptr<kit::AlertViewDelegate>(), std::string("确定"));
    alert->show();
}

std::string TamvoMoreViewController::pointsText(const std::string& stored) {
    char text[32];
    // strtod reads the leading number (text that is not a number gives 0), and "%.f" prints it
    // with precision zero, rounded: "12.6" becomes "13", "abc" becomes "0"; snprintf cuts the
    // output at 31 characters.
    std::snprintf(text, sizeof text, "%.f", std::strtod(stored.c_str(), nullptr));
    return text;
}

void TamvoMoreViewController::openStorePage() {
    sys::Application::shared().openURL(base::Settings::shared().string(base::setting::kAppStorePage));
}

// ---- Login state ----------------------------------------------------------------

void TamvoMoreViewController::updateLoginView(const base::Notification& notification) {
    const auto& name = notification.name;
    if (name == "userLogin") {
        userLoggedIn();
        loadOrderData();
    } else if (name == "userLogout") {
        // A count asked for before the logout belongs to nobody now.
        orderCount_.forget();
        // The badge drops to 0 and any mark is removed before the subclass resets the rest of the
        // panel.
        MyPhoneBtn().resetNum(0);
        markUnreachedData(false, false);
        userLoggedOut();
    } else if (name == "orderNumChange" || name == "addOrderNum") {
        // Any change to the orders is answered by asking for the whole count again.
        loadOrderData();
    } else if ((name == "updataPersonInfo" || name == TamvoLoginManager::kPointsChanged) && loggedIn()) {
        // Her profile or points loaded, could not load, or changed since
        // the login (the daily sign-in).
        showMember();
    }
    // "changePic" changes nothing here: the profile that follows brings the picture.
}

void TamvoMoreViewController::loadOrderData() {
    auto self = std::static_pointer_cast<TamvoMoreViewController>(shared_from_this());
    // The result arrives at countShown.
    orderCount_.load(weak_calls::call(self, &TamvoMoreViewController::countShown));
}

void TamvoMoreViewController::countShown(int count) {
    // MyPhoneBtn is the first hub button, the one carrying the waiting-order badge.
    MyPhoneBtn().resetNum(count);
}

void TamvoMoreViewController::hubButtonAction(kit::Control& sender) {
    hubButtonTapped(sender.tag());
}

// ---- Rows -------------------------------------------------------------------------

std::shared_ptr<kit::TableViewCell> TamvoMoreViewController::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    // Reuses a cell with kRowReuse where the table has one and makes a new one otherwise.
    auto cell = tableView.dequeueReusableCellWithIdentifier(kRowReuse);
    if (!cell) cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Default, kRowReuse);
    const int row = indexPath.row;
    cell->setBackgroundColor(gfx::Color::clear());
    // row runs from 0 to rowCount - 1, because numberOfRowsInSection reports rowCount.
    cell->textLabel().setText(TamvoMoreMenu::rowTitles()[size_t(row)]);
    cell->textLabel().setTextColor(rowTextColor());
    cell->textLabel().setFont(gfx::Font::boldSystem(16));
    cell->textLabel().setBackgroundColor(gfx::Color::clear());
    cell->setAccessoryType(kit::TableViewCellAccessoryType::DisclosureIndicator);
    // The arrow is set only when a cell is new; a reused cell keeps the one it has.
    if (!cell->accessoryView()) cell->setAccessoryView(member_rows::disclosureArrow());
    const auto stem = rowPictureStem();
    // Background views are made anew every time, so a reused cell gets the top, middle or bottom
    // piece for its new position, normal and pressed.
    cell->setBackgroundView(std::make_shared<kit::ImageView>(
        gfx::Image::named(TamvoMoreMenu::rowPicture(stem, row, TamvoMoreMenu::rowCount, false))));
    cell->setSelectedBackgroundView(std::make_shared<kit::ImageView>(
        gfx::Image::named(TamvoMoreMenu::rowPicture(stem, row, TamvoMoreMenu::rowCount, true))));
    return cell;
}

void TamvoMoreViewController::didSelectRowAtIndexPath(kit::TableView& tableView,
                                                      const kit::IndexPath& indexPath) {
    // Deselected, with animation, before the tap is handled, so no row is left highlighted.
    tableView.deselectRowAtIndexPath(indexPath, true);
    rowTapped(indexPath.row);
}
