#include "ui/TamvoSlideAsideRow.h"

#include <algorithm>

#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/TableViewCell.h"

namespace {

// Room between the content's right end and the button.
constexpr double kGap = 8;

}  // namespace

void slideRowAsideForDelete(kit::TableViewCell& row, bool keepInRow) {
    auto* button = row.deleteConfirmationButton();
    if (!button) return;
    const double width = row.bounds().size.width;
    const double end = button->frame().minX() - kGap;
    auto& content = *row.contentView();
    // The room left of what the content shows is all it may slide.
    double room = keepInRow ? width : 1e9;
    for (const auto& view : content.subviews()) {
        const auto* label = dynamic_cast<const kit::Label*>(view.get());
        const bool showsNothing = view->isHidden() || view->alpha() == 0 || view->frame().size.width <= 0 ||
                                  (label && label->text().empty());
        if (keepInRow && !showsNothing) room = std::min(room, view->frame().minX());
    }
    const double shift = std::clamp(width - end, 0.0, std::max(0.0, room));
    const auto frame = content.frame();
    content.setFrame({-shift, frame.origin.y, end + shift, frame.size.height});
}
