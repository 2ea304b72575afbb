/*
 * Builds a 9-by-13 arrow image view from a bundled picture, a new one on each call, for a row's
 * accessory.
 */
#include "member/MemberRowArrow.h"

#include "gfx/Image.h"
#include "kit/ImageView.h"

namespace member_rows {

std::shared_ptr<kit::View> disclosureArrow() {
    auto arrow = std::make_shared<kit::ImageView>(gfx::Image::named("VYRK_iPhone_Arrowsty_1.png"));
    arrow->setFrame({0, 0, 9, 13});
    return arrow;
}

}  // namespace member_rows
