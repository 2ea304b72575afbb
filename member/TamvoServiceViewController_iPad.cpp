/*
 * Builds the tablet terms pane on a clear background. It holds the shared terms view in a fixed
 * 724×528 frame, inset 20 from the left and 10 from the top, with rounded corners and a light grey
 * border.
 */
#include "member/TamvoServiceViewController_iPad.h"

#include "kit/TextView.h"
#include "member/TamvoServiceViewController.h"

TamvoServiceViewController_iPad::TamvoServiceViewController_iPad() {
    setTitle(TamvoServiceViewController::kTitle);
}

void TamvoServiceViewController_iPad::loadView() {
    kit::ViewController::loadView();
    view()->setBackgroundColor(gfx::Color::clear());
    auto terms = TamvoServiceViewController::makeTermsView({20, 10, 724, 528});
    terms->setCornerRadius(8);
    terms->setBorderWidth(1);
    terms->setBorderColor(*gfx::Color::fromHex("#C8C8C8"));
    view()->addSubview(terms);
}
