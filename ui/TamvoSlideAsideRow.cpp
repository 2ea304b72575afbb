#include "ui/TamvoSlideAsideRow.h"

#include "kit/Button.h"
#include "kit/TableViewCell.h"

namespace {

// Room between the content's right end and the button.
constexpr double kGap = 8;

}  // namespace

void slideRowAsideForDelete(kit::TableViewCell& row) {
    auto* button = row.deleteConfirmationButton();
    if (!button) return;
    const double width = row.bounds().size.width;
    const double shift = width - (button->frame().minX() - kGap);
    auto& content = *row.contentView();
    const auto frame = content.frame();
    content.setFrame({-shift, frame.origin.y, width, frame.size.height});
}
