/*
 * Builds the tablet community tab's two panes side by side. viewDidLoad hides the outer navigation
 * bar and then calls initSubViewController and initView in that order. initSubViewController makes
 * the left pane and a navigation controller rooted at the forum pane, and adopts both as children.
 * initView then places the right pane after the left one and adds both views. forumPane reaches
 * the forum pane through the right navigation controller.
 */
#include "forum/TamvoForumViewController_iPad.h"

#include "forum/TamvoForumLeftVC_iPad.h"
#include "forum/TamvoForumRightVC_iPad.h"
#include "kit/NavigationController.h"

void TamvoForumViewController_iPad::viewDidLoad() {
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true);
    initSubViewController();
    initView();
}

void TamvoForumViewController_iPad::initSubViewController() {
    // Both panes take the view's full height and grow with it through FlexibleHeight; only their
    // widths are fixed.
    const gfx::Rect bounds = view()->bounds();
    leftVC_ = std::make_shared<TamvoForumLeftVC_iPad>();
    leftVC_->view()->setFrame({0, 0, kLeftWidth, bounds.size.height});
    leftVC_->view()->setAutoresizingMask(kit::FlexibleHeight);
    rightVC_ = std::make_shared<kit::NavigationController>(std::make_shared<TamvoForumRightVC_iPad>());
    rightVC_->setNavigationBarHidden(true);
    rightVC_->view()->setFrame({0, 0, kRightWidth, bounds.size.height});
    rightVC_->view()->setAutoresizingMask(kit::FlexibleHeight);
    addChildViewController(leftVC_);
    addChildViewController(rightVC_);
    // didMoveToParentViewController is sent only after both addChildViewController calls, which
    // completes the containment for each child.
    leftVC_->didMoveToParentViewController(this);
    rightVC_->didMoveToParentViewController(this);
}

void TamvoForumViewController_iPad::initView() {
    auto frame = rightVC_->view()->frame();
    // maxX is the left pane's origin plus its width, 0 + 262, so the 762-wide right pane spans x
    // 262 to 1024.
    frame.origin.x = leftVC_->view()->frame().maxX();
    rightVC_->view()->setFrame(frame);
    // The left pane over the right one, so its shadow falls on it.
    view()->addSubview(rightVC_->view());
    view()->addSubview(leftVC_->view());
}

TamvoForumRightVC_iPad* TamvoForumViewController_iPad::forumPane() const {
    // front() is the navigation stack's root, the TamvoForumRightVC_iPad made in
    // initSubViewController, even after threads are pushed over it; the result is null until the
    // panes exist.
    return rightVC_ ? dynamic_cast<TamvoForumRightVC_iPad*>(rightVC_->viewControllers().front().get())
                    : nullptr;
}
