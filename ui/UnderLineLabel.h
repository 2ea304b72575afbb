#pragma once
// A tappable, underlined label (the "register" and "forgot password" links):
// once underlining is on, a clear control over the label tracks the finger,
// tints the background while it is down and sends touch-up-inside actions.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "kit/Control.h"
#include "kit/Label.h"

class UnderLineLabel : public kit::Label {
  public:
    static constexpr double kUnderlineWidth = 2.0;
    static constexpr double kSizingWidth = 200;

    using kit::Label::Label;

    bool shouldUnderline() const { return shouldUnderline_; }
    // On, it also makes the label tappable (once).
    void setShouldUnderline(bool underline);
    const gfx::Color& highlightedColor() const { return highlightedColor_; }
    void setHighlightedColor(const gfx::Color& color) { highlightedColor_ = color; }
    // A tag for the owning screen; the label never reads it.
    int lableType() const { return lableType_; }
    void setLableType(int type) { lableType_ = type; }

    // Touch-up-inside actions; before underlining is on there is nothing to tap and no effect.
    template <class T>
    void addTarget(const std::shared_ptr<T>& target, void (T::*action)()) {
        if (actionControl_) actionControl_->addTarget(target, action, kit::ControlEventTouchUpInside);
    }
    void addAction(kit::Control::Action action);

    // Sets the text, sizes the label to it (up to 200 points wide, as many
    // lines as it needs) and centres it on `center`.
    void setTextAndCenter(std::string text, gfx::Point center);

    void appendHighlightedColor();
    void removeHighlightedColor();

    kit::Control* actionControl() const { return actionControl_.get(); }
    // The underline's two ends in bounds coordinates; none while it is off.
    std::optional<std::pair<gfx::Point, gfx::Point>> underline() const;

    void layoutSubviews() override;
    void draw(gfx::Context& context) override;

  private:
    void setup();

    bool shouldUnderline_ = false;
    gfx::Color highlightedColor_ = gfx::Color::lightGrey();
    int lableType_ = 0;
    std::shared_ptr<kit::Control> actionControl_;
};
