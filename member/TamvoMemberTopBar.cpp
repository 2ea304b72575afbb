/*
 * Builds the phone member pages' back-only top bar and the stand-alone disclosure arrow used by
 * their rows.
 */
#include "member/TamvoMemberTopBar.h"

#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ImageView.h"

namespace member_pages {

std::shared_ptr<TamvoNavgationView> makeBackBar(double width, const std::string& title) {
    // The bar is made with a height of 0. Whatever height make gives it is left as is, and only
    // the width is set from the caller.
    auto bar = TamvoNavgationView::make({0, 0, width, 0});
    bar->initWithTitle(title, std::string("返回"), std::nullopt);
    bar->leftButton().setBackgroundImage(gfx::Image::named("VYRK_iPhone_Topbar_wbtn_n.png"));
    bar->leftButton().setBackgroundImage(gfx::Image::named("VYRK_iPhone_Topbar_wbtn_p.png"),
                                         kit::ControlStateHighlighted);
    // Hidden rather than removed, so the bar keeps its layout and shows only 返回.
    bar->rightButton().setHidden(true);
    bar->setAutoresizingMask(kit::FlexibleWidth);
    return bar;
}

std::shared_ptr<kit::View> disclosureArrow() {
    auto arrow = std::make_shared<kit::ImageView>(gfx::Image::named("VYRK_iPhone_Arrowsty_1.png"));
    // A fixed 9 × 13 frame, whatever size the picture has.
    arrow->setFrame({0, 0, 9, 13});
    return arrow;
}

}  // namespace member_pages
