/*
 * Declares Button, a Control whose titles, colours and images are stored per control-state bitmask
 * and resolved against state() whenever anything changes. A title Label and an ImageView are owned
 * as subviews and receive the resolved values, so callers change appearance through the setters,
 * not the subviews. Layout places the image left of the title as one block. The block is
 * positioned by the inherited content alignment, then each piece is shifted by its own insets.
 */
#pragma once
// A button: per-state titles, title colours, images and background images,
// an image beside a title, both placed by the content alignment and the
// edge insets. A state without its own value shows the normal one.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "kit/Control.h"
#include "kit/ImageView.h"
#include "kit/Label.h"

namespace kit {

enum class ButtonType { Custom, RoundedRect };

class Button : public Control {
  public:
    // RoundedRect sets its own colours, corner radius and border here; Custom starts with only a
    // white normal title.
    explicit Button(const gfx::Rect& frame = {}, ButtonType type = ButtonType::Custom);
    static std::shared_ptr<Button> withType(ButtonType type) {
        return std::make_shared<Button>(gfx::Rect{}, type);
    }

    ButtonType buttonType() const { return type_; }

    // The state argument is a bitmask of ControlState values. An empty optional, or a null image,
    // clears that state's entry.
    void setTitle(std::optional<std::string> title, unsigned state = ControlStateNormal);
    void setTitleColor(std::optional<gfx::Color> color, unsigned state = ControlStateNormal);
    void setTitleShadowColor(std::optional<gfx::Color> color, unsigned state = ControlStateNormal);
    void setImage(std::shared_ptr<const gfx::Image> image, unsigned state = ControlStateNormal);
    void setBackgroundImage(std::shared_ptr<const gfx::Image> image, unsigned state = ControlStateNormal);

    // These resolve through lookup's fallback chain, so a state with no own entry returns the
    // normal state's value.
    std::optional<std::string> titleForState(unsigned state) const;
    std::optional<gfx::Color> titleColorForState(unsigned state) const;
    std::shared_ptr<const gfx::Image> imageForState(unsigned state) const;
    std::shared_ptr<const gfx::Image> backgroundImageForState(unsigned state) const;

    // Resolved for the control's current state(), with an empty title and a white colour when
    // nothing is set.
    std::string currentTitle() const;
    gfx::Color currentTitleColor() const;
    std::shared_ptr<const gfx::Image> currentImage() const;
    std::shared_ptr<const gfx::Image> currentBackgroundImage() const;

    // Text, text colour and shadow colour of this label are rewritten on every refresh.
    Label& titleLabel() { return *titleLabel_; }
    ImageView& imageView() { return *imageView_; }

    gfx::EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(gfx::EdgeInsets insets);
    gfx::EdgeInsets titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(gfx::EdgeInsets insets);
    gfx::EdgeInsets imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(gfx::EdgeInsets insets);
    // The setter does not refresh, so the change shows at the next state change or setter call.
    bool adjustsImageWhenHighlighted() const { return adjustsImage_; }
    void setAdjustsImageWhenHighlighted(bool adjusts) { adjustsImage_ = adjusts; }

    // The argument is ignored; the result depends only on content, insets and the background
    // image.
    gfx::Size sizeThatFits(gfx::Size size) const override;
    void layoutSubviews() override;
    void draw(gfx::Context& context) override;
    std::string displayedText() const override { return currentTitle(); }

  protected:
    void stateDidChange() override;

  private:
    // Shared by every per-state map, so all kinds of value follow the same fallback order.
    template <class T>
    static std::optional<T> lookup(const std::map<unsigned, T>& values, unsigned state);
    void refresh();

    ButtonType type_;
    // Map keys are exact state bitmasks as passed to the setters.
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, gfx::Color> titleColors_;
    std::map<unsigned, gfx::Color> titleShadowColors_;
    std::map<unsigned, std::shared_ptr<const gfx::Image>> images_;
    std::map<unsigned, std::shared_ptr<const gfx::Image>> backgrounds_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
    gfx::EdgeInsets contentInsets_;
    gfx::EdgeInsets titleInsets_;
    gfx::EdgeInsets imageInsets_;
    // When on, a pressed button without a highlighted image shows its image at alpha 0.6.
    bool adjustsImage_ = true;
};

}  // namespace kit
