/*
 * Builds a table row cell: a content view holding an image view and one or two labels whose fonts,
 * colours and alignment depend on the cell style, plus an optional accessory view, background
 * views and a delete button. layoutSubviews splits the width between content and the right-hand
 * area, where the delete button wins over the accessory. draw paints the selection fill, the
 * separator strip along the bottom and any drawn accessory mark. Selected and highlighted state
 * both feed refreshLook, which lights the labels and image and adds or removes the selected
 * background view. prepareForReuse clears that state and the delete button before the cell is
 * handed out again.
 */
#include "kit/TableViewCell.h"

#include <algorithm>
#include <cmath>

#include "gfx/Context.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"

namespace kit {

namespace {

constexpr double margin = 10;
constexpr double accessorySpace = 30;
const gfx::Color selectedBlue = gfx::Color::rgb(0.02, 0.45, 0.87);
const gfx::Color selectedGray = gfx::Color::grey(0.78);
const gfx::Color detailBlue = gfx::Color::rgb(0.22, 0.33, 0.53);
const gfx::Color chevronGrey = gfx::Color::grey(0.5);
const gfx::Color deleteRed = gfx::Color::rgb(0.85, 0.1, 0.1);

// Labels ignore touches so taps land on the cell, and they switch to white text when the cell
// lights up.
std::shared_ptr<Label> makeLabel(const gfx::Font& font, const gfx::Color& color) {
    auto label = std::make_shared<Label>();
    label->setFont(font);
    label->setTextColor(color);
    label->setHighlightedTextColor(gfx::Color::white());
    label->setUserInteractionEnabled(false);
    return label;
}

}  // namespace

// The cell starts at 320 by 44 points, and the content view is sized to those bounds before the
// subviews are added.
TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(gfx::Rect{0, 0, 320, 44}), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
    setBackgroundColor(gfx::Color::white());
    contentView_ = std::make_shared<View>(bounds());
    imageView_ = std::make_shared<ImageView>();
    imageView_->setContentMode(ContentMode::AspectFit);
    switch (style_) {
        case TableViewCellStyle::Default:
            textLabel_ = makeLabel(gfx::Font::boldSystem(18), gfx::Color::black());
            break;
        case TableViewCellStyle::Value1:
            textLabel_ = makeLabel(gfx::Font::boldSystem(17), gfx::Color::black());
            detailTextLabel_ = makeLabel(gfx::Font::system(17), detailBlue);
            detailTextLabel_->setTextAlignment(gfx::TextAlignment::right);
            break;
        case TableViewCellStyle::Value2:
            textLabel_ = makeLabel(gfx::Font::boldSystem(12), detailBlue);
            textLabel_->setTextAlignment(gfx::TextAlignment::right);
            detailTextLabel_ = makeLabel(gfx::Font::boldSystem(15), gfx::Color::black());
            break;
        case TableViewCellStyle::Subtitle:
            textLabel_ = makeLabel(gfx::Font::boldSystem(18), gfx::Color::black());
            detailTextLabel_ = makeLabel(gfx::Font::system(14), gfx::Color::grey(0.5));
            break;
    }
    contentView_->addSubview(imageView_);
    contentView_->addSubview(textLabel_);
    if (detailTextLabel_) contentView_->addSubview(detailTextLabel_);
    addSubview(contentView_);
}

// Defined here, where the types of the held subviews are known.
TableViewCell::~TableViewCell() = default;

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
    accessoryType_ = type;
    setNeedsLayout();
    setNeedsDisplay();
}

// The old accessory view leaves the hierarchy before the new one is added, so only one is ever a
// subview.
void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    if (accessoryView_) addSubview(accessoryView_);
    setNeedsLayout();
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style) {
    selectionStyle_ = style;
    refreshLook();
}

// refreshLook inserts the new view at once if the cell is already lit.
void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    refreshLook();
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        backgroundView_->setFrame(bounds());
        // Index 0 keeps the background beneath the selected background and the content view.
        insertSubview(backgroundView_, 0);
    }
}

// The animated flag is not used, and an unchanged value returns early without a redraw.
void TableViewCell::setSelected(bool selected, bool) {
    if (selected == selected_) return;
    selected_ = selected;
    refreshLook();
}

void TableViewCell::setHighlighted(bool highlighted, bool) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    refreshLook();
}

void TableViewCell::refreshLook() {
    // A cell is lit when selected or highlighted, unless its selection style is None.
    const bool lit = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    textLabel_->setHighlighted(lit);
    if (detailTextLabel_) detailTextLabel_->setHighlighted(lit);
    imageView_->setHighlighted(lit);
    if (selectedBackgroundView_) {
        // Inserted below the content view, and only when not already a child, so repeated calls do
        // not re-add it.
        if (lit && selectedBackgroundView_->superview() != this) {
            selectedBackgroundView_->setFrame(bounds());
            insertSubviewBelow(selectedBackgroundView_, contentView_.get());
        } else if (!lit) {
            selectedBackgroundView_->removeFromSuperview();
        }
    }
    setNeedsDisplay();
}

// Clears the delete button, highlight and selection so a reused cell shows none of its previous
// row's state.
void TableViewCell::prepareForReuse() {
    hideDeleteConfirmation();
    setHighlighted(false);
    setSelected(false);
}

void TableViewCell::setSeparator(TableViewCellSeparatorStyle style, const gfx::Color& color,
                                 SeparatorInset inset) {
    separatorStyle_ = style;
    separatorColor_ = color;
    separatorInset_ = inset;
    setNeedsLayout();
    setNeedsDisplay();
}

void TableViewCell::showDeleteConfirmation(const std::string& title, std::function<void()> confirm) {
    // Any earlier button is dropped first, so at most one delete button exists.
    hideDeleteConfirmation();
    deleteButton_ = std::make_shared<Button>();
    deleteButton_->setTitle(title);
    deleteButton_->setTitleColor(gfx::Color::white());
    deleteButton_->titleLabel().setFont(gfx::Font::boldSystem(15));
    deleteButton_->setBackgroundColor(deleteRed);
    deleteButton_->setCornerRadius(4);
    // The confirm callback moves into the button action and runs on touch-up inside the button.
    deleteButton_->addAction([confirm = std::move(confirm)](Control&) { confirm(); },
                             ControlEventTouchUpInside);
    addSubview(deleteButton_);
    setNeedsLayout();
    // Lays out at once so the button has its frame before it is next drawn.
    layoutIfNeeded();
}

void TableViewCell::hideDeleteConfirmation() {
    if (!deleteButton_) return;
    deleteButton_->removeFromSuperview();
    deleteButton_.reset();
    setNeedsLayout();
}

double TableViewCell::accessoryWidth() const {
    // An accessory view takes precedence over the accessory type: a 20-point-wide view reserves 40
    // points, any drawn type reserves 30, and None reserves nothing.
    if (accessoryView_) return accessoryView_->frame().size.width + 2 * margin;
    return accessoryType_ == TableViewCellAccessoryType::None ? 0 : accessorySpace;
}

void TableViewCell::layoutSubviews() {
    const gfx::Size size = bounds().size;
    const double separator = separatorStyle_ == TableViewCellSeparatorStyle::None ? 0 : separatorHeight;
    // The separator strip is kept out of the content height, clamped at zero for very short cells.
    const double height = std::max(0.0, size.height - separator);
    double right = size.width;
    if (deleteButton_) {
        // Example: a title fitting 40.2 points wide gives a 65-point button at x = 320 - 10 - 65 =
        // 245, and content may reach 235. Its height is at most 30 and is centred in the row.
        const double w = std::ceil(deleteButton_->sizeThatFits({0, 0}).width) + 24;
        const double h = std::min(30.0, height - 8);
        deleteButton_->setFrame({size.width - margin - w, std::round((height - h) / 2), w, h});
        right = size.width - 2 * margin - w;
    } else {
        right -= accessoryWidth();
    }
    if (accessoryView_) {
        // The delete button replaces the accessory, so no accessory space is reserved and the
        // accessory view is hidden while the button shows.
        accessoryView_->setHidden(deleteButton_ != nullptr);
        const gfx::Size a = accessoryView_->frame().size;
        accessoryView_->setFrame(
            {size.width - margin - a.width, std::round((height - a.height) / 2), a.width, a.height});
    }
    if (backgroundView_) backgroundView_->setFrame(bounds());
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(bounds());
    contentView_->setFrame({0, 0, std::max(0.0, right), height});

    const double w = contentView_->bounds().size.width;
    double x = margin;
    if (auto image = imageView_->image()) {
        const gfx::Size is = image->size();
        // The image is scaled to fit the row height, keeping its aspect: a 60 by 40 image in a
        // 30-point row becomes 45 by 30, and text then starts at 10 + 45 + 10 = 65.
        const double side = std::min(height, is.height);
        const double iw = is.height > 0 ? is.width * side / is.height : 0;
        imageView_->setFrame({margin, std::round((height - side) / 2), iw, side});
        x += iw + margin;
    } else {
        imageView_->setFrame({});
    }
    const double textWidth = std::max(0.0, w - x - margin);
    switch (style_) {
        case TableViewCellStyle::Default:
            textLabel_->setFrame({x, 0, textWidth, height});
            break;
        case TableViewCellStyle::Value1: {
            // Value1: the text label takes only the width its text needs, and the detail label
            // fills what remains after a margin.
            const double tw = std::min(textWidth, textLabel_->sizeThatFits({0, 0}).width);
            textLabel_->setFrame({x, 0, tw, height});
            detailTextLabel_->setFrame({x + tw + margin, 0, std::max(0.0, textWidth - tw - margin), height});
            break;
        }
        case TableViewCellStyle::Value2:
            // Value2: a fixed 67-point text column, with the detail starting 73 points past x, so
            // there is a 6-point gap.
            textLabel_->setFrame({x, 0, 67, height});
            detailTextLabel_->setFrame({x + 73, 0, std::max(0.0, textWidth - 73), height});
            break;
        case TableViewCellStyle::Subtitle: {
            const double th = textLabel_->sizeThatFits({textWidth, 0}).height;
            // An empty detail text takes no height, so the text label is centred alone.
            const double dh =
                detailTextLabel_->text().empty() ? 0 : detailTextLabel_->sizeThatFits({textWidth, 0}).height;
            const double top = std::round((height - th - dh) / 2);
            textLabel_->setFrame({x, top, textWidth, th});
            detailTextLabel_->setFrame({x, top + th, textWidth, dh});
            break;
        }
    }
}

void TableViewCell::draw(gfx::Context& context) {
    const gfx::Size size = bounds().size;
    const double separator = separatorStyle_ == TableViewCellSeparatorStyle::None ? 0 : separatorHeight;
    const double height = size.height - separator;
    const bool lit = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    // The colour fill is drawn only when no selected background view supplies the look.
    if (lit && !selectedBackgroundView_) {
        context.fillRect({0, 0, size.width, height},
                         selectionStyle_ == TableViewCellSelectionStyle::Gray ? selectedGray : selectedBlue);
    }
    if (separator > 0) {
        // The separator sits below the content height, running from the left inset for the width
        // that the inset leaves.
        context.fillRect({separatorInset_.left, height, separatorInset_.lineWidth(size.width), separator},
                         separatorColor_);
    }
    // Drawn accessories appear only when no accessory view or delete button takes that spot.
    if (accessoryView_ || deleteButton_) return;
    // Marks are centred 16 points in from the right edge and halfway down the content height.
    const double cx = size.width - margin - 6, cy = height / 2;
    gfx::StrokeStyle stroke;
    stroke.width = 2.5;
    stroke.cap = gfx::LineCap::round;
    stroke.join = gfx::LineJoin::round;
    const gfx::Color ink = lit ? gfx::Color::white() : chevronGrey;
    switch (accessoryType_) {
        case TableViewCellAccessoryType::None:
            break;
        case TableViewCellAccessoryType::DisclosureIndicator:
            context.strokeLine({cx - 3, cy - 5}, {cx + 2, cy}, ink, stroke);
            context.strokeLine({cx + 2, cy}, {cx - 3, cy + 5}, ink, stroke);
            break;
        case TableViewCellAccessoryType::DetailDisclosureButton:
            // When lit, the colours swap: a white disc with a blue chevron.
            context.fillEllipse({cx - 11, cy - 11, 22, 22}, lit ? gfx::Color::white() : detailBlue);
            context.strokeLine({cx - 2, cy - 5}, {cx + 3, cy}, lit ? detailBlue : gfx::Color::white(),
                               stroke);
            context.strokeLine({cx + 3, cy}, {cx - 2, cy + 5}, lit ? detailBlue : gfx::Color::white(),
                               stroke);
            break;
        case TableViewCellAccessoryType::Checkmark:
            context.strokeLine({cx - 8, cy}, {cx - 3, cy + 5}, lit ? gfx::Color::white() : detailBlue,
                               stroke);
            context.strokeLine({cx - 3, cy + 5}, {cx + 5, cy - 7}, lit ? gfx::Color::white() : detailBlue,
                               stroke);
            break;
    }
}

}  // namespace kit
