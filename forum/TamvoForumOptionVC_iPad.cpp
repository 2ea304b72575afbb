/*
 * Fills in the tablet board menu's hooks: a light grey background, fixed cell geometry, and posts
 * to the default notification center, "switchPlate" with the chosen row for a section and
 * "pushFeeBook" for the feedback row.
 */
#include "forum/TamvoForumOptionVC_iPad.h"

#include "base/NotificationCenter.h"
#include "forum/LeftForumCell.h"
#include "gfx/Color.h"
#include "kit/ImageView.h"
#include "kit/Label.h"

void TamvoForumOptionVC_iPad::paintBackground(kit::View& root) {
    root.setBackgroundColor(gfx::Color::rgb(0.9, 0.9, 0.9));
}

void TamvoForumOptionVC_iPad::sectionChosen(int row) {
    base::NotificationCenter::defaultCenter().post("switchPlate", row);
}

void TamvoForumOptionVC_iPad::openFeedback() {
    base::NotificationCenter::defaultCenter().post("pushFeeBook");
}

void TamvoForumOptionVC_iPad::placeCell(LeftForumCell& cell) {
    // The two text lines start at x 100, to the right of the 40-point icon that spans x 40 to 80.
    cell.topText().setFrame({100, 25, 150, 23});
    cell.buttomText().setFrame({100, 50, 150, 15});
    cell.titleImageView().setFrame({40, 25, 40, 40});
}
