/*
 * Draws a vote's result panel and measures it. The constructor loads the ten bar colours and puts
 * the state and count labels on a 20-point top row. updataView removes what it drew last time,
 * then stacks for each option a wrapped name label with a coloured bar and a percent label under
 * it, and returns the stacked height. heightFor adds up the same per-option heights without a
 * view, and sharePercents and optionText give the numbers and texts that both use.
 */
#include "forum/TamvoVoteView.h"

#include <limits>

#include "gfx/Font.h"
#include "kit/Label.h"
#include "services/TamvoCommon.h"
#include "services/TamvoVoteItem.h"

namespace {

constexpr const char* kVoteBarColours[] = {"#40AAFF", "#FF8132", "#B97DD7", "#6BC441", "#BB0378",
                                           "#305AE0", "#E1CB01", "#C83807", "#FF58BA", "#517679"};
const gfx::Color kVoteGrey = gfx::Color::rgb255(0x5F, 0x5F, 0x5F);
const gfx::Color kVoteLightGrey = gfx::Color::rgb255(0xA0, 0xA0, 0xA0);

std::shared_ptr<kit::Label> voteViewLabel(const gfx::Rect& frame, double fontSize, const gfx::Color& colour) {
    auto label = std::make_shared<kit::Label>(frame);
    label->setBackgroundColor(gfx::Color::clear());
    label->setFont(gfx::Font::system(fontSize));
    label->setTextColor(colour);
    return label;
}

// The height of the option text at the option font and the given width, with no vertical limit.
double voteOptionHeight(const std::string& text, double width) {
    return TamvoCommon::heightForString(text, gfx::Font::system(TamvoVoteView::kOptionFontSize),
                                        {width, std::numeric_limits<double>::max()},
                                        gfx::LineBreakMode::tailTruncation);
}

// Summed as long long; a null option counts nothing.
int voteTotal(const TamvoVoteView::Votes& options) {
    long long total = 0;
    for (const auto& option : options)
        if (option) total += option->count();
    return static_cast<int>(total);
}

}  // namespace

TamvoVoteView::TamvoVoteView(const gfx::Rect& frame) : kit::View(frame) {
    for (const char* hex : kVoteBarColours) colorArray_.push_back(TamvoCommon::colorWithHexString(hex));
    setBackgroundColor(gfx::Color::clear());
    voteStatueLable_ = voteViewLabel({0, 0, 100, kLabelHeight}, 12, kVoteLightGrey);
    voteStatueLable_->setText(kRunningText);
    addSubview(voteStatueLable_);
    voteNumLable_ = voteViewLabel({frame.size.width - 110, 0, 110, kLabelHeight}, 12, kVoteLightGrey);
    voteNumLable_->setTextAlignment(gfx::TextAlignment::right);
    voteNumLable_->setAutoresizingMask(kit::FlexibleLeftMargin);
    // Shown until updataView writes the real count.
    voteNumLable_->setText("已经有236人投票");
    addSubview(voteNumLable_);
}

std::string TamvoVoteView::optionText(int index, const std::string& name) {
    return std::to_string(index + 1) + "." + name;
}

std::vector<int> TamvoVoteView::sharePercents(const Votes& options) {
    const int total = voteTotal(options);
    std::vector<int> percents;
    for (const auto& option : options) {
        const int count = option ? option->count() : 0;
        // Truncated: counts 2 and 1 out of 3 give 66 and 33. A total of 0 makes every share 0
        // instead of dividing by zero.
        percents.push_back(total >= 1 ? static_cast<int>(double(count) / total * 100) : 0);
    }
    return percents;
}

double TamvoVoteView::heightFor(const Votes& options, double width) {
    // With no options, only the top row is left.
    if (options.empty()) return kLabelHeight;
    double s = 0;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const auto name = options[i] ? options[i]->voteItemName() : std::string();
        // The same per-option height that updataView stacks: the text height plus a 10-point bar
        // row.
        s += voteOptionHeight(optionText(int(i), name), width) + kBarHeight;
    }
    return s + kLabelHeight;
}

double TamvoVoteView::updataView(double barLength) {
    // Views from the previous call are taken off first, so calling again never doubles the panel.
    for (auto& view : drawn_) view->removeFromSuperview();
    drawn_.clear();
    const int total = voteTotal(listArray_);
    voteNumLable_->setText("已经有" + std::to_string(total) + "人参与");
    if (listArray_.empty()) return kLabelHeight;
    const double width = bounds().size.width;
    const auto percents = sharePercents(listArray_);
    double s = 0;
    for (std::size_t i = 0; i < listArray_.size(); ++i) {
        // The bar uses the exact fraction: 2 of 4 votes with barLength 200 gives 100 points, while
        // the label shows the truncated percent.
        const double share = total >= 1 && listArray_[i] ? double(listArray_[i]->count()) / total : 0;
        const auto text = optionText(int(i), listArray_[i] ? listArray_[i]->voteItemName() : std::string());
        const double h = voteOptionHeight(text, width);
        auto name = voteViewLabel({0, s + kLabelHeight, width, h}, kOptionFontSize, kVoteGrey);
        name->setNumberOfLines(0);
        name->setText(text);
        auto bar =
            std::make_shared<kit::View>(gfx::Rect{0, s + kLabelHeight + h, share * barLength, kBarHeight});
        // Options past the tenth take the colours from the first again.
        bar->setBackgroundColor(colorArray_[i % colorArray_.size()]);
        auto percent =
            voteViewLabel({share * barLength + 10, s + kLabelHeight + h, 30, kBarHeight}, 8, kVoteLightGrey);
        percent->setText(std::to_string(percents[i]) + "％");
        for (std::shared_ptr<kit::View> view :
             {std::shared_ptr<kit::View>(name), bar, std::shared_ptr<kit::View>(percent)}) {
            addSubview(view);
            drawn_.push_back(view);
        }
        s += h + kBarHeight;
    }
    // Equal to heightFor for the same options when the view is as wide as the width given there.
    return s + kLabelHeight;
}
