#pragma once
// Segments side by side, each a title or an image; a tap selects the segment
// under the finger and sends value-changed when the selection changed (every
// time for a momentary control, which shows no lasting selection).

#include <memory>
#include <string>
#include <vector>

#include "kit/Control.h"

namespace gfx {
class Image;
}

namespace kit {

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

    // The segment at a point in the control's coordinates, or noSegment.
    int segmentAt(gfx::Point point) const;
    gfx::Size sizeThatFits(gfx::Size size) const override;
    void draw(gfx::Context& context) override;

  protected:
    void endTracking(const Touch& touch) override;

  private:
    struct Segment {
        std::string title;
        std::shared_ptr<const gfx::Image> image;
        bool enabled = true;
    };
    gfx::Rect segmentRect(int index) const;
    std::vector<Segment> segments_;
    int selected_ = noSegment;
    int pressed_ = noSegment;
    bool momentary_ = false;
    gfx::Color tint_ = gfx::Color::rgb(0, 0.48, 1);
};

}  // namespace kit
