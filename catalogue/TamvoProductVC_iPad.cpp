/*
 * Builds the tablet products tab: the category list on the left and the product list, wrapped in a
 * navigation controller with its bar hidden, on the right. The two lists are linked both ways when
 * the view loads. The product list starts hearing searches from construction. Analytics marks the
 * page from appearance until disappearance.
 */
#include "catalogue/TamvoProductVC_iPad.h"

#include <algorithm>

#include "catalogue/TamvoCategoryVC_iPad.h"
#include "catalogue/TamvoProductFliterVC_iPad.h"
#include "gfx/Image.h"
#include "kit/NavigationController.h"
#include "sys/Analytics.h"

TamvoProductVC_iPad::TamvoProductVC_iPad()
    : leftViewController_(std::make_shared<TamvoCategoryVC_iPad>()),
      productList_(std::make_shared<TamvoProductFliterVC_iPad>()),
      rightViewController_(std::make_shared<kit::NavigationController>(productList_)) {
    setTitle(kTitle);
    rightViewController_->setNavigationBarHidden(true);
    // Done in the constructor rather than in loadView, so a search posted before this tab's view
    // loads still reaches the list.
    productList_->listenForSearches();
}

void TamvoProductVC_iPad::viewDidAppear(bool animated) {
    kit::ViewController::viewDidAppear(animated);
    sys::Analytics::shared().beginPage(kPageName);
}

void TamvoProductVC_iPad::viewWillDisappear(bool animated) {
    kit::ViewController::viewWillDisappear(animated);
    sys::Analytics::shared().endPage(kPageName);
}

void TamvoProductVC_iPad::loadView() {
    kit::ViewController::loadView();
    auto& root = *view();
    root.setBackgroundColor(
        gfx::Color::patternImage(gfx::Image::named("VYRK_iPhone4_4S_Greytexture_bg.png")));
    const gfx::Rect bounds = root.bounds();
    // The right pane gets kRightPaneWidth unless that would leave the left pane under
    // kMinimumLeftWidth; in that case the left pane keeps the minimum and the right pane narrows.
    const double leftWidth = std::max(kMinimumLeftWidth, bounds.size.width - kRightPaneWidth);

    // The list holds the category list only weakly, so this two-way link creates no ownership
    // cycle.
    productList_->setLeftViewController(leftViewController_);
    leftViewController_->setRightVC(productList_);
    addChildViewController(leftViewController_);
    addChildViewController(rightViewController_);
    // The right pane starts at the left pane's right edge; the left pane's shadow falls on it.
    rightViewController_->view()->setFrame(
        {bounds.origin.x + leftWidth, bounds.origin.y, bounds.size.width - leftWidth, bounds.size.height});
    rightViewController_->view()->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    leftViewController_->view()->setFrame({bounds.origin.x, bounds.origin.y, leftWidth, bounds.size.height});
    leftViewController_->view()->setAutoresizingMask(kit::FlexibleHeight);
    root.addSubview(rightViewController_->view());
    // Added last so that it lies above the right pane.
    root.addSubview(leftViewController_->view());
    // Called only once both views are in the hierarchy, which completes the child controller
    // containment begun by addChildViewController.
    leftViewController_->didMoveToParentViewController(this);
    rightViewController_->didMoveToParentViewController(this);
}
