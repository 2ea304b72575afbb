#pragma once
// Segments side by side, each a title or an image; a tap selects the segment
// under the finger and sends value-changed when the selection changed (every
// time for a momentary control, which shows no lasting selection).
//
// The sliding-thumb look: a plain bar with the titles in one colour and a
// thumb under the selected title, which shows it in a second colour. A
// selection slides the thumb across; a finger can drag the thumb, and each
// title cross-fades between its two colours as the thumb covers it. Letting
// go settles on the nearest segment.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/Color.h"
#include "kit/Control.h"

namespace gfx {
class Image;
}

namespace kit {

class Label;

struct SegmentedThumbStyle {
    gfx::Color background = gfx::Color::white();
    gfx::Color thumb = gfx::Color::rgb255(0xFF, 0x7F, 0x00);
    gfx::Color title = gfx::Color::rgb255(0xFF, 0x7F, 0x00);
    gfx::Color titleOnThumb = gfx::Color::white();
    double cornerRadius = 5;
    double slideDuration = 0.2;
};

class SegmentedControl : public Control {
  public:
    static constexpr int noSegment = -1;

    explicit SegmentedControl(std::vector<std::string> titles = {});

    int numberOfSegments() const { return int(segments_.size()); }
    void insertSegment(const std::string& title, int index);
    void insertSegment(std::shared_ptr<const gfx::Image> image, int index);
    void removeSegment(int index);
    void removeAllSegments();
    std::string titleForSegment(int index) const;
    void setTitle(const std::string& title, int index);
    void setImage(std::shared_ptr<const gfx::Image> image, int index);
    bool isEnabledForSegment(int index) const;
    void setEnabled(bool enabled, int index);
    using Control::setEnabled;

    int selectedSegmentIndex() const { return selected_; }
    // Changes the selection without sending value-changed, as code does.
    void setSelectedSegmentIndex(int index);
    bool isMomentary() const { return momentary_; }
    void setMomentary(bool momentary) { momentary_ = momentary; }
    const gfx::Color& tintColor() const { return tint_; }
    void setTintColor(const gfx::Color& color);

    // Switches to the sliding-thumb look (there is no way back: screens pick it once).
    void setThumbStyle(const SegmentedThumbStyle& style);
    bool hasThumb() const { return thumb_ != nullptr; }
    // The thumb as it is placed now (its model frame), empty without the thumb look.
    gfx::Rect thumbFrame() const;
    View* thumbView() const { return thumb_.get(); }
    // How far the thumb covers segment `index`, 0 to 1: the share of its title drawn in titleOnThumb.
    double thumbCover(int index) const;
    // The two title labels of a segment in the thumb look (plain under, on-thumb over); null otherwise.
    Label* titleLabel(int index, bool onThumb) const;

    // The segment at a point in the control's coordinates, or noSegment.
    int segmentAt(gfx::Point point) const;
    gfx::Size sizeThatFits(gfx::Size size) const override;
    void draw(gfx::Context& context) override;

    void layoutSubviews() override;

  protected:
    bool beginTracking(const Touch& touch) override;
    bool continueTracking(const Touch& touch) override;
    void endTracking(const Touch& touch) override;
    void cancelTracking() override;

  private:
    struct Segment {
        std::string title;
        std::shared_ptr<const gfx::Image> image;
        bool enabled = true;
    };
    gfx::Rect segmentRect(int index) const;
    void segmentsDidChange();
    void rebuildThumbTitles();
    // Puts the thumb at `x` (clamped to the bar) and fades the titles to match.
    void placeThumb(double x);
    void slideThumbToSelection(bool animated);
    int segmentNearestThumb() const;
    std::vector<Segment> segments_;
    int selected_ = noSegment;
    int pressed_ = noSegment;
    bool momentary_ = false;
    gfx::Color tint_ = gfx::Color::rgb(0, 0.48, 1);
    std::optional<SegmentedThumbStyle> thumbStyle_;
    std::shared_ptr<View> thumb_;
    std::vector<std::shared_ptr<Label>> plainTitles_;
    std::vector<std::shared_ptr<Label>> thumbTitles_;
    bool draggingThumb_ = false;
    double dragGrip_ = 0;  // finger x minus thumb x when the drag began
};

}  // namespace kit
