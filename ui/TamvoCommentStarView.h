#pragma once
// Five stars in a row showing a level of 0 to 5; a selectable view lets a
// touch choose the level (the star under the finger and those left of it).

#include <array>
#include <memory>

#include "kit/View.h"

namespace kit {
class ImageView;
}

class StartViewDelegate {
  public:
    virtual ~StartViewDelegate() = default;
    virtual void updataNum(int stars) {}
};

class TamvoCommentStarView : public kit::View {
  public:
    static constexpr int kStarCount = 5;
    static constexpr double kStarSize = 15;
    static constexpr const char* kEmptyStar = "VYRK_iPhone_star_empty.png";
    static constexpr const char* kFullStar = "VYRK_iPhone_star_full.png";

    explicit TamvoCommentStarView(const gfx::Rect& frame = {});

    int rateNum() const { return rateNum_; }
    // Clamped to 0–5; lays the stars out again.
    void setRateNum(int stars);
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool selectable) { selectable_ = selectable; }
    std::shared_ptr<StartViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<StartViewDelegate> delegate) { delegate_ = std::move(delegate); }

    kit::ImageView& star(int index) const { return *stars_[size_t(index)]; }
    // The level a touch at `x` chooses: 1 to 5, also for a touch beyond either end.
    int starsAt(double x) const;

    void layoutSubviews() override;
    void touchesEnded(const kit::TouchSet& touches, const kit::Event& event) override;

  private:
    std::array<std::shared_ptr<kit::ImageView>, kStarCount> stars_;
    int rateNum_ = 0;
    bool selectable_ = false;
    std::weak_ptr<StartViewDelegate> delegate_;
};
