/*
 * Builds the tablet community tab's left pane as two child navigation controllers, the board menu
 * at index 0 and the user centre at index 1, created once when the view loads. Only the menu's
 * view goes in at first. A "SwitchLeftVC" notification carrying a bool under "SwithFlag" runs
 * switchLeftMainView, which cross-dissolves from one child to the other. showsUserCentre_ records
 * which child is on show and so which index the switch starts from. The destructor takes the
 * controller off the default notification center.
 */
#include "forum/TamvoForumLeftVC_iPad.h"

#include <utility>

#include "base/NotificationCenter.h"
#include "gfx/Color.h"
#include "gfx/Image.h"
#include "kit/NavigationController.h"
#include "ui/TamvoScreens.h"
#include "ui/WeakCalls.h"

TamvoForumLeftVC_iPad::~TamvoForumLeftVC_iPad() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void TamvoForumLeftVC_iPad::viewDidLoad() {
    initNotifi();
    initView();
}

void TamvoForumLeftVC_iPad::initNotifi() {
    // static_pointer_cast on shared_from_this needs the controller to be owned by a shared_ptr
    // before viewDidLoad runs.
    auto me = std::static_pointer_cast<TamvoForumLeftVC_iPad>(shared_from_this());
    weak_calls::observe(me, "SwitchLeftVC", &TamvoForumLeftVC_iPad::switchLeftMainView);
}

void TamvoForumLeftVC_iPad::initView() {
    auto& root = *view();
    root.setBackgroundColor(
        gfx::Color::patternImage(gfx::Image::named("VYRK_iPhone4_4S_Greytexture_bg.png")));
    // The order of these pairs fixes the child indices that switchLeftMainView picks by
    // showsUserCentre_.
    for (auto [name, title] :
         {std::pair{kMenuScreen, "论坛版块"}, std::pair{kUserCentreScreen, "个人中心"}}) {
        auto navigation = std::make_shared<kit::NavigationController>(createScreen(name, title));
        navigation->setNavigationBarHidden(true);
        addChildViewController(navigation);
        navigation->view()->setFrame(root.bounds());
        navigation->view()->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
        navigation->didMoveToParentViewController(this);
    }
    // Only the menu's view is added; the user centre's view stays out of the pane until a
    // transition brings it in.
    root.addSubview(childViewControllers().front()->view());
    // The pane's shadow falls on the forum pane to its right.
    root.setShadowColor(gfx::Color::grey(0.25));
    root.setShadowOffset({5, 0});
    root.setShadowOpacity(0.6);
    root.setShadowPath(root.bounds());
    // The shadow is offset 5 points to the right, outside the bounds, so clipping must be off for
    // it to show.
    root.setClipsToBounds(false);
}

void TamvoForumLeftVC_iPad::viewDidLayoutSubviews() {
    // The patterned pane covers its whole bounds, so the bounds cast its
    // shadow: a shape's shadow is blurred once, a layer's on every frame.
    if (view()->shadowPath() != view()->bounds()) view()->setShadowPath(view()->bounds());
}

void TamvoForumLeftVC_iPad::switchLeftMainView(const base::Notification& notification) {
    const auto* flag = notification.info<bool>("SwithFlag");
    // Returns on a missing flag, on a repeat of the current state, or with fewer than two
    // children. Because the state flips before the dissolve starts, a repeat sent during the 0.5 s
    // dissolve is dropped too.
    if (!flag || *flag == showsUserCentre_ || childViewControllers().size() < 2) return;
    const auto& children = childViewControllers();
    // For example, with showsUserCentre_ false and a flag of true, from is children[0] and to is
    // children[1].
    auto from = children[showsUserCentre_ ? 1 : 0];
    auto to = children[showsUserCentre_ ? 0 : 1];
    showsUserCentre_ = *flag;
    // The incoming view is not in the pane while the other child shows, so it gets the pane's
    // current bounds before it goes in.
    to->view()->setFrame(view()->bounds());
    transitionFromViewController(from, to, kSwitchDuration, kit::AnimationTransitionCrossDissolve, nullptr,
                                 nullptr);
}
