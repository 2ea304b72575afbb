#include "account/TamvoPasswordViewController_iPhone.h"

#include "gfx/Image.h"
#include "kit/NavigationController.h"

// Sets up the phone change-password screen with its own top bar, whose back and save taps come
// back through NavgationDelegate to close and save.
void TamvoPasswordViewController_iPhone::viewDidLoad() {
    TamvoPasswordViewController::viewDidLoad();
    auto& root = *view();
    root.setBackgroundColor(
        gfx::Color::patternImage(gfx::Image::named("VYRK_iPhone4_4S_Greytexture_bg.png")));
    // The rows start 20 points under the bar and span 320 - 2 × 10 = 300 points.
    makeFields(root, {kRowInset, TamvoNavgationView::kTop + TamvoNavgationView::kHeight + 20},
               kWidth - 2 * kRowInset);
    topBar_ = TamvoNavgationView::make({0, 0, kWidth, 0});
    topBar_->initWithTitle(std::string(kTitle), std::string("取消"), std::string("保存"));
    topBar_->setDelegate(std::static_pointer_cast<TamvoPasswordViewController_iPhone>(shared_from_this()));
    root.addSubview(topBar_);
}

void TamvoPasswordViewController_iPhone::navBackClick(kit::Button&) {
    close();
}

void TamvoPasswordViewController_iPhone::close() {
    // Outside a navigation controller nothing happens.
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
