/*
 * Builds one fixed-size app card: a white rounded box with a coloured square holding a mark
 * character, a bold name, a two-line description, a star view and a download button. setIndexPath
 * stores the card's place and fills the card from a static table of six apps at 2 × section +
 * side, so each section's left card takes an even entry and its right card the next odd one.
 * appCard falls back to the first entry for any number outside the table.
 */
#include "member/TamvoRecommendAppCell.h"

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "ui/TamvoCommentStarView.h"

namespace {

// Table order is card order: entry n sits in section n / 2 on side n % 2, so the six entries fill
// sections 0 to 2.
const TamvoRecommendAppCell::App kRecommendedApps[] = {
    {"VYRK 话费充值", "手机话费、流量随时充，到账快。", "充", "#FF7F00"},
    {"VYRK 社区", "玩机心得、新品评测，和机友聊不停。", "社", "#4AB000"},
    {"VYRK 钱包", "消费券、积分和余额，一处管好。", "钱", "#F05B0C"},
    {"VYRK 物流通", "订单到哪儿了，打开就知道。", "物", "#5F5F5F"},
    {"VYRK 以旧换新", "旧手机估价回收，换新更省钱。", "换", "#D96C00"},
    {"VYRK 售后", "报修、退换货进度一目了然。", "修", "#A0A0A0"},
};

// Shared label styling: system font at `size`, bold when asked, grey text on a clear background;
// callers change colour or alignment afterwards, as the mark label does.
std::shared_ptr<kit::Label> appCardLabel(const gfx::Rect& frame, double size, bool bold) {
    auto label = std::make_shared<kit::Label>(frame);
    label->setFont(bold ? gfx::Font::boldSystem(size) : gfx::Font::system(size));
    label->setTextColor(*gfx::Color::fromHex("#5F5F5F"));
    label->setBackgroundColor(gfx::Color::clear());
    return label;
}

}  // namespace

const TamvoRecommendAppCell::App& TamvoRecommendAppCell::appCard(int number) {
    const int count = int(std::size(kRecommendedApps));
    // A number outside the table, such as -1 or 6, reads entry 0 instead of running past the
    // array.
    return kRecommendedApps[number >= 0 && number < count ? number : 0];
}

TamvoRecommendAppCell::TamvoRecommendAppCell() : kit::View({0, 0, kWidth, kHeight}) {
    setBackgroundColor(gfx::Color::white());
    setCornerRadius(8);
    setBorderWidth(1);
    setBorderColor(*gfx::Color::fromHex("#C8C8C8"));
    // Layout inside the 330-wide card: the mark spans x 15 to 85, the labels x 100 to 315, and the
    // button x 225 to 315, leaving 15 at the right edge.
    markView_ = std::make_shared<kit::View>(gfx::Rect{15, 15, 70, 70});
    markView_->setCornerRadius(12);
    markLabel_ = appCardLabel({0, 0, 70, 70}, 34, true);
    markLabel_->setTextColor(gfx::Color::white());
    markLabel_->setTextAlignment(gfx::TextAlignment::center);
    markView_->addSubview(markLabel_);
    nameLabel_ = appCardLabel({100, 15, 215, 24}, 17, true);
    wordsLabel_ = appCardLabel({100, 42, 215, 40}, 14, false);
    wordsLabel_->setNumberOfLines(2);
    starView_ = std::make_shared<TamvoCommentStarView>(gfx::Rect{100, 92, 100, 20});
    starView_->setRateNum(kStars);
    downloadBtn_ = std::make_shared<kit::Button>(gfx::Rect{225, 88, 90, 32});
    downloadBtn_->setBackgroundImage(gfx::Image::named("VYRK_iPadHD_Topbar_obtn_n.png"));
    downloadBtn_->setBackgroundImage(gfx::Image::named("VYRK_iPadHD_Topbar_obtn_p.png"),
                                     kit::ControlStateHighlighted);
    downloadBtn_->setTitle(std::string("下载"));
    downloadBtn_->setTitleColor(gfx::Color::white());
    downloadBtn_->titleLabel().setFont(gfx::Font::system(15));
    for (const auto& part : std::initializer_list<std::shared_ptr<kit::View>>{
             markView_, nameLabel_, wordsLabel_, starView_, downloadBtn_})
        addSubview(part);
}

void TamvoRecommendAppCell::setIndexPath(const TamvoAppCardPath& path) {
    indexPath_ = path;
    // The path's row plays no part in choosing the app; only section and side do.
    const auto& app = appCard(2 * path.section + path.side);
    markView_->setBackgroundColor(*gfx::Color::fromHex(app.colour));
    markLabel_->setText(app.mark);
    nameLabel_->setText(app.name);
    wordsLabel_->setText(app.words);
    // Set again on each call, so every card shows kStars.
    starView_->setRateNum(kStars);
}
