/*
 * Implements Button by keeping one map per kind of value (title, title colour, shadow colour,
 * image, background image), keyed by control-state bitmask. Every setter and every state change
 * goes through refresh, which resolves each value for state() with lookup and pushes the result
 * into the title label and image view. It then marks layout and display as needed. layoutSubviews
 * places the image and title side by side from the values resolved at that moment, and draw only
 * paints the background image.
 */
#include "kit/Button.h"

#include <cmath>

#include "gfx/Context.h"
#include "gfx/Image.h"

namespace kit {

namespace {

// Title colour for the normal state of RoundedRect buttons.
const gfx::Color roundedTitleColor = gfx::Color::rgb(0.22, 0.33, 0.53);
// Background colour of a RoundedRect button while highlighted; refresh sets it back to white
// otherwise.
const gfx::Color roundedHighlight = gfx::Color::rgb(0.02, 0.45, 0.96);

}  // namespace

Button::Button(const gfx::Rect& frame, ButtonType type) : Control(frame), type_(type) {
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setFont(type == ButtonType::RoundedRect ? gfx::Font::boldSystem(15)
                                                         : gfx::Font::boldSystem(15));
    titleLabel_->setTextAlignment(gfx::TextAlignment::center);
    titleLabel_->setLineBreakMode(gfx::LineBreakMode::middleTruncation);
    imageView_ = std::make_shared<ImageView>();
    imageView_->setContentMode(ContentMode::Center);
    addSubview(imageView_);
    addSubview(titleLabel_);
    // RoundedRect gets a dark normal title, a white highlighted title and a bordered white look.
    // Custom only gets a white normal title, so other states fall back to it through lookup.
    if (type == ButtonType::RoundedRect) {
        titleColors_[ControlStateNormal] = roundedTitleColor;
        titleColors_[ControlStateHighlighted] = gfx::Color::white();
        setCornerRadius(8);
        setBorderWidth(1);
        setBorderColor(gfx::Color::grey(0.6));
        setBackgroundColor(gfx::Color::white());
    } else {
        titleColors_[ControlStateNormal] = gfx::Color::white();
    }
    // Puts the initial title, colours and image into the subviews; without this they stay empty
    // until the first setter or state change.
    refresh();
}

// Tries the exact bitmask first, then the single bits in the order disabled, selected,
// highlighted, and finally normal. For example, highlighted|disabled (3) with no entry for 3
// returns the disabled entry if there is one, else the highlighted one, else the normal one. It
// returns nullopt when none exist.
template <class T>
std::optional<T> Button::lookup(const std::map<unsigned, T>& values, unsigned state) {
    if (auto it = values.find(state); it != values.end()) return it->second;
    // Selected and highlighted together falls back to selected, then highlighted.
    if (state & ControlStateDisabled) {
        if (auto it = values.find(ControlStateDisabled); it != values.end()) return it->second;
    }
    if (state & ControlStateSelected) {
        if (auto it = values.find(ControlStateSelected); it != values.end()) return it->second;
    }
    if (state & ControlStateHighlighted) {
        if (auto it = values.find(ControlStateHighlighted); it != values.end()) return it->second;
    }
    if (auto it = values.find(ControlStateNormal); it != values.end()) return it->second;
    return std::nullopt;
}

// An empty optional removes the state's entry, so lookup falls back for that state again instead
// of storing an empty value.
template <class T>
static void assign(std::map<unsigned, T>& values, unsigned state, std::optional<T> value) {
    if (value)
        values[state] = std::move(*value);
    else
        values.erase(state);
}

// Each setter refreshes at once, so a change to the current state shows immediately.
void Button::setTitle(std::optional<std::string> title, unsigned state) {
    assign(titles_, state, std::move(title));
    refresh();
}

void Button::setTitleColor(std::optional<gfx::Color> color, unsigned state) {
    assign(titleColors_, state, std::move(color));
    refresh();
}

void Button::setTitleShadowColor(std::optional<gfx::Color> color, unsigned state) {
    assign(titleShadowColors_, state, std::move(color));
    refresh();
}

// A null image erases the entry rather than storing null, so the state falls back to another
// state's image.
void Button::setImage(std::shared_ptr<const gfx::Image> image, unsigned state) {
    if (image)
        images_[state] = std::move(image);
    else
        images_.erase(state);
    refresh();
}

void Button::setBackgroundImage(std::shared_ptr<const gfx::Image> image, unsigned state) {
    if (image)
        backgrounds_[state] = std::move(image);
    else
        backgrounds_.erase(state);
    refresh();
}

std::optional<std::string> Button::titleForState(unsigned state) const {
    return lookup(titles_, state);
}
std::optional<gfx::Color> Button::titleColorForState(unsigned state) const {
    return lookup(titleColors_, state);
}
std::shared_ptr<const gfx::Image> Button::imageForState(unsigned state) const {
    // No entry in any fallback state gives a null image.
    return lookup(images_, state).value_or(nullptr);
}
std::shared_ptr<const gfx::Image> Button::backgroundImageForState(unsigned state) const {
    return lookup(backgrounds_, state).value_or(nullptr);
}

// The current values resolve against the live state(); a missing title reads as empty, which also
// hides the label in layoutSubviews.
std::string Button::currentTitle() const {
    return titleForState(state()).value_or("");
}
gfx::Color Button::currentTitleColor() const {
    // A state with no colour anywhere in its fallbacks draws its title white.
    return titleColorForState(state()).value_or(gfx::Color::white());
}
std::shared_ptr<const gfx::Image> Button::currentImage() const {
    return imageForState(state());
}
std::shared_ptr<const gfx::Image> Button::currentBackgroundImage() const {
    return backgroundImageForState(state());
}

// Insets only change placement, so these setters relayout without a refresh.
void Button::setContentEdgeInsets(gfx::EdgeInsets insets) {
    contentInsets_ = insets;
    setNeedsLayout();
}
void Button::setTitleEdgeInsets(gfx::EdgeInsets insets) {
    titleInsets_ = insets;
    setNeedsLayout();
}
void Button::setImageEdgeInsets(gfx::EdgeInsets insets) {
    imageInsets_ = insets;
    setNeedsLayout();
}

// The base call marks layout and display first; refresh then loads the values that belong to the
// new state.
void Button::stateDidChange() {
    Control::stateDidChange();
    refresh();
}

// Label text, text colour and shadow colour are overwritten on every call, so values set directly
// on titleLabel() last only until the next refresh.
void Button::refresh() {
    const unsigned s = state();
    titleLabel_->setText(currentTitle());
    titleLabel_->setTextColor(currentTitleColor());
    titleLabel_->setShadowColor(lookup(titleShadowColors_, s));
    imageView_->setImage(currentImage());
    // An image without a highlighted variant dims while pressed.
    const bool dim =
        isHighlighted() && adjustsImage_ && images_.find(ControlStateHighlighted) == images_.end();
    // Dimming for a press wins over the disabled alpha. Only an exact ControlStateHighlighted
    // image entry counts as a highlighted variant and prevents the dimming.
    imageView_->setAlpha(dim ? 0.6 : (isEnabled() ? 1.0 : 0.5));
    if (type_ == ButtonType::RoundedRect) {
        // For RoundedRect this replaces any background colour set from outside on every refresh.
        setBackgroundColor(isHighlighted() ? roundedHighlight : gfx::Color::white());
    }
    setNeedsLayout();
    setNeedsDisplay();
}

// Ignores the proposed size: width is the image plus title plus horizontal insets, and height is
// the taller of the two plus vertical insets. The background image is a minimum, and both are
// rounded up. For example, a 20×20 image, a 50.3×18 title and insets of 5 give ceil(80.3)=81 by
// 30.
gfx::Size Button::sizeThatFits(gfx::Size) const {
    auto image = currentImage();
    const gfx::Size imageSize = image ? image->size() : gfx::Size{};
    const gfx::Size titleSize = titleLabel_->sizeThatFits({0, 0});
    double width = imageSize.width + titleSize.width + contentInsets_.left + contentInsets_.right;
    double height = std::max(imageSize.height, titleSize.height) + contentInsets_.top + contentInsets_.bottom;
    if (auto background = currentBackgroundImage()) {
        width = std::max(width, background->size().width);
        height = std::max(height, background->size().height);
    }
    return {std::ceil(width), std::ceil(height)};
}

void Button::layoutSubviews() {
    const gfx::Rect content = gfx::insetRect(bounds(), contentInsets_);
    auto image = currentImage();
    gfx::Size imageSize = image ? image->size() : gfx::Size{};
    // The image is clipped to the content box, and the title gets at most what the image leaves.
    // So total never exceeds the content width and the Right offset below stays non-negative.
    imageSize.width = std::min(imageSize.width, content.size.width);
    imageSize.height = std::min(imageSize.height, content.size.height);
    const bool hasTitle = !currentTitle().empty();
    gfx::Size titleSize = hasTitle ? titleLabel_->sizeThatFits({0, 0}) : gfx::Size{};
    titleSize.width = std::min(titleSize.width, std::max(0.0, content.size.width - imageSize.width));
    titleSize.height = std::min(titleSize.height, content.size.height);

    const double total = imageSize.width + titleSize.width;
    double x = content.origin.x;
    switch (contentHorizontalAlignment()) {
        case ContentHorizontalAlignment::Center:
        case ContentHorizontalAlignment::Fill:
            // Fill is treated like Center. For example, a content width of 100 with a 20 image and
            // a 50 title starts the pair at round(30/2)=15.
            x += std::round((content.size.width - total) / 2);
            break;
        case ContentHorizontalAlignment::Right:
            x += content.size.width - total;
            break;
        case ContentHorizontalAlignment::Left:
            break;
    }
    // Vertical Center and Fill both fall to the default branch and centre each piece on its own
    // height, so image and title can have different y values.
    auto yFor = [&](double h) {
        switch (contentVerticalAlignment()) {
            case ContentVerticalAlignment::Top:
                return content.origin.y;
            case ContentVerticalAlignment::Bottom:
                return content.origin.y + content.size.height - h;
            default:
                return content.origin.y + std::round((content.size.height - h) / 2);
        }
    };
    gfx::Rect imageRect{x, yFor(imageSize.height), imageSize.width, imageSize.height};
    gfx::Rect titleRect{x + imageSize.width, yFor(titleSize.height), titleSize.width, titleSize.height};
    // Edge insets move a piece rather than resize it: x shifts by left minus right and y by top
    // minus bottom. For example, left 4 and right 0 moves it 4 points right.
    auto shift = [](gfx::Rect r, const gfx::EdgeInsets& in) {
        return gfx::Rect{r.origin.x + in.left - in.right, r.origin.y + in.top - in.bottom, r.size.width,
                         r.size.height};
    };
    imageView_->setFrame(shift(imageRect, imageInsets_));
    titleLabel_->setFrame(shift(titleRect, titleInsets_));
    // An empty title hides the label, and a null current image hides the image view, even though
    // both still get frames.
    titleLabel_->setHidden(!hasTitle);
    imageView_->setHidden(!image);
}

void Button::draw(gfx::Context& context) {
    // Only the background image is drawn, stretched over the whole bounds; the title and image are
    // drawn by the subviews.
    if (auto background = currentBackgroundImage()) context.drawPicture(*background, bounds());
}

}  // namespace kit
