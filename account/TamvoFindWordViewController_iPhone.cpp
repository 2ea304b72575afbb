/*
 * Lays out the phone retrieval screen: a grey textured background, the form table from below the
 * top bar down to the bottom of the view, and a top bar whose delegate is this screen.
 */
#include "account/TamvoFindWordViewController_iPhone.h"

#include "gfx/Image.h"
#include "kit/NavigationController.h"

void TamvoFindWordViewController_iPhone::viewDidLoad() {
    TamvoFindWordViewController::viewDidLoad();
    auto& root = *view();
    root.setBackgroundColor(
        gfx::Color::patternImage(gfx::Image::named("VYRK_iPhone4_4S_Greytexture_bg.png")));
    const double top = TamvoNavgationView::kTop + TamvoNavgationView::kHeight + 18;
    // The 258-wide rows start (320 - 258) / 2 = 31 from the left.
    loadForm({(kWidth - kRowWidth) / 2, top, kRowWidth, root.bounds().size.height - top}, kRowWidth,
             kButtonLeft);
    topBar_ = TamvoNavgationView::make({0, 0, kWidth, 0});
    topBar_->initWithTitle(std::string(kTitle), std::string("返回"), std::string("保存"));
    topBar_->setDelegate(std::static_pointer_cast<TamvoFindWordViewController_iPhone>(shared_from_this()));
    root.addSubview(topBar_);
}

void TamvoFindWordViewController_iPhone::navBackClick(kit::Button&) {
    dismissViewControllerAnimated(true);
}

// A set password closes the screen just as back does.
void TamvoFindWordViewController_iPhone::passwordChanged() {
    dismissViewControllerAnimated(true);
}
