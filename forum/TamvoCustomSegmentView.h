#pragma once
// The bar of the forum homes' strip: equal-width buttons over a sliding
// highlight. As the six-tab bar it reports a tap on another tab only; as
// the board bar (isMore) each button carries an arrow and every tap is
// reported, the selected board's arrow flipping between down (chooser
// closed) and up (open).

#include <memory>
#include <string>
#include <vector>

#include "kit/Button.h"
#include "kit/View.h"

namespace kit {
class ImageView;
class Label;
class Control;
}  // namespace kit

class TamvoCustomTopButton : public kit::Button {
  public:
    static constexpr double kHeight = 34;
    static constexpr double kFontSize = 15;
    static constexpr double kSmallestFontSize = 11;
    static constexpr const char* kIdleColour = "#ffb400";
    static constexpr const char* kArrowIdle = "VYRK_iPhone_rowp.png";
    static constexpr const char* kArrowClosed = "VYRK_iPhone_row.png";
    static constexpr const char* kArrowOpen = "VYRK_iPhone_up.png";

    using kit::Button::Button;

    // Builds the title (and in board-bar mode the arrow) centred in the button.
    void refreshViewFrame(const std::string& title, bool isMore);
    // Not selected: amber title, idle arrow; selected: white title, the arrow
    // up or down as `open` says.
    void showIdle();
    void showSelected(bool open);

    kit::Label* topLable() const { return topLable_.get(); }
    // The width of the title with its arrow, centred in the button.
    double contentWidth() const { return contentWidth_; }
    kit::ImageView* iconImageView() const { return iconImageView_.get(); }
    bool isImageUp() const { return isImageUp_; }

  private:
    std::shared_ptr<kit::Label> topLable_;
    std::shared_ptr<kit::ImageView> iconImageView_;
    double contentWidth_ = 0;
    bool isImageUp_ = false;
};

class customSegmentDelegate {
  public:
    virtual ~customSegmentDelegate() = default;
    virtual void segmentedClick(TamvoCustomTopButton& button) {}
    virtual void segmentedTopClick(TamvoCustomTopButton& button) {}
};

class TamvoCustomSegmentView : public kit::View {
  public:
    static constexpr double kSlideDuration = 0.5;

    TamvoCustomSegmentView() = default;

    void setIsMore(bool isMore) { isMore_ = isMore; }
    bool isMore() const { return isMore_; }
    void setDelegate(std::weak_ptr<customSegmentDelegate> delegate) { delegate_ = std::move(delegate); }

    // The highlight picture in `rect`; selects index 0.
    void initBackImage(const std::string& imageName, const gfx::Rect& rect);
    // One button per title across `bounds`; the first is selected. Without
    // titles there is no button and the highlight hides.
    void initWithSectionTitles(const std::vector<std::string>& titles, const gfx::Rect& bounds);
    void buttonClick(kit::Control& sender);
    // The selected board's arrow turns down, unreported: its chooser closed.
    void closeArrow();
    // The mark goes to button `index`, its arrow down, unreported: a chooser
    // closed without a choice gives it back to the board whose threads show.
    void markButton(int index);

    const std::vector<std::shared_ptr<TamvoCustomTopButton>>& buttonArray() const { return buttonArray_; }
    int selectIndex() const { return selectIndex_; }
    kit::ImageView* backImageView() const { return backImageView_.get(); }

    // Centred on the button: the picture's size, wider where the title is.
    gfx::Rect highlightFrameFor(const TamvoCustomTopButton& button) const;

  private:
    // The highlight slides to button `index`, shown selected with its arrow up (`open`) or down.
    void moveMark(int index, bool open);

    std::vector<std::shared_ptr<TamvoCustomTopButton>> buttonArray_;
    std::weak_ptr<customSegmentDelegate> delegate_;
    std::shared_ptr<kit::ImageView> backImageView_;
    gfx::Size highlightSize_;
    int selectIndex_ = 0;
    bool isMore_ = false;
};
