/*
 * Builds the pieces the after-sale screens share: top bars wired back to the screen as their
 * delegate, plain labels, a one-button alert and a close step. The bar helpers cast the screen's
 * own shared pointer to the delegate interface. Taps therefore reach only a screen that is held by
 * a shared pointer and implements that interface.
 */
#include "orders/AfterSaleParts.h"

#include <vector>

#include "kit/AlertView.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoiPadNavView.h"

namespace after_sale {

std::shared_ptr<kit::View> phoneBar(kit::ViewController& screen, const std::string& title,
                                    const std::string& leftTitle,
                                    const std::optional<std::string>& rightTitle) {
    auto bar = TamvoNavgationView::make({0, 0, screen.view()->bounds().size.width, 0});
    bar->initWithTitle(title, leftTitle, rightTitle);
    // With no right title the right button is hidden, whatever initWithTitle did with it.
    bar->rightButton().setHidden(!rightTitle);
    bar->setDelegate(std::dynamic_pointer_cast<NavgationDelegate>(screen.shared_from_this()));
    return bar;
}

std::shared_ptr<TamvoiPadNavView> tabletBar(kit::ViewController& screen, const std::string& title,
                                            const std::optional<std::string>& rightTitle,
                                            const std::optional<std::string>& leftTitle) {
    auto bar = TamvoiPadNavView::make();
    bar->titleLable().setText(title);
    // Only the titles given replace the bar's own. The right button is unhidden only when a title
    // comes with it; otherwise it stays as the bar built it.
    if (leftTitle) bar->leftButton().setTitle(*leftTitle);
    if (rightTitle) {
        bar->rightButton().setTitle(*rightTitle);
        bar->rightButton().setHidden(false);
    }
    bar->setDelegate(std::dynamic_pointer_cast<iPadNavDelegate>(screen.shared_from_this()));
    return bar;
}

double addBar(kit::ViewController& screen, const std::shared_ptr<kit::View>& bar) {
    screen.view()->addSubview(bar);
    // This is the bar's bottom edge: a bar at y 20 that is 44 high gives 64.
    return bar->frame().origin.y + bar->frame().size.height;
}

std::shared_ptr<kit::Label> addLabel(kit::View& parent, const gfx::Rect& frame, const gfx::Font& font,
                                     const gfx::Color& colour, const std::string& text) {
    auto label = std::make_shared<kit::Label>(frame);
    label->setFont(font);
    label->setTextColor(colour);
    label->setBackgroundColor(gfx::Color::clear());
    label->setText(text);
    parent.addSubview(label);
    return label;
}

void alert(const std::string& message) {
    auto shown = std::make_shared<kit::AlertView>(std::string("提示"), message,
                                                  std::weak_ptr<kit::AlertViewDelegate>(),
                                                  std::string("确定"), std::vector<std::string>{});
    shown->show();
}

void close(kit::ViewController& screen) {
    auto* navigation = screen.navigationController();
    // The screen is popped only when it is the top of a stack holding more than one screen; the
    // root of a presented navigation falls through to the dismiss branches.
    if (navigation && navigation->viewControllers().size() > 1 &&
        navigation->viewControllers().back().get() == &screen) {
        navigation->popViewControllerAnimated(true);
    } else if (auto* presenting = screen.presentingViewController()) {
        presenting->dismissViewControllerAnimated(true);
    } else if (auto* presentingNavigation = navigation ? navigation->presentingViewController() : nullptr) {
        presentingNavigation->dismissViewControllerAnimated(true);
    }
}

}  // namespace after_sale
