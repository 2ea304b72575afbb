/*
 * Builds the phone's login screen when its view loads. A scroll view below the top bar holds the
 * shared form, and a grey texture fills the page. The TamvoNavgationView bar on top sends its
 * cancel and login taps here. Before sending, it refuses empty fields, then an account that isn't
 * all digits or a password that isn't only letters and digits. Registration is pushed when there
 * is a navigation, and an unbound outside account opens TamvoThirdViewController.
 */
#include "account/TamvoLoginViewController_iPhone.h"

#include "account/TamvoLoginForm.h"
#include "account/TamvoThirdViewController.h"
#include "gfx/Image.h"
#include "kit/NavigationController.h"
#include "kit/Screen.h"
#include "kit/ScrollView.h"

void TamvoLoginViewController_iPhone::viewDidLoad() {
    TamvoLoginViewController::viewDidLoad();
    loadFunctionView();
}

void TamvoLoginViewController_iPhone::loadFunctionView() {
    const double height = kit::Screen::main().applicationFrame().size.height;
    auto& root = *view();
    mainScrollView_ =
        std::make_shared<kit::ScrollView>(gfx::Rect{0, TamvoNavgationView::kTop, kWidth, height});
    // The content is 100 taller than the frame, so the form can scroll up by that much.
    mainScrollView_->setContentSize({kWidth, height + kScrollAllowance});
    mainScrollView_->setAutoresizingMask(kit::FlexibleHeight);
    root.setBackgroundColor(
        gfx::Color::patternImage(gfx::Image::named("VYRK_iPhone4_4S_Greytexture_bg.png")));
    mainScrollView_->setBackgroundColor(gfx::Color::clear());
    root.addSubview(mainScrollView_);

    makeFormControls();
    // y is in the scroll view's coordinates, which start at kTop: kFormTop - kTop + 10 comes to
    // kHeight + 26 - kTop. The rows are 300 wide at x 10.
    layOutForm(*mainScrollView_, {kRowInset, kFormTop - TamvoNavgationView::kTop + 10},
               kWidth - 2 * kRowInset);

    topBar_ = TamvoNavgationView::make({0, 0, kWidth, 0});
    topBar_->initWithTitle(std::string(kTitle), std::string("取消"), std::string("登录"));
    topBar_->setDelegate(std::static_pointer_cast<TamvoLoginViewController_iPhone>(shared_from_this()));
    // Added after the scroll view, so the bar lies above it.
    root.addSubview(topBar_);

    wireForm();
}

void TamvoLoginViewController_iPhone::navBackClick(kit::Button&) {
    cancel();
}

void TamvoLoginViewController_iPhone::navOkClick(kit::Button&) {
    login();
}

bool TamvoLoginViewController_iPhone::checkBeforeLogin() {
    view()->endEditing(true);
    const auto& account = accountField().text();
    const auto& password = passwordField().text();
    if (account.empty() || password.empty()) {
        showInputAlert(kEmptyMessage);
        return false;
    }
    // No length test: the input limits already hold both fields to theirs.
    if (!login_form::isDigits(account) || !login_form::isLettersAndDigits(password)) {
        showInputAlert(kFormatMessage);
        return false;
    }
    return true;
}

void TamvoLoginViewController_iPhone::showRegistration(const std::shared_ptr<kit::ViewController>& screen) {
    if (auto* navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        presentViewController(screen, true);
}

void TamvoLoginViewController_iPhone::outsideAccountNotBound(const sys::OutsideAccount& account) {
    auto choice = std::make_shared<TamvoThirdViewController>();
    choice->setUseId(account);
    // Without a navigation, the choice screen is made but never shown.
    if (auto* navigation = navigationController()) navigation->pushViewController(choice, true);
}
