/*
 * Presents the login and settlement screens above whatever is already on top. A second one of each
 * is refused while the first is up or still waiting to be presented. A weak pointer to the last
 * screen, together with a shared flag that the presentation's completion clears, covers both of
 * those states.
 */
#include "app/TamvoRootModals.h"

#include "app/TamvoAppScreens.h"
#include "base/NotificationCenter.h"
#include "kit/NavigationController.h"
#include "ui/TamvoOrderSettlement.h"
#include "ui/TamvoScreens.h"

void TamvoRootModals::presentOnTop(kit::ViewController& root,
                                   const std::shared_ptr<kit::ViewController>& screen,
                                   std::function<void()> completion) {
    // A screen on its way out would take the new one with it: present on the
    // screen it leaves for, which waits for the dismissal to end.
    kit::ViewController* top = &root;
    // Walks the chain of presented screens and stops below the first one being dismissed. For
    // example, if the root presents A and A presents B, which is being dismissed, the new screen
    // goes on A.
    while (auto presented = top->presentedViewController()) {
        if (presented->isBeingDismissed()) break;
        top = presented.get();
    }
    top->presentViewController(screen, true, std::move(completion));
}

bool TamvoRootModals::isLoginShown() const {
    auto navigation = login_.lock();
    // presentingViewController is set once the screen is presented. The pending flag covers the
    // time before that, while the presentation may wait behind a dismissal. A released navigation
    // controller counts as not shown.
    return navigation && (navigation->presentingViewController() || (loginPending_ && *loginPending_));
}

void TamvoRootModals::presentLogin(kit::ViewController& root) {
    if (isLoginShown()) return;
    auto screen = createScreen(app_screens::loginScreen(idiom_), app_screens::kLoginTitle);
    auto navigation = std::make_shared<kit::NavigationController>(screen);
    navigation->setNavigationBarHidden(true);
    login_ = navigation;
    // Each presentation gets a fresh flag captured by its own completion, so a late completion
    // from an earlier login clears only its own flag.
    auto pending = std::make_shared<bool>(true);
    loginPending_ = pending;
    presentOnTop(root, navigation, [pending] { *pending = false; });
}

bool TamvoRootModals::isOrderShown() const {
    auto order = order_.lock();
    return order && (order->presentingViewController() || (orderPending_ && *orderPending_));
}

void TamvoRootModals::presentOrder(kit::ViewController& root, const base::Notification& notification) {
    if (isOrderShown()) return;
    const auto* lines = notification.info<TamvoOrderSettlement::OrderLines>("orderArray");
    // Without orderArray, or with an empty one, nothing is presented and the pending state is
    // untouched.
    if (!lines || lines->empty()) return;
    const auto* type = notification.info<int>("orderType");
    // A missing orderType is taken as 0.
    const int orderType = type ? *type : 0;
    std::optional<base::UserInfo> form;
    // The user form is passed on only for a contract package; for every other type it stays empty.
    if (orderType == TamvoOrderSettlement::kContractPackage) {
        if (const auto* given = notification.info<base::UserInfo>("userform")) form = *given;
    }
    // Copied before presenting: the poster's user information is gone once it returns.
    const TamvoOrderSettlement::OrderLines orderLines = *lines;

    auto screen = createScreen(app_screens::orderPayScreen(idiom_), app_screens::kOrderPayTitle);
    order_ = screen;
    auto pending = std::make_shared<bool>(true);
    orderPending_ = pending;
    presentOnTop(root, screen, [pending] { *pending = false; });
    // The copied lines are handed over right after the presentation is asked for. A screen that is
    // not a TamvoOrderSettlement gets no data.
    if (auto* settlement = dynamic_cast<TamvoOrderSettlement*>(screen.get()))
        settlement->refreshData(orderLines, orderType, form);
}
