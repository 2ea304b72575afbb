/*
 * Builds the phone more page and routes its taps. loadView makes the top bar with the hotline and
 * sign-in buttons, then the list, whose header is the member panel that makePanel builds.
 * viewDidLoad then makes this controller the bar's delegate and the target of the panel's two
 * buttons, so loadView must run first. userLoggedIn and userLoggedOut reshape the panel through
 * layOutPanel. Hub and row taps end in push, which hides the tab bar on each screen it pushes.
 * Alert answers go to the hotline first and then to the daily sign-in.
 */
#include "member/TamvoMoreViewController_iPhone.h"

#include <algorithm>

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/RemoteImageView.h"
#include "member/TamvoCustomMoreButton.h"
#include "member/TamvoMyPhoneViewController.h"
#include "services/TamvoDailySignIn.h"
#include "services/TamvoHotline.h"
#include "services/TamvoLoginManager.h"
#include "ui/TamvoScreens.h"
#include "ui/TamvoSignWindowHook.h"

namespace {

// The grey used by the panel's labels and, through rowTextColor, by the rows.
const gfx::Color kMorePhoneText = *gfx::Color::fromHex("#5F5F5F");
// Same 304 as kTableWidth, so the header spans the list exactly.
constexpr double kMorePanelWidth = 304;
constexpr double kMoreAvatarSide = 76;

// The hub screens of the phone, in the order of the buttons.
const char* const kMorePhoneHubScreens[] = {
    "TamvoMyPhoneViewController_iPhone", "TamvoMessageViewController_iPhone", "TamvoLogistListViewController",
    "TamvoFeeBackViewController_iPhone"};

// Clear background and grey text; callers recolour the point values orange afterwards.
std::shared_ptr<kit::Label> morePanelLabel(const gfx::Rect& frame, double size, bool bold) {
    auto label = std::make_shared<kit::Label>(frame);
    label->setFont(bold ? gfx::Font::boldSystem(size) : gfx::Font::system(size));
    label->setTextColor(kMorePhoneText);
    label->setBackgroundColor(gfx::Color::clear());
    return label;
}

}  // namespace

TamvoMoreViewController_iPhone::TamvoMoreViewController_iPhone() {
    setTitle(kTitle);
}

void TamvoMoreViewController_iPhone::loadView() {
    kit::ViewController::loadView();
    auto& root = *view();
    root.setBackgroundColor(
        gfx::Color::patternImage(gfx::Image::named("VYRK_iPhone4_4S_Greytexture_bg.png")));
    const gfx::Rect bounds = root.bounds();

    topBar_ = TamvoNavgationView::make({0, 0, bounds.size.width, 0});
    topBar_->initWithTitle(std::string(kTitle), std::string(), std::string());
    auto& hotline = topBar_->leftButton();
    // The hotline button sits 7 points in from the bar's left edge.
    hotline.setFrame({7, 10, 35, 30});
    hotline.setBackgroundImage(gfx::Image::named("VYRK_iPhone_400btn_n.png"));
    hotline.setBackgroundImage(gfx::Image::named("VYRK_iPhone_400btn_p.png"), kit::ControlStateHighlighted);
    auto& sign = topBar_->rightButton();
    // The sign-in button spans x 275 to 310.
    sign.setFrame({275, 10, 35, 30});
    sign.setBackgroundImage(gfx::Image::named("VYRK_iPhone_qdbtn_n.png"));
    sign.setBackgroundImage(gfx::Image::named("VYRK_iPhone_qdbtn_p.png"), kit::ControlStateHighlighted);

    // The list is centred on the page: with a width of 320, (320 - 304) / 2 = 8, so it spans x 8
    // to 312 and runs from y 74 to the page's bottom.
    makeMoreTable(
        {(bounds.size.width - kTableWidth) / 2, kTableTop, kTableWidth, bounds.size.height - kTableTop});
    moreTable_->setAutoresizingMask(kit::FlexibleHeight);
    // makePanel must follow makeMoreTable, because it installs the panel as moreTable_'s header.
    makePanel();
    root.addSubview(moreTable_);
    root.addSubview(topBar_);
}

// Builds the panel in its logged-out layout: 230 tall, avatar at (116, 13), login button shown,
// the user info hidden and the hub strip at y 135. These are the same values that
// layOutPanel(false) restores.
void TamvoMoreViewController_iPhone::makePanel() {
    footTableView_ = std::make_shared<kit::View>(gfx::Rect{0, 0, kMorePanelWidth, 230});
    footTableView_->setBackgroundColor(gfx::Color::clear());
    makeAvatar({116, 13, kMoreAvatarSide, kMoreAvatarSide});
    userPic_->setCornerRadius(5);
    userPic_->setClipsToBounds(true);
    // An invisible button with the avatar's frame takes the avatar's taps for jumpToPeson;
    // layOutPanel moves it whenever the avatar moves.
    titleButton_ = std::make_shared<kit::Button>(userPic_->frame());

    // Starts at x 92, just right of the logged-in avatar, which ends at 5 + 76 = 81.
    userInfoView_ = std::make_shared<kit::View>(gfx::Rect{92, 12, 206, 72});
    userInfoView_->setBackgroundColor(gfx::Color::clear());
    useNameLable_ = morePanelLabel({0, 0, 206, 24}, 16, true);
    userInfoView_->addSubview(useNameLable_);
    pointsView_ = std::make_shared<kit::View>(gfx::Rect{0, 28, 206, 42});
    pointsView_->setBackgroundColor(gfx::Color::clear());
    userInfoView_->addSubview(pointsView_);
    const char* captions[] = {"商城积分：", "论坛积分："};
    for (int line = 0; line < 2; ++line) {
        const double y = line * 22;
        auto caption = morePanelLabel({0, y, 80, 20}, 14, false);
        caption->setText(captions[line]);
        pointsView_->addSubview(caption);
        auto value = morePanelLabel({80, y, 120, 20}, 14, false);
        value->setTextColor(*gfx::Color::fromHex("#FF7F00"));
        pointsView_->addSubview(value);
        (line == 0 ? creditsLable1_ : creditsLable2_) = value;
    }
    userInfoView_->setHidden(true);

    // 87 + 130 / 2 = 152 puts the button's centre on the 304-wide panel's centre.
    loginButton_ = std::make_shared<kit::Button>(gfx::Rect{87, 95, 130, 32});
    loginButton_->setBackgroundImage(gfx::Image::named("VYRK_iPhone_Secpage_L_obtn_n.png"));
    loginButton_->setBackgroundImage(gfx::Image::named("VYRK_iPhone_Secpage_L_obtn_p.png"),
                                     kit::ControlStateHighlighted);
    loginButton_->setTitle(std::string("登录"));
    loginButton_->setTitleColor(gfx::Color::white());
    loginButton_->titleLabel().setFont(gfx::Font::boldSystem(16));

    // The hub strip is 85 tall; at y 135 it ends at 220, 10 above the logged-out panel's bottom.
    endView_ = std::make_shared<kit::View>(gfx::Rect{0, 135, kMorePanelWidth, 85});
    endView_->setBackgroundColor(gfx::Color::white());
    endView_->setCornerRadius(8);
    endView_->setBorderWidth(1);
    endView_->setBorderColor(*gfx::Color::fromHex("#C8C8C8"));
    std::array<gfx::Rect, 4> frames;
    // Four 75-wide frames 75.5 apart, at x 1, 76.5, 152 and 227.5; the last one ends at 302.5,
    // inside the 304-wide strip.
    for (int i = 0; i < 4; ++i) frames[size_t(i)] = {1 + i * 75.5, 5, 75, 75};
    makeHubButtons(*endView_, frames, "VYRK_iPhone_");

    for (const auto& part : std::initializer_list<std::shared_ptr<kit::View>>{
             userPic_, titleButton_, userInfoView_, loginButton_, endView_})
        footTableView_->addSubview(part);
    moreTable_->setTableHeaderView(footTableView_);
}

// shared_from_this requires the controller to be owned by a std::shared_ptr already; the bar, the
// login button and the avatar button all call back through this pointer.
void TamvoMoreViewController_iPhone::viewDidLoad() {
    TamvoMoreViewController::viewDidLoad();
    auto self = std::static_pointer_cast<TamvoMoreViewController_iPhone>(shared_from_this());
    topBar_->setDelegate(std::static_pointer_cast<NavgationDelegate>(self));
    loginButton_->addTarget(self, &TamvoMoreViewController_iPhone::loginClick,
                            kit::ControlEventTouchUpInside);
    titleButton_->addTarget(self, &TamvoMoreViewController_iPhone::jumpToPeson,
                            kit::ControlEventTouchUpInside);
}

void TamvoMoreViewController_iPhone::viewWillLayoutSubviews() {
    TamvoMoreViewController::viewWillLayoutSubviews();
    // The tab's page is made before the tab bar takes its share of the screen:
    // the list ends where the page does.
    const gfx::Rect bounds = view()->bounds();
    // std::max keeps the height at 0 rather than negative when the page is shorter than 74 points.
    moreTable_->setFrame({(bounds.size.width - kTableWidth) / 2, kTableTop, kTableWidth,
                          std::max(0.0, bounds.size.height - kTableTop)});
}

gfx::Color TamvoMoreViewController_iPhone::rowTextColor() const {
    return kMorePhoneText;
}

// Only an empty clear view; heightForFooterInSection's 40 points make it a gap below the section.
std::shared_ptr<kit::View> TamvoMoreViewController_iPhone::viewForFooterInSection(kit::TableView&, int) {
    auto footer = std::make_shared<kit::View>();
    footer->setBackgroundColor(gfx::Color::clear());
    return footer;
}

// ---- Panel by login state ---------------------------------------------------------

void TamvoMoreViewController_iPhone::layOutPanel(bool loggedIn) {
    // Logged in, the panel is 187 tall, the avatar moves to the left at (5, 10) and the strip
    // rises to y 90, ending at 175. Logged out, it is 230 tall, the avatar sits centred and the
    // strip sits at 135.
    footTableView_->setFrame({0, 0, kMorePanelWidth, loggedIn ? 187.0 : 230.0});
    userPic_->setFrame(loggedIn ? gfx::Rect{5, 10, kMoreAvatarSide, kMoreAvatarSide}
                                : gfx::Rect{116, 13, kMoreAvatarSide, kMoreAvatarSide});
    titleButton_->setFrame(userPic_->frame());
    endView_->setFrame({0, loggedIn ? 90.0 : 135.0, kMorePanelWidth, 85});
    userInfoView_->setHidden(!loggedIn);
    loginButton_->setHidden(loggedIn);
    // Set again, so that the table takes the panel's new height.
    moreTable_->setTableHeaderView(footTableView_);
}

// The change-picture mark is made once and reused. At (54, 53) and 21 square it ends at 75, inside
// the 76-point avatar's lower right corner.
void TamvoMoreViewController_iPhone::userLoggedIn() {
    layOutPanel(true);
    if (!buttonIconImage_) {
        buttonIconImage_ = std::make_shared<kit::ImageView>(gfx::Image::named(kChangePictureMark));
        buttonIconImage_->setFrame({54, 53, 21, 21});
    }
    userPic_->addSubview(buttonIconImage_);
    showMember();
}

// The remote address is cleared first, then the empty-avatar picture is set.
void TamvoMoreViewController_iPhone::userLoggedOut() {
    if (buttonIconImage_) buttonIconImage_->removeFromSuperview();
    layOutPanel(false);
    userPic_->setImageURL({});
    userPic_->setImage(gfx::Image::named(kEmptyAvatar));
}

// ---- Buttons ------------------------------------------------------------------------

void TamvoMoreViewController_iPhone::navBackClick(kit::Button&) {
    // The hotline's alert gets this controller as its delegate, so the answer comes back through
    // clickedButtonAtIndex.
    TamvoHotline::ask(std::static_pointer_cast<kit::AlertViewDelegate>(
        std::static_pointer_cast<TamvoMoreViewController_iPhone>(shared_from_this())));
}

void TamvoMoreViewController_iPhone::navOkClick(kit::Button&) {
    // The sign-in shares that same delegate; the closure opens the sign window.
    dailySignIn_.signIn(*view(),
                        std::static_pointer_cast<kit::AlertViewDelegate>(
                            std::static_pointer_cast<TamvoMoreViewController_iPhone>(shared_from_this())),
                        [] { TamvoSignWindowHook::showSignWindow(); });
}

// Both alerts answer here. Whatever the hotline does not claim is handed to the daily sign-in.
void TamvoMoreViewController_iPhone::clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) {
    if (!TamvoHotline::answered(alertView, buttonIndex))
        TamvoDailySignIn::clickedButtonAtIndex(alertView, buttonIndex);
}

void TamvoMoreViewController_iPhone::loginClick(kit::Control&) {
    // Logged in, the button does nothing; logged out, it posts "pushToLogin".
    if (!loggedIn()) base::NotificationCenter::defaultCenter().post("pushToLogin");
}

void TamvoMoreViewController_iPhone::jumpToPeson(kit::Control&) {
    if (!loggedIn()) return;
    // Like every screen pushed from here, the profile hides the tab bar: another tab
    // would leave an avatar or nick name unsaved without a word.
    push("TamvoPersonViewController_iPhone", "个人资料");
}

// Without a navigation controller the screen is still created but never shown.
void TamvoMoreViewController_iPhone::push(const char* className, const std::string& title) {
    auto screen = createScreen(className, title);
    screen->setHidesBottomBarWhenPushed(true);
    if (auto* navigation = navigationController()) navigation->pushViewController(screen, true);
}

// Needs a login and a navigation stack. The stack is rebuilt without animation (root, then the
// 我的话机 hub); the hub then opens its order list of `kind`, but only when it is a
// TamvoMyPhoneViewController.
void TamvoMoreViewController_iPhone::showOrders(int kind) {
    auto* navigation = navigationController();
    if (!loggedIn() || !navigation) return;
    navigation->popToRootViewControllerAnimated(false);
    auto hub = createScreen(kMorePhoneHubScreens[TamvoMoreMenu::hubButton],
                            TamvoMoreMenu::hubCaptions()[TamvoMoreMenu::hubButton]);
    hub->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(hub, false);
    if (auto* rows = dynamic_cast<TamvoMyPhoneViewController*>(hub.get())) rows->openOrders(kind);
}

void TamvoMoreViewController_iPhone::hubButtonTapped(int button) {
    // Indexes outside the hub buttons are ignored before kMorePhoneHubScreens is indexed.
    if (button < 0 || button >= TamvoMoreMenu::hubButtonCount) return;
    if (!loggedIn()) {
        // Only 我的话机 asks without a title.
        askToLogIn(button != TamvoMoreMenu::hubButton);
        return;
    }
    push(kMorePhoneHubScreens[button], TamvoMoreMenu::hubCaptions()[size_t(button)]);
}

// Four rows are pushed; the store row goes to openStorePage instead, and unknown rows do nothing.
void TamvoMoreViewController_iPhone::rowTapped(int row) {
    const auto& titles = TamvoMoreMenu::rowTitles();
    switch (row) {
        case TamvoMoreMenu::settings:
            return push("TamvoSystemViewController_iPhone", titles[size_t(row)]);
        case TamvoMoreMenu::feature:
            return push("TamvoFunctionViewController_iPhone", titles[size_t(row)]);
        case TamvoMoreMenu::terms:
            return push("TamvoServiceViewController", titles[size_t(row)]);
        case TamvoMoreMenu::store:
            return openStorePage();
        case TamvoMoreMenu::about:
            return push("TamvoAboutViewController_iPhone", titles[size_t(row)]);
        default:
            return;
    }
}
