/*
 * Builds the phone sign-in page and wires its events. viewDidLoad lays out the top bar and the
 * sign button, with this controller as the bar's delegate and the button's target. A tap hands the
 * sign-in to the daily sign-in member, and alert answers go to TamvoDailySignIn's shared handler.
 * The back button pops the page.
 */
#include "account/TamvoSignViewController_iPhone.h"

#include "account/TamvoSignView.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/NavigationController.h"

void TamvoSignViewController_iPhone::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    auto& root = *view();
    root.setBackgroundColor(
        gfx::Color::patternImage(gfx::Image::named("VYRK_iPhone4_4S_Greytexture_bg.png")));
    // Set after the pattern, so white is the colour the page ends up with.
    root.setBackgroundColor(gfx::Color::white());
    // Spans the root's full width.
    topBar_ = TamvoNavgationView::make({0, 0, root.bounds().size.width, 0});
    topBar_->initWithTitle(std::string(kTitle), std::string("返回"), std::nullopt);
    topBar_->rightButton().setHidden(true);
    // shared_from_this needs the controller to be owned by a shared_ptr before viewDidLoad runs.
    topBar_->setDelegate(std::static_pointer_cast<TamvoSignViewController_iPhone>(shared_from_this()));
    root.addSubview(topBar_);
    signButton_ = std::make_shared<kit::Button>(gfx::Rect{50, 200, 220, 40});
    signButton_->setBackgroundColor(*gfx::Color::fromHex("F05B0C"));
    signButton_->setTitle(std::string(kSignTitle));
    signButton_->setTitleColor(gfx::Color::white());
    signButton_->titleLabel().setFont(gfx::Font::system(16));
    signButton_->addTarget(std::static_pointer_cast<TamvoSignViewController_iPhone>(shared_from_this()),
                           &TamvoSignViewController_iPhone::signTapped, kit::ControlEventTouchUpInside);
    root.addSubview(signButton_);
}

void TamvoSignViewController_iPhone::signTapped(kit::Control&) {
    // Passes the root view, this controller as the alert delegate, and a closure that opens the
    // sign window.
    dailySignIn_.signIn(*view(),
                        std::static_pointer_cast<kit::AlertViewDelegate>(
                            std::static_pointer_cast<TamvoSignViewController_iPhone>(shared_from_this())),
                        [] { TamvoSignView::showSignWindow(); });
}

// The alert raised by signIn names this controller as its delegate, so its answers come back here
// and are handed on unchanged.
void TamvoSignViewController_iPhone::clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) {
    TamvoDailySignIn::clickedButtonAtIndex(alertView, buttonIndex);
}

void TamvoSignViewController_iPhone::navBackClick(kit::Button&) {
    // Outside a navigation controller the tap does nothing.
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
