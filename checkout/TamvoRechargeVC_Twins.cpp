/*
 * Supplies the recharge screen's phone and tablet top bars and back behaviour. Both bars' back
 * taps go to backBtnTapped. The phone pops itself off its navigation controller. The tablet runs
 * the closure given to setTakeAway.
 */
#include "checkout/TamvoRechargeVC_Twins.h"

#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"

void TamvoRechargeVC_iPhone::navBackClick(kit::Button& sender) {
    backBtnTapped(sender);
}

std::shared_ptr<kit::View> TamvoRechargeVC_iPhone::makeTopBar() {
    auto bar = TamvoNavgationView::make({0, 0, view()->bounds().size.width, 0});
    bar->initWithTitle(std::string(kTitle), std::string("返回"), std::nullopt);
    bar->rightButton().setHidden(true);
    bar->setDelegate(std::dynamic_pointer_cast<NavgationDelegate>(shared_from_this()));
    return bar;
}

void TamvoRechargeVC_iPhone::goBack() {
    // With no navigation controller, back does nothing.
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void TamvoRechargeVC_iPad::backClick(kit::Button& sender) {
    backBtnTapped(sender);
}

void TamvoRechargeVC_iPad::goBack() {
    // Until setTakeAway has run, back does nothing.
    if (takeAway_) takeAway_();
}

std::shared_ptr<kit::View> TamvoRechargeVC_iPad::makeTopBar() {
    auto bar = TamvoiPadNavView::make();
    bar->titleLable().setText(kTitle);
    bar->setDelegate(std::dynamic_pointer_cast<iPadNavDelegate>(shared_from_this()));
    return bar;
}
