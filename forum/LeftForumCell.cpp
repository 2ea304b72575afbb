/*
 * Holds the board menu's fixed six-row table and builds the cell that shows one row: an icon, a
 * title label above and a smaller grey English line below. The cell's views are made and added
 * once, in the constructor, and fill then sets their texts, the icon and the selected background
 * from a row.
 */
#include "forum/LeftForumCell.h"

#include <array>

#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/Label.h"

namespace board_menu {

const BoardMenuRow& row(int index) {
    // The table is built on the first call. Its order is the menu's: rows 0 to 3 are the sections
    // counted by kSectionCount, and rows 4 and 5 are kHotlineRow and kFeedbackRow.
    static const std::array<BoardMenuRow, kRowCount> rows = {{
        {"手机资讯", "NEWS", "VYRK_iPhone_forumpage_sec_bkicons_sjzx.png",
         "VYRK_iPhone_forumpage_secbar_mask_sjzx.png"},
        {"热门评测", "HOT", "VYRK_iPhone_forumpage_sec_bkicons_rmcp.png",
         "VYRK_iPhone_forumpage_secbar_mask_rmcp.png"},
        {"使用技巧", "SKILL", "VYRK_iPhone_forumpage_sec_bkicons_syjq.png",
         "VYRK_iPhone_forumpage_secbar_mask_syjq.png"},
        {"玩家分享", "SHARE", "VYRK_iPhone_forumpage_sec_bkicons_wjfx.png",
         "VYRK_iPhone_forumpage_secbar_mask_wjfx.png"},
        {"客服", "SERVICE", "VYRK_iPhone_forumpage_sec_bkicons_kefu.png",
         "VYRK_iPhone_forumpage_secbar_mask_kefu.png"},
        {"反馈", "FEEDBACK", "VYRK_iPhone_forumpage_sec_bkicons_fankui.png",
         "VYRK_iPhone_forumpage_secbar_mask_fankui.png"},
    }};
    // at() throws std::out_of_range for an index outside 0 to 5 instead of reading past the table.
    return rows.at(static_cast<size_t>(index));
}

}  // namespace board_menu

LeftForumCell::LeftForumCell() : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    setBackgroundColor(gfx::Color::clear());
    titleImageView_ = std::make_shared<kit::ImageView>(gfx::Rect{20, 10, 40, 40});
    topText_ = std::make_shared<kit::Label>(gfx::Rect{75, 12, 150, 20});
    topText_->setFont(gfx::Font::system(16));
    topText_->setTextColor(*gfx::Color::fromHex("#5F5F5F"));
    topText_->setBackgroundColor(gfx::Color::clear());
    buttomText_ = std::make_shared<kit::Label>(gfx::Rect{75, 34, 150, 14});
    buttomText_->setFont(gfx::Font::system(10));
    buttomText_->setTextColor(*gfx::Color::fromHex("#A0A0A0"));
    buttomText_->setBackgroundColor(gfx::Color::clear());
    contentView()->addSubview(titleImageView_);
    contentView()->addSubview(topText_);
    contentView()->addSubview(buttomText_);
}

void LeftForumCell::fill(const BoardMenuRow& row) {
    topText_->setText(row.title);
    buttomText_->setText(row.english);
    titleImageView_->setImage(gfx::Image::named(row.icon));
    // Each fill makes a new selected background, so a reused cell shows the colour bar of the row
    // it now holds.
    setSelectedBackgroundView(std::make_shared<kit::ImageView>(gfx::Image::named(row.selectedBackground)));
}
