#pragma once
// The result of a vote under the first floor of a vote thread: per option
// its text, a bar in the option's colour as long as its share of the votes,
// and the share in whole percent; above them the state and the number of
// votes. updataView draws afresh (what an earlier call drew goes) and answers
// the height drawn; heightFor answers that height without a view, so the
// thread measures the panel once and lays it out with the same figure.

#include <memory>
#include <string>
#include <vector>

#include "gfx/Color.h"
#include "kit/View.h"

namespace kit {
class Label;
}
class TamvoVoteItem;

class TamvoVoteView : public kit::View {
  public:
    using Votes = std::vector<std::shared_ptr<TamvoVoteItem>>;

    static constexpr double kLabelHeight = 20;
    static constexpr double kBarHeight = 10;
    static constexpr double kOptionFontSize = 10;
    static constexpr const char* kRunningText = "投票正在进行中";

    explicit TamvoVoteView(const gfx::Rect& frame);

    // The ten bar colours; option i takes colour i modulo ten.
    const std::vector<gfx::Color>& colorArray() const { return colorArray_; }
    const Votes& listArray() const { return listArray_; }
    void setListArray(Votes options) { listArray_ = std::move(options); }
    kit::Label& voteStatueLable() const { return *voteStatueLable_; }
    kit::Label& voteNumLable() const { return *voteNumLable_; }

    // Draws the options with bars of at most `barLength`; the height they take.
    double updataView(double barLength);

    // The height updataView answers for these options in a view `width` wide.
    static double heightFor(const Votes& options, double width);
    // Each option's share in whole percent, truncated (1, 1, 1 → 33, 33, 33);
    // all 0 while nobody voted.
    static std::vector<int> sharePercents(const Votes& options);
    // The text of option `index` (from 0) as the panel shows it.
    static std::string optionText(int index, const std::string& name);

  private:
    std::vector<gfx::Color> colorArray_;
    Votes listArray_;
    std::shared_ptr<kit::Label> voteStatueLable_;
    std::shared_ptr<kit::Label> voteNumLable_;
    // What the last updataView drew.
    std::vector<std::shared_ptr<kit::View>> drawn_;
};
