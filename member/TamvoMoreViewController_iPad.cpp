/*
 * Builds and runs the tablet more page. loadView lays out the left member panel and the right area
 * with the four hub buttons; viewDidLoad then wires the buttons and makes the eight panes unless a
 * login has already made them. Each pane is a navigation controller with a hidden bar around one
 * screen, added as a child in TamvoMoreMenu's pane order, so a pane's number is also its child
 * index, and only the selected child's view sits in rightMainView_. TamvoMorePanes keeps the
 * selection; switchView changes it through a child transition, and rebuildPanes discards every
 * child and makes them anew, both at login and, one main-queue turn later, after logout.
 */
#include "member/TamvoMoreViewController_iPad.h"

#include <algorithm>

#include "base/RunLoop.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Animation.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/RemoteImageView.h"
#include "member/TamvoCustomMoreButton.h"
#include "member/TamvoMyPhoneViewController.h"
#include "services/TamvoLoginManager.h"
#include "ui/TamvoRootStrip.h"
#include "ui/TamvoScreens.h"
#include "ui/WeakCalls.h"

namespace {

// Grey used for the panel labels and, through rowTextColor, the row titles.
const gfx::Color kMoreTabletText = *gfx::Color::fromHex("#5F5F5F");
constexpr double kMoreTabletRowHeight = 45;
constexpr double kMoreTabletHubWidth = 180;
constexpr double kMoreTabletHubHeight = 90;
// Shown in the name line whenever nobody is logged in.
const char* const kMoreTabletNoName = "用户名";

// Clear-backed label in the panel grey; `centred` chooses centre alignment, otherwise the default
// alignment is kept.
std::shared_ptr<kit::Label> moreTabletLabel(const gfx::Rect& frame, double size, bool centred) {
    auto label = std::make_shared<kit::Label>(frame);
    label->setFont(gfx::Font::system(size));
    label->setTextColor(kMoreTabletText);
    label->setBackgroundColor(gfx::Color::clear());
    if (centred) label->setTextAlignment(gfx::TextAlignment::center);
    return label;
}

}  // namespace

TamvoMoreViewController_iPad::TamvoMoreViewController_iPad() {
    setTitle(kTitle);
}

void TamvoMoreViewController_iPad::loadView() {
    kit::ViewController::loadView();
    view()->setBackgroundColor(gfx::Color::patternImage(gfx::Image::named("VYRK_iPadHD_Greytexture_bg.png")));
    makeLeftPanel();
    makeRightPane();
}

void TamvoMoreViewController_iPad::makeLeftPanel() {
    // Left column kLeftWidth wide and the view's full height; the flexible-height mask keeps it
    // that height.
    leftView_ = std::make_shared<kit::View>(gfx::Rect{0, 0, kLeftWidth, view()->bounds().size.height});
    leftView_->setAutoresizingMask(kit::FlexibleHeight);
    leftView_->setBackgroundColor(
        gfx::Color::patternImage(gfx::Image::named("VYRK_iPadHD_morepage_leftusermes_bg.png")));
    // makeAvatar must run first: the avatar button below copies userPic_'s frame.
    makeAvatar({85, 30, 90, 90});
    userPic_->setCornerRadius(5);
    userPic_->setClipsToBounds(true);
    // The change-picture mark sits at 64,64 inside the 90 by 90 avatar and is added only once
    // someone logs in.
    buttonIconImage_ = std::make_shared<kit::ImageView>(gfx::Image::named(kChangePictureMark));
    buttonIconImage_->setFrame({64, 64, 24, 24});
    // An invisible button over the avatar with the same frame; since it is added after userPic_,
    // it takes the taps.
    avatarButton_ = std::make_shared<kit::Button>(userPic_->frame());

    // kLeftWidth - 20 = 240 wide, leaving 10 on each side.
    useNameLable_ = moreTabletLabel({10, 132, kLeftWidth - 20, 24}, 17, true);
    useNameLable_->setText(kMoreTabletNoName);

    // The points view (from y 164) and the login button (from y 168) overlap; only one is visible:
    // points are hidden here and the login button is hidden at login.
    pointsView_ = std::make_shared<kit::View>(gfx::Rect{30, 164, 200, 50});
    pointsView_->setBackgroundColor(gfx::Color::clear());
    const char* captions[] = {"商城积分：", "论坛积分："};
    for (int line = 0; line < 2; ++line) {
        const double y = line * 24;
        auto caption = moreTabletLabel({0, y, 90, 22}, 15, false);
        caption->setText(captions[line]);
        pointsView_->addSubview(caption);
        auto value = moreTabletLabel({90, y, 110, 22}, 15, false);
        value->setTextColor(*gfx::Color::fromHex("#FF7F00"));
        pointsView_->addSubview(value);
        (line == 0 ? creditsLable1_ : creditsLable2_) = value;
    }
    pointsView_->setHidden(true);

    loginButton_ = std::make_shared<kit::Button>(gfx::Rect{40, 168, 180, 40});
    loginButton_->setBackgroundImage(gfx::Image::named("VYRK_iPadHD_morepage_loginbtn_n.png"));
    loginButton_->setBackgroundImage(gfx::Image::named("VYRK_iPadHD_morepage_loginbtn_p.png"),
                                     kit::ControlStateHighlighted);
    loginButton_->setTitle(std::string("登录"));
    loginButton_->setTitleColor(gfx::Color::white());
    loginButton_->titleLabel().setFont(gfx::Font::boldSystem(17));

    // Height rowCount × 45 + 10 = 235, so all five rows fit and scrolling can stay off.
    makeMoreTable({10, 240, kLeftWidth - 20, kMoreTabletRowHeight * TamvoMoreMenu::rowCount + 10});
    moreTable_->setRowHeight(kMoreTabletRowHeight);
    moreTable_->setScrollEnabled(false);

    for (const auto& part : std::initializer_list<std::shared_ptr<kit::View>>{
             userPic_, avatarButton_, useNameLable_, pointsView_, loginButton_, moreTable_})
        leftView_->addSubview(part);
    view()->addSubview(leftView_);
}

void TamvoMoreViewController_iPad::makeRightPane() {
    // As tall as the page the root gives (it ends above the root's tab bar), so
    // a pane's foot is in sight.
    rightMainView_ =
        std::make_shared<kit::View>(gfx::Rect{kLeftWidth, 0, kPaneWidth, view()->bounds().size.height});
    rightMainView_->setAutoresizingMask(kit::FlexibleHeight);
    rightMainView_->setBackgroundColor(gfx::Color::clear());
    std::array<gfx::Rect, 4> frames;
    // With 764 wide and four 180-wide buttons, gap = (764 − 720) / 5 = 8.8, giving x 8.8, 197.6,
    // 386.4 and 575.2 and an 8.8 margin at the right.
    const double gap = (kPaneWidth - 4 * kMoreTabletHubWidth) / 5;
    for (int i = 0; i < 4; ++i)
        frames[size_t(i)] = {gap + i * (kMoreTabletHubWidth + gap), 50, kMoreTabletHubWidth,
                             kMoreTabletHubHeight};
    makeHubButtons(*rightMainView_, frames, "VYRK_iPadHD_");
    for (auto& button : hubButtons_) {
        button->setBackgroundImage(gfx::Image::named("VYRK_iPadHD_morepage_loginbox_single_btn_n.png"));
        button->setBackgroundImage(gfx::Image::named("VYRK_iPadHD_morepage_loginbox_single_btn_p.png"),
                                   kit::ControlStateHighlighted);
        // A 60-wide icon at x 60 sits centred in the 180-wide button; the badge at y −5 pokes
        // above the top edge.
        button->mainImage().setFrame({60, 10, 60, 35});
        button->mainImage().setContentMode(kit::ContentMode::Center);
        button->btnName().setFrame({0, 60, kMoreTabletHubWidth, 20});
        button->btnName().setFont(gfx::Font::system(17));
        button->redImage().setFrame({127, -5, 22, 22});
    }
    view()->addSubview(rightMainView_);
}

void TamvoMoreViewController_iPad::viewDidLoad() {
    TamvoMoreViewController::viewDidLoad();
    auto self = std::static_pointer_cast<TamvoMoreViewController_iPad>(shared_from_this());
    // Keyboard showing or hiding moves the pane through changeFrame.
    weak_calls::observe(self, "changeFrame", &TamvoMoreViewController_iPad::changeFrame);
    loginButton_->addTarget(self, &TamvoMoreViewController_iPad::loginBtnClick,
                            kit::ControlEventTouchUpInside);
    // The cast picks the Control& overload, since the FeeBackDelegate override of jumpToMyShop
    // takes no arguments.
    avatarButton_->addTarget(self,
                             static_cast<void (TamvoMoreViewController_iPad::*)(kit::Control&)>(
                                 &TamvoMoreViewController_iPad::jumpToMyShop),
                             kit::ControlEventTouchUpInside);
    // A page made while logged in has made its panes already.
    if (childViewControllers().empty()) addViewCtr();
}

// Row titles share the panel labels' grey.
gfx::Color TamvoMoreViewController_iPad::rowTextColor() const {
    return kMoreTabletText;
}

// ---- Panes ------------------------------------------------------------------------

std::shared_ptr<kit::ViewController> TamvoMoreViewController_iPad::paneScreen(int pane) const {
    const auto& children = childViewControllers();
    // Returns null when the pane number is out of range, the child is not a navigation controller,
    // or that navigation controller is empty.
    if (pane < 0 || size_t(pane) >= children.size()) return nullptr;
    auto navigation = std::dynamic_pointer_cast<kit::NavigationController>(children[size_t(pane)]);
    return navigation && !navigation->viewControllers().empty() ? navigation->viewControllers().front()
                                                                : nullptr;
}

void TamvoMoreViewController_iPad::addViewCtr() {
    auto self = std::static_pointer_cast<TamvoMoreViewController_iPad>(shared_from_this());
    // Children are added in pane order, so child index and pane number agree everywhere else in
    // this class.
    for (int pane = 0; pane < TamvoMoreMenu::paneCount; ++pane) {
        // Logged out the profile cannot show (it asks for the member's data
        // and would be told the login timed out): a blank pane stands in
        // until the login makes every pane anew.
        auto screen = pane == TamvoMoreMenu::profilePane && !loggedIn()
                          ? std::make_shared<kit::ViewController>()
                          : createScreen(TamvoMoreMenu::paneScreen(pane), kTitle);
        // The hub, messages and shipments panes are transparent so the page texture shows through.
        if (pane <= TamvoMoreMenu::shipmentsPane) screen->view()->setBackgroundColor(gfx::Color::clear());
        // The feedback screen reports sending to this controller, which returns to
        // paneAfterFeedback; the profile screen's report returns to the hub.
        if (auto* feedback = dynamic_cast<TamvoFeeBackPane*>(screen.get()))
            feedback->setFeeBackDelegate(std::static_pointer_cast<FeeBackDelegate>(self));
        if (auto* profile = dynamic_cast<TamvoPersonPane*>(screen.get()))
            profile->setPersonDelegate(std::static_pointer_cast<PersonDelegate>(self));
        auto navigation = std::make_shared<kit::NavigationController>(screen);
        navigation->setNavigationBarHidden(true);
        addChildViewController(navigation);
    }
    // A pane's screens load when it first shows: the profile, say, asks for
    // the member's data only once someone looks at it.
    auto shown = childViewControllers()[size_t(panes_.selectedIndex())];
    // Only the selected child is framed and attached; the others are framed by switchView when
    // they first show.
    placePane(*shown);
    rightMainView_->addSubview(shown->view());
    shown->didMoveToParentViewController(this);
}

void TamvoMoreViewController_iPad::placePane(kit::ViewController& pane) {
    // Fills rightMainView_ below kChildTop; in a 700-tall area, for example, the pane starts at
    // 150 and is 550 tall.
    pane.view()->setFrame({0, kChildTop, kPaneWidth, rightMainView_->bounds().size.height - kChildTop});
    pane.view()->setAutoresizingMask(kit::FlexibleHeight);
    pane.view()->setBackgroundColor(gfx::Color::clear());
}

void TamvoMoreViewController_iPad::switchView(int index) {
    const int from = panes_.selectedIndex();
    // switchTo answers none when the pane already shows or does not exist, and then nothing moves.
    if (!panes_.switchTo(index)) return;
    const auto& children = childViewControllers();
    if (size_t(index) >= children.size() || size_t(from) >= children.size()) return;
    // Framed before the transition, so the incoming view arrives in place.
    placePane(*children[size_t(index)]);
    // Moves from the shown child to the new one over kSwitchDuration with no transition style.
    transitionFromViewController(children[size_t(from)], children[size_t(index)], kSwitchDuration,
                                 kit::AnimationTransitionNone, {}, {});
}

void TamvoMoreViewController_iPad::showPaneFromItsStart(int pane) {
    // Read before switchView changes the selection: the pop animates only when the pane already
    // showed, so a newly switched-to pane appears straight at its root.
    const bool shown = pane == panes_.selectedIndex();
    switchView(pane);
    const auto& children = childViewControllers();
    if (pane < 0 || size_t(pane) >= children.size()) return;
    if (auto* navigation = dynamic_cast<kit::NavigationController*>(children[size_t(pane)].get()))
        navigation->popToRootViewControllerAnimated(shown);
}

void TamvoMoreViewController_iPad::rebuildPanes(int pane) {
    const int shown = panes_.selectedIndex();
    // A copy, not a reference, because removing children below changes the live list during the
    // loop.
    const auto children = childViewControllers();
    // Only the shown child's view is in rightMainView_, so only that one is detached.
    if (size_t(shown) < children.size()) children[size_t(shown)]->view()->removeFromSuperview();
    for (const auto& child : children) {
        child->willMoveToParentViewController(nullptr);
        child->removeFromParentViewController();
    }
    // Resetting to the hub first lets addViewCtr attach the hub; switchView(pane) then moves on,
    // or does nothing when pane is the hub.
    panes_.rebuilt();
    addViewCtr();
    switchView(pane);
}

void TamvoMoreViewController_iPad::rebuildAfterLogout() {
    // Settings stays on show, anything else gives way to the hub.
    rebuildPanes(panes_.paneAfterLogout());
}

void TamvoMoreViewController_iPad::changeFrame(const base::Notification& notification) {
    // Up by what the keyboard covers of the focused field, at most the hub
    // buttons' height and never so far that the pane's bar reaches the root's
    // search strip; back down when it goes. The hub buttons would rise under
    // the search bar: they step aside while the pane is up.
    const auto* up = notification.objectAs<bool>();
    // Adding back the current lift gives the area's top at rest, whatever its state now.
    const double restingTop = rightMainView_->frame().origin.y + paneLift_.lifted();
    // Distance from the resting top to where the root strip stops covering; with no strip it is 0.
    // If the strip clears 40 below the resting top, the most lift is 150 − 40 = 110, clamped
    // between 0 and kChildTop.
    const double stripFoot = TamvoRootStrip::clearTopIn(*view()).value_or(restingTop) - restingTop;
    paneLift_.setMost(std::clamp(kChildTop - stripFoot, 0.0, kChildTop));
    paneLift_.follow(*rightMainView_, up && *up);
    // The buttons hide whenever the area is lifted at all, and return once it is back at rest.
    for (auto& button : hubButtons_) button->setHidden(paneLift_.lifted() > 0);
}

// ---- Login state ----------------------------------------------------------------

void TamvoMoreViewController_iPad::userLoggedIn() {
    // The panes are made anew so the profile pane becomes a real screen for this member, with the
    // hub on show.
    rebuildPanes(TamvoMoreMenu::hubPane);
    userPic_->addSubview(buttonIconImage_);
    loginButton_->setHidden(true);
    showMember();
}

void TamvoMoreViewController_iPad::userLoggedOut() {
    // The URL is cleared before the empty avatar is set.
    userPic_->setImageURL({});
    userPic_->setImage(gfx::Image::named(kEmptyAvatar));
    buttonIconImage_->removeFromSuperview();
    useNameLable_->setText(kMoreTabletNoName);
    loginButton_->setHidden(false);
    pointsView_->setHidden(true);
    // The screen that posted the logout (settings) is still in its handler:
    // its pane is made anew once that has returned.
    auto self = std::static_pointer_cast<TamvoMoreViewController_iPad>(shared_from_this());
    // The rebuild waits for a later main-queue turn, after the posting screen's handler has
    // returned.
    base::mainQueue().async(weak_calls::call(self, &TamvoMoreViewController_iPad::rebuildAfterLogout));
}

// ---- Buttons ------------------------------------------------------------------------

void TamvoMoreViewController_iPad::hubButtonTapped(int button) {
    // Feedback is the only hub button that needs a login; the others open their pane even when
    // logged out.
    if (button == TamvoMoreMenu::feedbackButton && !loggedIn()) {
        askToLogIn(true);
        return;
    }
    // Hub buttons 0 to 3 match panes 0 to 3 (hub, messages, shipments, feedback) because the two
    // enums share that order.
    showPaneFromItsStart(button);
}

void TamvoMoreViewController_iPad::showOrders(int kind) {
    // Logged out, the request is ignored.
    if (!loggedIn()) return;
    switchView(TamvoMoreMenu::hubPane);
    auto* navigation = dynamic_cast<kit::NavigationController*>(
        childViewControllers()[size_t(TamvoMoreMenu::hubPane)].get());
    if (!navigation) return;
    // The hub goes back to its first screen, without animation, before openOrders opens the kind's
    // tab there.
    navigation->popToRootViewControllerAnimated(false);
    if (auto* hub = dynamic_cast<TamvoMyPhoneViewController*>(paneScreen(TamvoMoreMenu::hubPane).get()))
        hub->openOrders(kind);
}

void TamvoMoreViewController_iPad::jumpToMyShop(kit::Control&) {
    // Unlike the hub buttons, this shows the profile pane where it was left, without popping.
    if (loggedIn()) switchView(TamvoMoreMenu::profilePane);
}

void TamvoMoreViewController_iPad::loginBtnClick(kit::Control&) {
    // Only posts the notification; this page does not open the login itself.
    base::NotificationCenter::defaultCenter().post("pushToLogin");
}

void TamvoMoreViewController_iPad::rowTapped(int row) {
    // Rows with a pane show it from its first screen; of the rest, 功能介绍 is presented with its row
    // title (feature is row 1) and the store row opens the store page.
    if (auto pane = TamvoMoreMenu::paneOfRow(row)) return showPaneFromItsStart(*pane);
    if (row == TamvoMoreMenu::feature)
        presentViewController(createScreen("TamvoFunctionViewController_iPad", TamvoMoreMenu::rowTitles()[1]),
                              true);
    else if (row == TamvoMoreMenu::store)
        openStorePage();
}
