/*
 * Wraps a rounded text field in a bar that paints its own background and can add a cancel button
 * at the right. A SearchBarField object is both the field's delegate and the target of its
 * editing-changed action, and turns field events into calls on the bar's delegate and on any
 * attached search display controller. The bridge reaches the bar only through a weak owner
 * pointer, which becomeFirstResponder, didMoveToSuperview and layoutSubviews refresh; until one of
 * them has run, its hooks find no bar and either do nothing or allow the default. A cancel press
 * goes to the delegate first and then ends the controller's search.
 */
#include "kit/SearchBar.h"

#include <cmath>

#include "gfx/Context.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/SearchDisplayController.h"
#include "kit/TextField.h"

namespace kit {

namespace {

// Layout in points: the field sits fieldMargin in from the left, is fieldHeight tall, and a shown
// cancel button takes cancelWidth at the right.
constexpr double fieldMargin = 8;
constexpr double fieldHeight = 30;
constexpr double cancelWidth = 60;

}  // namespace

// Passes the field's editing on as the bar's.
class SearchBarField : public TextFieldDelegate {
  public:
    // Weak so that the bridge, which the bar holds, does not keep the bar alive; it stays empty
    // until the bar sets it.
    std::weak_ptr<View> owner;

    // With no bar or no delegate, editing may begin; otherwise the delegate decides.
    bool textFieldShouldBeginEditing(TextField&) override {
        auto bar = this->bar();
        auto d = bar ? bar->delegate() : nullptr;
        return !d || d->searchBarShouldBeginEditing(*bar);
    }
    void textFieldDidBeginEditing(TextField&) override {
        auto bar = this->bar();
        if (!bar) return;
        // The controller hears of editing before the bar's delegate does, so it goes active and
        // tells its own delegate first.
        if (auto display = bar->displayController_.lock()) display->searchBarBeganEditing();
        if (auto d = bar->delegate()) d->searchBarTextDidBeginEditing(*bar);
    }
    bool textFieldShouldEndEditing(TextField&) override {
        auto bar = this->bar();
        auto d = bar ? bar->delegate() : nullptr;
        return !d || d->searchBarShouldEndEditing(*bar);
    }
    void textFieldDidEndEditing(TextField&) override {
        auto bar = this->bar();
        if (!bar) return;
        if (auto d = bar->delegate()) d->searchBarTextDidEndEditing(*bar);
    }
    // Reports the search key to the delegate and returns false whatever the delegate does.
    bool textFieldShouldReturn(TextField&) override {
        auto bar = this->bar();
        if (!bar) return false;
        if (auto d = bar->delegate()) d->searchBarSearchButtonClicked(*bar);
        return false;
    }
    // Runs from the editing-changed action set up in the constructor; the text is read once, and
    // the same string goes to the delegate and then to the controller, which may add or reload its
    // results table.
    void textChanged() {
        auto bar = this->bar();
        if (!bar) return;
        const std::string text = bar->text();
        if (auto d = bar->delegate()) d->textDidChange(*bar, text);
        if (auto display = bar->displayController_.lock()) display->searchTextChanged(text);
    }

  private:
    // The cast holds because every assignment to owner in this file takes a SearchBar's own
    // weak_from_this().
    std::shared_ptr<SearchBar> bar() const { return std::static_pointer_cast<SearchBar>(owner.lock()); }
};

SearchBar::SearchBar(const gfx::Rect& frame) : View(frame) {
    field_ = std::make_shared<TextField>();
    field_->setBorderStyle(TextBorderStyle::RoundedRect);
    field_->setBackgroundColor(gfx::Color::white());
    // Half the height as the radius makes both ends fully round.
    field_->setCornerRadius(fieldHeight / 2);
    field_->setFont(gfx::Font::system(14));
    field_->setTextInsets(12, 8);
    field_->setReturnKeyType(ReturnKeyType::Search);
    addSubview(field_);
    bridge_ = std::make_shared<SearchBarField>();
    field_->setDelegate(bridge_);
    // The action captures the bridge weakly; if the bridge is gone, the action does nothing.
    std::weak_ptr<SearchBarField> weakBridge = bridge_;
    field_->addAction(
        [weakBridge](Control&) {
            if (auto bridge = weakBridge.lock()) bridge->textChanged();
        },
        ControlEventEditingChanged);
}

SearchBar::~SearchBar() = default;

const std::string& SearchBar::text() const {
    return field_->text();
}

void SearchBar::setText(std::string text) {
    field_->setText(std::move(text));
}

const std::string& SearchBar::placeholder() const {
    return field_->placeholder();
}

void SearchBar::setPlaceholder(std::string placeholder) {
    field_->setPlaceholder(std::move(placeholder));
}

bool SearchBar::isEditing() const {
    return field_->isEditing();
}

void SearchBar::setBackgroundImage(std::shared_ptr<const gfx::Image> image) {
    backgroundImage_ = std::move(image);
    setNeedsDisplay();
}

void SearchBar::setTintColor(const gfx::Color& color) {
    tintColor_ = color;
    setNeedsDisplay();
}

bool SearchBar::becomeFirstResponder() {
    // Also set here, so editing that starts before any layout or move into a superview still
    // reaches the delegate.
    bridge_->owner = weak_from_this();
    return field_->becomeFirstResponder();
}

bool SearchBar::resignFirstResponder() {
    return field_->resignFirstResponder();
}

// Does nothing when the button's presence already matches. Showing builds a fresh button and
// hiding drops it; the relayout after that makes room for the button or reclaims it, inside a
// 0.25-second animation when animated.
void SearchBar::setShowsCancelButton(bool shows, bool animated) {
    if (shows == showsCancelButton()) return;
    if (shows) {
        cancelButton_ = std::make_shared<Button>();
        cancelButton_->setTitle("取消");
        cancelButton_->setTitleColor(gfx::Color::white());
        cancelButton_->titleLabel().setFont(gfx::Font::boldSystem(14));
        // Captured weakly so that the button's action does not hold the bar that holds the button.
        std::weak_ptr<View> weakSelf = weak_from_this();
        cancelButton_->addAction(
            [weakSelf](Control&) {
                if (auto self = std::static_pointer_cast<SearchBar>(weakSelf.lock())) self->cancelPressed();
            },
            ControlEventTouchUpInside);
        addSubview(cancelButton_);
    } else {
        cancelButton_->removeFromSuperview();
        cancelButton_.reset();
    }
    if (!animated) {
        layoutSubviews();
        return;
    }
    View::animate(0.25, [this] { layoutSubviews(); });
}

void SearchBar::cancelPressed() {
    // keep holds a strong reference until both calls return. The delegate hears the cancel before
    // the controller ends the search, which clears the text, hides this button on the phone and
    // resigns the keyboard.
    auto keep = sharedSelf();
    if (auto d = delegate()) d->searchBarCancelButtonClicked(*this);
    if (auto display = displayController_.lock()) display->setActive(false, true);
}

void SearchBar::didMoveToSuperview() {
    bridge_->owner = weak_from_this();
}

void SearchBar::layoutSubviews() {
    bridge_->owner = weak_from_this();
    const gfx::Size s = bounds().size;
    // At a width of 320 with no button, right is 312 and the field is 304 wide at x 8. With the
    // button, right is 252, the field is 244 wide and the button sits at x 256, 60 wide. At a
    // height of 44 both are placed at y round(7) = 7.
    const double right = cancelButton_ ? s.width - cancelWidth - fieldMargin : s.width - fieldMargin;
    field_->setFrame({fieldMargin, std::round((s.height - fieldHeight) / 2),
                      std::max(0.0, right - fieldMargin), fieldHeight});
    if (cancelButton_)
        cancelButton_->setFrame({s.width - cancelWidth - fieldMargin / 2,
                                 std::round((s.height - fieldHeight) / 2), cancelWidth, fieldHeight});
}

void SearchBar::draw(gfx::Context& context) {
    const gfx::Rect b = bounds();
    // A background image replaces both the tint fill and the bottom hairline.
    if (backgroundImage_) {
        context.drawPicture(*backgroundImage_, b);
        return;
    }
    context.fillRect(b, tintColor_);
    // A half-point line along the bottom edge.
    context.fillRect({0, b.size.height - 0.5, b.size.width, 0.5}, gfx::Color::grey(0.55));
}

}  // namespace kit
