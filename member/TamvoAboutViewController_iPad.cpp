/*
 * Tablet about page on a clear background, laid out in a fixed 764-by-548 area, titled 关于.
 */
#include "member/TamvoAboutViewController_iPad.h"

TamvoAboutViewController_iPad::TamvoAboutViewController_iPad() {
    setTitle("关于");
}

void TamvoAboutViewController_iPad::loadView() {
    kit::ViewController::loadView();
    view()->setBackgroundColor(gfx::Color::clear());
    makeContent({0, 0, 764, 548}, "iPad");
}
