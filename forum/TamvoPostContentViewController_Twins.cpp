/*
 * Gives the phone and tablet thread screens their own top bars, section label text and way of
 * showing the reply composer. Each addTopBar answers the bar's bottom edge, which the base screen
 * takes as the top of its floors. The tablet's leave posts "closePostContent" before the shared
 * pop.
 */
#include "forum/TamvoPostContentViewController_Twins.h"

#include "base/NotificationCenter.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"

double TamvoPostContentViewController_iPhone::addTopBar(kit::View& root) {
    auto bar = TamvoNavgationView::make({0, 0, root.bounds().size.width, 0});
    bar->initWithTitle(std::string("帖子正文"), std::string("返回"), std::string("回复"));
    // The bar's back and reply taps come back through navBackClick and navOkClick, which call
    // backClick and replyClick.
    bar->setDelegate(std::dynamic_pointer_cast<NavgationDelegate>(shared_from_this()));
    root.addSubview(bar);
    return bar->frame().maxY();
}

void TamvoPostContentViewController_iPhone::showReplyComposer(
    const std::shared_ptr<kit::ViewController>& composer) {
    // With no navigation controller the composer is not shown at all.
    if (auto* navigation = navigationController()) navigation->pushViewController(composer, true);
}

double TamvoPostContentViewController_iPad::addTopBar(kit::View& root) {
    auto bar = TamvoiPadNavView::make();
    bar->titleLable().setText("帖子正文");
    bar->rightButton().setTitle(std::string("回复"));
    bar->rightButton().setHidden(false);
    // Back and reply on this bar arrive as backClick and commitClick.
    bar->setDelegate(std::dynamic_pointer_cast<iPadNavDelegate>(shared_from_this()));
    root.addSubview(bar);
    return bar->frame().maxY();
}

std::string TamvoPostContentViewController_iPad::sectionText() const {
    auto section = TamvoPostContentViewController::sectionText();
    // An empty section stays empty rather than becoming "[]"; for example, "News" becomes
    // "[News]".
    return section.empty() ? section : "[" + section + "]";
}

void TamvoPostContentViewController_iPad::showReplyComposer(
    const std::shared_ptr<kit::ViewController>& composer) {
    presentViewController(composer, true);
}

void TamvoPostContentViewController_iPad::leave() {
    // The pane forgets the thread before it goes, so the next one can open.
    base::NotificationCenter::defaultCenter().post("closePostContent");
    TamvoPostContentViewController::leave();
}
