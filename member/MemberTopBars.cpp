/*
 * Builds the member screens' top bars and makes the screen each bar's delegate. The screen's
 * shared self is cast with dynamic_pointer_cast, so a screen that is not the matching delegate
 * type gives the bar an empty delegate pointer. No builder adds its bar to a view; the caller
 * places it.
 */
#include "member/MemberTopBars.h"

#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/Screen.h"
#include "kit/ViewController.h"

namespace member_top_bars {

std::shared_ptr<TamvoNavgationView> phone(kit::ViewController& screen, const std::string& title,
                                          const std::string& left, const std::string& right) {
    // Spans the main screen's width, not the screen's view width as phoneBackOnly does.
    auto bar = TamvoNavgationView::make({0, 0, kit::Screen::main().bounds().size.width, 0});
    bar->initWithTitle(title, left, right);
    bar->rightButton().setHidden(right.empty());
    bar->setDelegate(std::dynamic_pointer_cast<NavgationDelegate>(screen.shared_from_this()));
    return bar;
}

std::shared_ptr<TamvoiPadNavView> tablet(kit::ViewController& screen, const std::string& title,
                                         const std::string& right, const std::string& left) {
    auto bar = TamvoiPadNavView::make();
    bar->titleLable().setText(title);
    // With an empty right title the button is left as make() built it.
    if (!right.empty()) {
        bar->rightButton().setTitle(right);
        bar->rightButton().setHidden(false);
    }
    // An empty left title hides the back button instead of showing an untitled one.
    if (left.empty())
        bar->leftButton().setHidden(true);
    else
        bar->leftButton().setTitle(left);
    bar->setDelegate(std::dynamic_pointer_cast<iPadNavDelegate>(screen.shared_from_this()));
    return bar;
}

std::shared_ptr<TamvoNavgationView> phoneBackOnly(kit::ViewController& screen, const std::string& title) {
    // Sized to the screen's view; FlexibleWidth below keeps it following that view's width.
    auto bar = TamvoNavgationView::make({0, 0, screen.view()->bounds().size.width, 0});
    // No right title is given, and the right button is hidden as well.
    bar->initWithTitle(title, std::string("返回"), std::nullopt);
    bar->leftButton().setBackgroundImage(gfx::Image::named("VYRK_iPhone_Topbar_wbtn_n.png"));
    bar->leftButton().setBackgroundImage(gfx::Image::named("VYRK_iPhone_Topbar_wbtn_p.png"),
                                         kit::ControlStateHighlighted);
    bar->rightButton().setHidden(true);
    bar->setAutoresizingMask(kit::FlexibleWidth);
    bar->setDelegate(std::dynamic_pointer_cast<NavgationDelegate>(screen.shared_from_this()));
    return bar;
}

}  // namespace member_top_bars
