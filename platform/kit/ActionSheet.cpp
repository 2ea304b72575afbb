/*
 * Builds, shows and closes an action sheet. Titles are kept in index order, and buttons are made
 * from them lazily at layout. show() puts the sheet in a new modal window at the action-sheet
 * level, adds it to the platform's list of showing sheets, which holds it alive, and animates it
 * into place. A button goes through buttonPressed to the delegate and then to close(). close()
 * marks the sheet closing at once, so isVisible is false before the animation ends; its finishing
 * step takes the sheet off the list, hides its window, hands key status back and tells the
 * delegate. A change of titles or indices clears buttons_ so the next layout rebuilds them.
 */
#include "kit/ActionSheet.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/PlatformState.h"
#include "kit/Screen.h"
#include "kit/TapGestureRecognizer.h"
#include "kit/Window.h"

namespace kit {

namespace {

constexpr double buttonHeight = 44;
constexpr double spacing = 8;
constexpr double sideMargin = 20;
// Room above the title (or the first button) and below the last button.
constexpr double edgeMargin = 2 * spacing;
// Room a tablet box keeps from the screen's edges and the status bar.
constexpr double screenMargin = 10;
constexpr double tabletWidth = 272;
// The narrowest a tablet box gets to stay inside the view it is shown in.
constexpr double tabletLeastWidth = 200;
// Between the tablet box and the control it was opened from.
constexpr double anchorGap = 6;
// Seconds, for showing and for closing alike.
constexpr double slideDuration = 0.3;
const gfx::Color sheetTint = gfx::Color::rgb(0.16, 0.18, 0.22, 0.92);
const gfx::Color plainButton = gfx::Color::grey(0.96);
const gfx::Color destructiveRed = gfx::Color::rgb(0.86, 0.12, 0.1);
const gfx::Color cancelGrey = gfx::Color::grey(0.3);

// The list holds strong pointers in the order sheets were shown, and only show() and close()'s
// finishing step change it.
std::vector<std::shared_ptr<ActionSheet>>& showing() {
    return PlatformState::shared().actionSheets();
}

// A tablet box centred on a view near an edge moves in until it lies wholly
// on the screen, clear of its edges and the status bar; one taller than the
// room keeps its top in sight.
gfx::Rect onScreen(gfx::Rect box, const gfx::Rect& screen) {
    // The right bound is kept no smaller than the left, so a box wider than the screen pins to the
    // left margin: on a 768-wide screen a 272-wide box at x -50 moves to 10. The max with top is
    // applied last, so a box taller than the room keeps its top below the status bar.
    const double top = screen.minY() + Screen::statusBarHeight + screenMargin;
    box.origin.x =
        std::clamp(box.origin.x, screen.minX() + screenMargin,
                   std::max(screen.minX() + screenMargin, screen.maxX() - screenMargin - box.size.width));
    box.origin.y = std::max(top, std::min(box.origin.y, screen.maxY() - screenMargin - box.size.height));
    return box;
}

}  // namespace

ActionSheet::ActionSheet(std::optional<std::string> title, std::weak_ptr<ActionSheetDelegate> delegate,
                         std::optional<std::string> cancelButtonTitle,
                         std::optional<std::string> destructiveButtonTitle,
                         std::vector<std::string> otherButtonTitles)
    : View(gfx::Rect{0, 0, 320, 100}), title_(std::move(title)), delegate_(std::move(delegate)) {
    // Indices follow the order titles are pushed: "Delete" as destructive, others {"Share"} and
    // "Cancel" give 0, 1 and 2. Buttons are not made here; the first layout builds them.
    if (destructiveButtonTitle) {
        destructiveIndex_ = 0;
        buttonTitles_.push_back(*destructiveButtonTitle);
    }
    for (auto& t : otherButtonTitles) buttonTitles_.push_back(t);
    if (cancelButtonTitle) {
        cancelIndex_ = int(buttonTitles_.size());
        buttonTitles_.push_back(*cancelButtonTitle);
    }
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setFont(gfx::Font::system(13));
    titleLabel_->setTextColor(gfx::Color::grey(0.85));
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setLineBreakMode(gfx::LineBreakMode::wordWrap);
    titleLabel_->setTextAlignment(gfx::TextAlignment::center);
    titleLabel_->setText(title_.value_or(""));
    addSubview(titleLabel_);
    setBackgroundColor(sheetTint);
}

ActionSheet::~ActionSheet() = default;

// The new title's index comes after the cancel button's, if there is one. Clearing buttons_ makes
// the next layout rebuild the buttons.
int ActionSheet::addButtonWithTitle(const std::string& title) {
    buttonTitles_.push_back(title);
    buttons_.clear();
    setNeedsLayout();
    return int(buttonTitles_.size()) - 1;
}

std::string ActionSheet::buttonTitleAtIndex(int index) const {
    if (index < 0 || index >= int(buttonTitles_.size())) return {};
    return buttonTitles_[size_t(index)];
}

void ActionSheet::setCancelButtonIndex(int index) {
    // An index outside the titles turns into -1, meaning no cancel button.
    cancelIndex_ = index >= 0 && index < int(buttonTitles_.size()) ? index : -1;
    buttons_.clear();
    setNeedsLayout();
}

void ActionSheet::setDestructiveButtonIndex(int index) {
    destructiveIndex_ = index >= 0 && index < int(buttonTitles_.size()) ? index : -1;
    buttons_.clear();
    setNeedsLayout();
}

// With destructive 0 and cancel 2 this returns 1; it is -1 when every title is the cancel or
// destructive one.
int ActionSheet::firstOtherButtonIndex() const {
    for (int i = 0; i < int(buttonTitles_.size()); ++i) {
        if (i != cancelIndex_ && i != destructiveIndex_) return i;
    }
    return -1;
}

bool ActionSheet::isTabletStyle() const {
    return tablet_;
}

bool ActionSheet::showsButton(int index) const {
    return !(tablet_ && index == cancelIndex_);
}

// Only buttons still attached to this sheet are returned, and null entries are skipped.
std::vector<Button*> ActionSheet::buttons() const {
    std::vector<Button*> out;
    for (auto& b : buttons_) {
        if (b && b->superview() == this) out.push_back(b.get());
    }
    return out;
}

std::vector<std::shared_ptr<ActionSheet>> ActionSheet::visibleSheets() {
    std::vector<std::shared_ptr<ActionSheet>> out;
    for (auto& sheet : showing()) {
        // A sheet that is closing stays in the list until its animation ends, but it is left out
        // here.
        if (!sheet->closing_) out.push_back(sheet);
    }
    return out;
}

void ActionSheet::resetAll() {
    // The list is emptied first, and the windows are then hidden without animation or delegate
    // calls.
    auto sheets = std::exchange(showing(), {});
    for (auto& sheet : sheets) {
        if (sheet->window_) sheet->window_->setHidden(true);
        sheet->window_.reset();
    }
}

bool ActionSheet::isVisible() const {
    auto& sheets = showing();
    return !closing_ &&
           std::any_of(sheets.begin(), sheets.end(), [this](auto& s) { return s.get() == this; });
}

void ActionSheet::buildButtons() {
    for (auto& b : buttons_) {
        if (b) b->removeFromSuperview();
    }
    // buttons_ is sized to the titles, with null where a button is not shown, so slot i matches
    // title i and layout can tell a stale list by its size.
    buttons_.assign(buttonTitles_.size(), nullptr);
    std::weak_ptr<View> weakSelf = weak_from_this();
    for (int i = 0; i < int(buttonTitles_.size()); ++i) {
        if (!showsButton(i)) continue;
        auto button = std::make_shared<Button>();
        button->setTitle(buttonTitles_[size_t(i)]);
        const bool destructive = i == destructiveIndex_, cancel = i == cancelIndex_;
        button->setBackgroundColor(destructive ? destructiveRed : cancel ? cancelGrey : plainButton);
        button->setTitleColor(destructive || cancel ? gfx::Color::white() : gfx::Color::black());
        button->titleLabel().setFont(gfx::Font::boldSystem(18));
        button->setCornerRadius(6);
        // The action holds the sheet weakly, because the sheet owns the button and a strong
        // capture would keep the sheet alive.
        button->addAction(
            [weakSelf, i](Control&) {
                if (auto self = std::static_pointer_cast<ActionSheet>(weakSelf.lock()))
                    self->buttonPressed(i);
            },
            ControlEventTouchUpInside);
        addSubview(button);
        buttons_[size_t(i)] = button;
    }
}

gfx::Size ActionSheet::sizeThatFits(gfx::Size size) const {
    // On the phone: 3 buttons with a cancel and no title give 2 × 16 + 3 × 44 + 2 × 8 + 8 = 188.
    // On the tablet the cancel is hidden: 32 + 88 + 8 = 128.
    const double width = tablet_ ? (tabletBoxWidth_ > 0 ? tabletBoxWidth_ : tabletWidth)
                                 : (size.width > 0 ? size.width : Screen::main().bounds().size.width);
    double height = edgeMargin * 2;
    if (title_) height += titleLabel_->sizeThatFits({width - 2 * sideMargin, 0}).height + spacing;
    int shown = 0;
    for (int i = 0; i < int(buttonTitles_.size()); ++i) shown += showsButton(i);
    height += shown * buttonHeight + std::max(0, shown - 1) * spacing;
    if (!tablet_ && cancelIndex_ >= 0) height += spacing;  // the cancel button stands apart
    return {width, std::ceil(height)};
}

void ActionSheet::layoutSubviews() {
    // The size differs after a title or index change cleared buttons_, or when titles were added,
    // and then the buttons are built again.
    if (buttons_.size() != buttonTitles_.size()) buildButtons();
    const double width = bounds().size.width;
    double y = edgeMargin;
    if (title_) {
        const double h = titleLabel_->sizeThatFits({width - 2 * sideMargin, 0}).height;
        titleLabel_->setFrame({sideMargin, y, width - 2 * sideMargin, h});
        y += h + spacing;
    }
    auto place = [&](int i) {
        auto& b = buttons_[size_t(i)];
        if (!b) return;
        b->setFrame({sideMargin, y, width - 2 * sideMargin, buttonHeight});
        y += buttonHeight + spacing;
    };
    for (int i = 0; i < int(buttons_.size()); ++i) {
        if (i != cancelIndex_) place(i);
    }
    // The cancel button is placed last, after extra spacing, whatever its index. On the tablet its
    // slot is null, so place() returns without moving y.
    if (cancelIndex_ >= 0 && cancelIndex_ < int(buttons_.size())) {
        y += spacing;
        place(cancelIndex_);
    }
}

void ActionSheet::showFromTabBar(View& tabBar) {
    showInView(tabBar);
}

void ActionSheet::showInView(View& view) {
    show(view, std::nullopt);
}

void ActionSheet::showFromRect(const gfx::Rect& rect, View& view) {
    show(view, rect);
}

// Nothing happens unless the view is in a window, the sheet is not already showing, and it is
// owned by a shared pointer. closing_ and alpha are reset because an earlier close leaves them
// set.
void ActionSheet::show(View& view, const std::optional<gfx::Rect>& from) {
    Window* host = view.window();
    if (!host || isVisible()) return;
    auto self = std::static_pointer_cast<ActionSheet>(sharedSelf());
    if (!self) return;
    closing_ = false;
    setAlpha(1);
    tablet_ = Screen::main().idiom() == Idiom::Tablet;
    buttons_.clear();
    window_ = std::make_shared<Window>();
    window_->setWindowLevel(windowLevelActionSheet);
    window_->setModal(true);
    auto dim = std::make_shared<View>(window_->bounds());
    dim->setBackgroundColor(gfx::Color::black().withAlpha(tablet_ ? 0.15 : 0.4));
    dim->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    if (tablet_) {
        // Outside the box means cancel.
        std::weak_ptr<ActionSheet> weakSelf = self;
        auto tap = std::make_shared<TapGestureRecognizer>();
        tap->addAction([weakSelf](GestureRecognizer&) {
            // With no cancel index this passes -1 to the delegate.
            if (auto sheet = weakSelf.lock()) sheet->buttonPressed(sheet->cancelIndex_);
        });
        dim->addGestureRecognizer(tap);
    }
    window_->addSubview(dim);
    const gfx::Rect area = window_->bounds();
    // The tablet box stands over the view it belongs to, inside its columns
    // (a pane narrower than the box gets a narrower box).
    const gfx::Rect shownIn = view.convertRect(view.bounds(), nullptr).intersection(area).value_or(area);
    // A 320-wide pane gives 300, clamped to 272; a 200-wide pane gives 180, raised to 200.
    tabletBoxWidth_ = std::clamp(shownIn.size.width - 2 * screenMargin, tabletLeastWidth, tabletWidth);
    const gfx::Size size = sizeThatFits({window_->bounds().size.width, 0});
    gfx::Rect rest;
    if (tablet_) {
        const gfx::Point centre = view.convertPoint({view.bounds().midX(), view.bounds().midY()}, nullptr);
        rest = {std::round(centre.x - size.width / 2), std::round(centre.y - size.height / 2), size.width,
                size.height};
        if (from) {
            // Next to what opened it: below it where the box fits, else above.
            const gfx::Rect anchor = view.convertRect(*from, nullptr);
            rest.origin.x = std::round(anchor.midX() - size.width / 2);
            rest.origin.y = anchor.maxY() + anchorGap;
            // The box moves above the anchor only when below it overflows and above it fits
            // wholly.
            if (rest.maxY() > area.maxY() - screenMargin &&
                anchor.minY() - anchorGap - size.height >= area.minY())
                rest.origin.y = anchor.minY() - anchorGap - size.height;
        }
        // The clamp into the pane is skipped when the box and its margins do not fit, since its
        // bounds would then cross.
        if (size.width + 2 * screenMargin <= shownIn.size.width)
            rest.origin.x = std::clamp(rest.origin.x, shownIn.minX() + screenMargin,
                                       shownIn.maxX() - screenMargin - size.width);
        rest = onScreen(rest, area);
        setCornerRadius(10);
    } else {
        rest = {0, area.maxY() - size.height, area.size.width, size.height};
        setCornerRadius(0);
    }
    window_->addSubview(self);
    // A sheet opened from another sheet hands the key back to where the first came from.
    previousKey_ = Window::keyWindow();
    // If the key window is another sheet's window, that sheet's previous key is taken instead, so
    // closing both leads back to the original window.
    for (auto& other : showing()) {
        if (other->window_ && other->window_ == previousKey_.lock()) previousKey_ = other->previousKey_;
    }
    showing().push_back(self);
    if (auto d = delegate()) d->willPresentActionSheet(*this);
    // The phone sheet starts one height below its resting place, off the bottom edge, and slides
    // up; the tablet box starts in place.
    setFrame(tablet_ ? rest : rest.offset(0, size.height));
    layoutIfNeeded();
    window_->makeKeyAndVisible();
    std::weak_ptr<ActionSheet> weakSelf = self;
    View::animate(
        slideDuration, [this, rest] { setFrame(rest); },
        [weakSelf](bool) {
            // didPresent is skipped when the sheet was freed or began closing before the slide
            // ended.
            auto sheet = weakSelf.lock();
            if (!sheet || sheet->closing_) return;
            if (auto d = sheet->delegate()) d->didPresentActionSheet(*sheet);
        });
}

void ActionSheet::buttonPressed(int index) {
    if (closing_ || !isVisible()) return;
    // keep holds the sheet through the delegate call and close(), so both run even if the delegate
    // lets go of it.
    auto keep = sharedSelf();
    if (auto d = delegate()) d->clickedButtonAtIndex(*this, index);
    close(index, true);
}

void ActionSheet::dismissWithClickedButtonIndex(int index, bool animated) {
    close(index, animated);
}

void ActionSheet::close(int index, bool animated) {
    if (closing_ || !isVisible()) return;
    // closing_ is set first, so a second close or a button press during the animation returns at
    // once.
    closing_ = true;
    auto keep = sharedSelf();
    if (auto d = delegate()) d->willDismissWithButtonIndex(*this, index);
    // The list of showing sheets keeps it alive until then.
    std::weak_ptr<ActionSheet> weakSelf = std::static_pointer_cast<ActionSheet>(keep);
    auto finish = [weakSelf, index](bool) {
        auto self = weakSelf.lock();
        if (!self) return;
        auto& sheets = showing();
        sheets.erase(std::remove(sheets.begin(), sheets.end(), self), sheets.end());
        // Key status is read before the window is hidden. The previous window is made key only if
        // this sheet was key or no window is key, and only if that window still exists and shows.
        const bool wasKey = self->window_ && self->window_->isKeyWindow();
        if (self->window_) self->window_->setHidden(true);
        if (wasKey || !Window::keyWindow()) {
            if (auto previous = self->previousKey_.lock(); previous && !previous->isHidden())
                previous->makeKeyWindow();
        }
        self->removeFromSuperview();
        self->window_.reset();
        if (auto d = self->delegate()) d->didDismissWithButtonIndex(*self, index);
    };
    // Without animation the finishing step runs now, so didDismiss is called before this returns.
    if (!animated) {
        finish(true);
        return;
    }
    // The phone sheet slides down by its own height; the tablet box stays in place and fades out.
    const gfx::Rect gone = tablet_ ? frame() : frame().offset(0, frame().size.height);
    View::animate(
        slideDuration,
        [this, gone] {
            setFrame(gone);
            if (tablet_) setAlpha(0);
        },
        finish);
}

}  // namespace kit
