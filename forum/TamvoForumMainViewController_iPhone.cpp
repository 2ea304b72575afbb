/*
 * Supplies the phone forum home's parts to TamvoForumHome: its geometry, the screen names for
 * threads, votes and the composer, the list class for each kind, and its top bar and new-thread
 * button. The side menu controller is held weakly. Threads are pushed, and the composer presented,
 * over the menu's main controller while that menu still exists; otherwise they fall back to this
 * controller. The top bar's buttons open the menu's left and right panels, and do nothing once the
 * menu is gone.
 */
#include "forum/TamvoForumMainViewController_iPhone.h"

#include "forum/TamvoFoucs_iPhone.h"
#include "forum/TamvoNew_iPhone.h"
#include "forum/TamvoPicture_iPhone.h"
#include "forum/TamvoVote_iPhone.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/NavigationController.h"
#include "kit/Screen.h"
#include "kit/TabBar.h"
#include "ui/SideMenuController.h"

namespace {

constexpr double kPhoneHomeWidth = 320;
// The strip's bar ends at 280, and the 40-wide new-thread button placed there ends at the
// 320-point edge.
constexpr double kPhoneHomeBarWidth = 280;

}  // namespace

void TamvoForumMainViewController_iPhone::viewDidLoad() {
    // The base sets up the home before the menu request goes out.
    TamvoForumHome::viewDidLoad();
    requestMenu();
}

TamvoForumHome::Layout TamvoForumMainViewController_iPhone::layout() const {
    Layout place;
    place.width = kPhoneHomeWidth;
    place.stripTop = kStripTop;
    place.barWidth = kPhoneHomeBarWidth;
    place.label = {20, 0, 260, kStripHeight};
    // The home stands under the status bar and over the tab bar: the list
    // ends where the bar begins, so its last row comes to rest in sight.
    place.table = {
        0, kTableTop, kPhoneHomeWidth,
        kit::Screen::main().applicationFrame().size.height - kTableTop - kit::TabBar::defaultHeight};
    place.emptyPicture = {60, 120, 200, 200};
    place.emptyPictureName = kEmptyPicture;
    return place;
}

TamvoForumHome::Screens TamvoForumMainViewController_iPhone::screens() const {
    return {kThreadScreen, kVoteScreen, kComposerScreen};
}

std::shared_ptr<TamvoForum_iPhone> TamvoForumMainViewController_iPhone::makeList(
    forum_lists::Kind kind) const {
    // The switch has no default: text lists, and any kind not named here, fall through to
    // TamvoNew_iPhone after it.
    switch (kind) {
        case forum_lists::Kind::focus:
            return std::make_shared<TamvoFoucs_iPhone>();
        case forum_lists::Kind::pictures:
            return std::make_shared<TamvoPicture_iPhone>();
        case forum_lists::Kind::votes:
            return std::make_shared<TamvoVote_iPhone>();
        case forum_lists::Kind::text:
            break;
    }
    return std::make_shared<TamvoNew_iPhone>();
}

void TamvoForumMainViewController_iPhone::buildChrome() {
    // Needs the controller to be owned by a shared_ptr, and so cannot run before that.
    auto me = std::static_pointer_cast<TamvoForumMainViewController_iPhone>(shared_from_this());
    navigationView_ = TamvoNavgationView::make();
    // The delegate is passed as a weak_ptr, so the bar does not keep the home alive.
    navigationView_->setDelegate(std::weak_ptr<NavgationDelegate>(me));
    navigationView_->initWithTitle(std::string(kTitle), std::nullopt, std::nullopt);
    auto& left = navigationView_->leftButton();
    left.setFrame({7, 10, 35, 32});
    left.setBackgroundImage(gfx::Image::named("VYRK_iPhone_forumpage_bkbtn_n.png"));
    left.setBackgroundImage(gfx::Image::named("VYRK_iPhone_forumpage_bkbtn_p.png"),
                            kit::ControlStateHighlighted);
    auto& right = navigationView_->rightButton();
    // Mirrors the left button: 35 wide starting at x 275, it ends at 310.
    right.setFrame({275, 10, 35, 32});
    right.setBackgroundImage(gfx::Image::named("VYRK_iPhone_forumpage_grzlbtn_n.png"));
    right.setBackgroundImage(gfx::Image::named("VYRK_iPhone_forumpage_grzlbtn_p.png"),
                             kit::ControlStateHighlighted);
    view()->addSubview(navigationView_);

    auto post = std::make_shared<kit::Button>(gfx::Rect{kPhoneHomeBarWidth, 1, 40, 33});
    post->setImage(gfx::Image::named("VYRK_iPhone_Tsbar_forum_post_btn_n.png"));
    post->setImage(gfx::Image::named("VYRK_iPhone_Tsbar_forum_post_btn_p.png"), kit::ControlStateHighlighted);
    // The target is cast to the base because clickButton is a TamvoForumHome member.
    post->addTarget(std::static_pointer_cast<TamvoForumHome>(me), &TamvoForumHome::clickButton,
                    kit::ControlEventTouchUpInside);
    middleView().addSubview(post);
}

std::shared_ptr<kit::ViewController> TamvoForumMainViewController_iPhone::tabRoot() const {
    // Null once the side menu has been released or has no main controller; both callers then fall
    // back to this controller.
    auto menu = memuController_.lock();
    return menu ? menu->mainVC() : nullptr;
}

kit::NavigationController* TamvoForumMainViewController_iPhone::threadNavigation() {
    auto host = tabRoot();
    return host ? host->navigationController() : navigationController();
}

kit::ViewController& TamvoForumMainViewController_iPhone::composerPresenter() {
    auto host = tabRoot();
    // The tab root outlives this call: the tab bar holds it.
    return host ? *host : static_cast<kit::ViewController&>(*this);
}

void TamvoForumMainViewController_iPhone::navBackClick(kit::Button&) {
    if (auto menu = memuController_.lock()) menu->showLeftController(true);
}

void TamvoForumMainViewController_iPhone::navOkClick(kit::Button&) {
    if (auto menu = memuController_.lock()) menu->showRightController(true);
}
