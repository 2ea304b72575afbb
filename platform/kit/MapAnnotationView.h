#pragma once
// What a map view shows for one annotation: an image (or, without one, our
// pin, its point on the coordinate), its centre on the annotation's point
// moved by centerOffset. A view that can show a callout gets one above it
// while selected: the annotation's title and subtitle and an optional
// accessory view on the right (a control there reports taps to the map's
// delegate). Views with a reuse identifier go to the map's reuse queue when
// their annotation leaves, and come back from dequeueReusableAnnotationView.

#include <memory>
#include <string>

#include "kit/View.h"

namespace gfx {
class Image;
}

namespace kit {

class MapAnnotation;

class MapAnnotationView : public View {
  public:
    static constexpr const char* pinImageName = "map_pin.png";

    explicit MapAnnotationView(std::shared_ptr<MapAnnotation> annotation, std::string reuseIdentifier = {});

    const std::shared_ptr<MapAnnotation>& annotation() const { return annotation_; }
    void setAnnotation(std::shared_ptr<MapAnnotation> annotation) { annotation_ = std::move(annotation); }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }

    // Setting an image sizes the view to it; none brings the pin back.
    const std::shared_ptr<const gfx::Image>& image() const { return image_; }
    void setImage(std::shared_ptr<const gfx::Image> image);

    gfx::Point centerOffset() const { return centerOffset_; }
    void setCenterOffset(gfx::Point offset) { centerOffset_ = offset; }
    // Where the view's centre goes relative to the annotation's point: the
    // centre offset, and for the pin also half its height up so its point
    // sits on the place.
    virtual gfx::Point placementOffset() const;
    gfx::Point calloutOffset() const { return calloutOffset_; }
    void setCalloutOffset(gfx::Point offset) { calloutOffset_ = offset; }

    bool canShowCallout() const { return canShowCallout_; }
    void setCanShowCallout(bool can) { canShowCallout_ = can; }
    const std::shared_ptr<View>& rightCalloutAccessoryView() const { return rightAccessory_; }
    void setRightCalloutAccessoryView(std::shared_ptr<View> view) { rightAccessory_ = std::move(view); }

    // Disabled views cannot be selected.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // The map sets this as it selects and deselects annotations.
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated);

    // Called before the map hands the view out again; drops what belonged to
    // the last annotation.
    virtual void prepareForReuse();

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void draw(gfx::Context& context) override;

  private:
    std::shared_ptr<const gfx::Image> shownImage() const;

    std::shared_ptr<MapAnnotation> annotation_;
    std::string reuseIdentifier_;
    std::shared_ptr<const gfx::Image> image_;
    gfx::Point centerOffset_;
    gfx::Point calloutOffset_;
    bool canShowCallout_ = false;
    std::shared_ptr<View> rightAccessory_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace kit
