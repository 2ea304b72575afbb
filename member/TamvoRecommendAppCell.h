#pragma once
// One recommended app's card: its mark, name and a line on it, four stars
// and a download button. The cards and their apps are ours (appCard()).

#include <memory>
#include <string>

#include "kit/View.h"

namespace kit {
class Button;
class Label;
}  // namespace kit
class TamvoCommentStarView;

// Where a card sits: section and row of the list, and its side (0 left, 1 right).
struct TamvoAppCardPath {
    int section = 0;
    int row = 0;
    int side = 0;
};

class TamvoRecommendAppCell : public kit::View {
  public:
    static constexpr double kWidth = 330;
    static constexpr double kHeight = 135;
    static constexpr int kStars = 4;

    struct App {
        const char* name;
        const char* words;
        const char* mark;  // the first character, shown on the app's colour
        const char* colour;
    };
    // The six apps, in card order (2 x section + side).
    static const App& appCard(int number);

    TamvoRecommendAppCell();

    TamvoCommentStarView& starView() const { return *starView_; }
    kit::Button& downloadBtn() const { return *downloadBtn_; }
    const TamvoAppCardPath& indexPath() const { return indexPath_; }
    void setIndexPath(const TamvoAppCardPath& path);

  private:
    std::shared_ptr<kit::View> markView_;
    std::shared_ptr<kit::Label> markLabel_;
    std::shared_ptr<kit::Label> nameLabel_;
    std::shared_ptr<kit::Label> wordsLabel_;
    std::shared_ptr<TamvoCommentStarView> starView_;
    std::shared_ptr<kit::Button> downloadBtn_;
    TamvoAppCardPath indexPath_;
};
