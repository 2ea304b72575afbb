/*
 * Builds and fills one thread floor cell. build() creates every subview once, at positions taken
 * from the Geometry; showFloor() then moves and fills them for each row from that row's
 * FloorMeasure, so a reused cell takes the new floor's sizes without being rebuilt. The vote panel
 * is added or removed per row and found again by its tag. The picture is fetched remotely and its
 * frame shrinks to the fitted size once it arrives. A tap gesture made on the first showFloor
 * opens the kept picture through the enlarger, and the background band comes from a per-width
 * cache shared by all cells.
 */
#include "forum/TamvoPostContentCell.h"

#include <map>

#include "base/Settings.h"
#include "forum/TamvoForum_iPhone.h"
#include "forum/TamvoVoteView.h"
#include "gfx/Bitmap.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/RemoteImageView.h"
#include "kit/Screen.h"
#include "kit/TapGestureRecognizer.h"
#include "services/TamvoCommon.h"
#include "services/TamvoPostItem.h"
#include "ui/EnlargeImageDoubleTap.h"

namespace {

const gfx::Color kFloorOrange = gfx::Color::rgb255(0xFE, 0x4C, 0x01);
const gfx::Color kFloorText = gfx::Color::rgb255(0x5F, 0x5F, 0x5F);
const gfx::Color kFloorGrey = gfx::Color::rgb255(0xA0, 0xA0, 0xA0);
constexpr double kAvatarSize = 40;

// Makes a transparent label with the given font size and colour and adds it to parent before
// returning it, so callers only keep the pointer.
std::shared_ptr<kit::Label> floorLabel(kit::View& parent, const gfx::Rect& frame, double fontSize,
                                       const gfx::Color& colour) {
    auto label = std::make_shared<kit::Label>(frame);
    label->setFont(gfx::Font::system(fontSize));
    label->setTextColor(colour);
    label->setBackgroundColor(gfx::Color::clear());
    parent.addSubview(label);
    return label;
}

// The floor buttons share the same normal and highlighted backgrounds and a 12-point title in the
// floor text colour; only the frame and the title differ.
std::shared_ptr<kit::Button> floorButton(kit::View& parent, const gfx::Rect& frame, const char* title) {
    auto button = std::make_shared<kit::Button>(frame);
    button->setBackgroundImage(gfx::Image::named("VYRK_iPhone_Topbar_wbtn_n.png"));
    button->setBackgroundImage(gfx::Image::named("VYRK_iPhone_Topbar_wbtn_p.png"),
                               kit::ControlStateHighlighted);
    button->setTitle(std::string(title));
    button->setTitleColor(kFloorText);
    button->titleLabel().setFont(gfx::Font::system(12));
    parent.addSubview(button);
    return button;
}

// The floor's background, stretched with its top cap: below the cap the picture
// is plain, so the cap is drawn once per width and the rest is the view's own
// fill of the same colour (stretching the whole picture every frame cost the
// tablet about 6 ms a frame).
std::shared_ptr<const gfx::Image> floorBackgroundBand(double width) {
    // The cache is keyed by the width truncated to int, so 762.0 and 762.4 share one band; it
    // lives for the whole program and no shown code removes an entry.
    static std::map<int, std::shared_ptr<const gfx::Image>> bands;
    // operator[] inserts an empty entry on the first lookup, and an empty entry is what marks a
    // width not yet drawn.
    auto& band = bands[int(width)];
    if (band) return band;
    const auto picture = gfx::Image::named(TamvoPostContentCell::kBackground);
    // Without the picture nothing is stored, so the entry stays empty and the next call tries
    // again.
    if (!picture) return nullptr;
    const auto stretched = picture->stretchable({TamvoPostContentCell::kBackgroundTopCap, 0, 0, 0});
    // The bitmap is only the cap tall while the picture is drawn at its full height, so only its
    // top kBackgroundTopCap points land in the band, stretched sideways to the width: on the phone
    // that is a 320 by 50 band at the screen's scale.
    gfx::Bitmap bitmap({width, TamvoPostContentCell::kBackgroundTopCap}, kit::Screen::main().scale());
    bitmap.context().drawImage(*stretched, {0, 0, width, picture->size().height});
    band = bitmap.image();
    return band;
}

}  // namespace

// Default construction uses the Geometry defaults, the 320-wide phone layout.
TamvoPostContentCell::TamvoPostContentCell() : TamvoPostContentCell(Geometry{}) {}

// build() runs inside the constructor, so every subview pointer is set before any accessor or
// showFloor is used.
TamvoPostContentCell::TamvoPostContentCell(const Geometry& geometry)
    : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier), geometry_(geometry) {
    build();
}

// Only the width and the horizontal positions change for the tablet; vertical positions still come
// from the shared FloorMeasure, and the avatar stays kAvatarSize.
TamvoPostContentCell::Geometry TamvoPostContentCell_iPad::tabletGeometry() {
    Geometry geometry;
    geometry.width = 762;
    geometry.textLeft = 45;
    geometry.panelLeft = 50;
    geometry.panelWidth = 662;
    geometry.pictureLeft = 46;
    geometry.pictureBound = {670, 102};
    geometry.avatarLeft = 20;
    return geometry;
}

void TamvoPostContentCell::build() {
    setBackgroundColor(gfx::Color::clear());
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    auto& content = *contentView();
    content.setBackgroundColor(gfx::Color::clear());
    const double width = geometry_.width;
    // The view starts 200 tall; showFloor resizes it to each row's height, while Top content mode
    // keeps the band unscaled at the top.
    cellBackImage_ = std::make_shared<kit::ImageView>(gfx::Rect{0, 0, width, 200});
    cellBackImage_->setContentMode(kit::ContentMode::Top);
    cellBackImage_->setBackgroundColor(gfx::Color::white());
    content.addSubview(cellBackImage_);

    const double left = geometry_.avatarLeft;
    useImageView_ = std::make_shared<kit::RemoteImageView>(gfx::Rect{left, 12, kAvatarSize, kAvatarSize});
    useImageView_->setPlaceholder(gfx::Image::named(kAvatarPlaceholder));
    useImageView_->setContentMode(kit::ContentMode::AspectFill);
    useImageView_->setClipsToBounds(true);
    content.addSubview(useImageView_);
    // The avatar's tap target is a plain button over the avatar's frame; its tag carries the row,
    // which the controller's addFriendView reads.
    picButton_ = std::make_shared<kit::Button>(useImageView_->frame());
    content.addSubview(picButton_);

    // The text column starts 10 points right of the avatar, 12 + 40 + 10 = 62 on the phone, and 90
    // points are kept on the right for the floor name and the toggle.
    const double textLeft = left + kAvatarSize + 10;
    useName_ = floorLabel(content, {textLeft, 12, width - textLeft - 90, 18}, 14, kFloorText);
    timeLable_ = floorLabel(content, {textLeft, 33, width - textLeft - 90, 16}, 11, kFloorGrey);
    // The floor name and the only-author toggle sit 86 points from the right edge and are 70 wide,
    // which leaves a 16-point margin.
    originLable_ = floorLabel(content, {width - 86, 12, 70, 18}, 13, kFloorOrange);
    originLable_->setTextAlignment(gfx::TextAlignment::right);
    onlyScan_ = floorButton(content, {width - 86, 33, 70, 22}, kOnlyAuthorTitle);

    // The height is 0 here; showFloor sets it to the measured text height each time, and
    // numberOfLines 0 lets the text wrap within it.
    postContent_ =
        floorLabel(content, {geometry_.textLeft, FloorMeasure::kTextTop, width - 2 * geometry_.textLeft, 0},
                   ThreadModel::kTextFontSize, kFloorText);
    postContent_->setNumberOfLines(0);
    postContent_->setLineBreakMode(gfx::LineBreakMode::tailTruncation);

    // y stays 0 until showPicture places the view at the measure's picture top.
    contentImage_ = std::make_shared<kit::RemoteImageView>(
        gfx::Rect{geometry_.pictureLeft, 0, geometry_.pictureBound.width, geometry_.pictureBound.height});
    contentImage_->setPlaceholder(gfx::Image::named(kPicturePlaceholder));
    contentImage_->setContentMode(kit::ContentMode::AspectFill);
    contentImage_->setClipsToBounds(true);
    contentImage_->setUserInteractionEnabled(true);
    content.addSubview(contentImage_);

    // Only the quote button's x is fixed here; its y is set per row from measure.quoteTop().
    referenceBtn_ = floorButton(content, {width - 70, 0, 54, 26}, kQuoteTitle);
}

void TamvoPostContentCell::showFloor(const TamvoPostItem& floor, int row, const FloorMeasure& measure,
                                     bool onlyAuthor, const ThreadModel::Votes* panelOptions,
                                     double barLength) {
    const double height = measure.rowHeight();
    if (!pictureTap_) {
        // Made on first use: the cell is not yet owned while it is being built.
        pictureTap_ = std::make_shared<kit::TapGestureRecognizer>();
        // The action holds the cell weakly, so the recognizer kept by the cell's picture view does
        // not keep the cell alive, and only a recognized tap enlarges.
        pictureTap_->addAction([weak = weak_from_this()](kit::GestureRecognizer& recognizer) {
            auto cell = std::static_pointer_cast<TamvoPostContentCell>(weak.lock());
            if (cell && recognizer.state() == kit::gestureRecognized) cell->enlargePicture();
        });
        contentImage_->addGestureRecognizer(pictureTap_);
    }
    // Only floor 0 carries the toggle, and its title names the mode a tap switches to: while only
    // the author's floors show, it reads 查看全部.
    onlyScan_->setHidden(row != 0);
    onlyScan_->setTitle(std::string(onlyAuthor ? kAllFloorsTitle : kOnlyAuthorTitle));
    originLable_->setText(threadFloorName(row));
    timeLable_->setText(floor.postTime());
    useName_->setText(floor.userName());
    // Both tags hold the row, so the controller's handlers can find the floor with
    // model_.floorAt(sender.tag()).
    picButton_->setTag(row);
    referenceBtn_->setTag(row);

    // An avatar path always lies behind the forum root, even one that reads as an address.
    useImageView_->setImageURL(
        base::Settings::shared().string(base::setting::kForumRootURL) + floor.userUrl(),
        kit::ImageDownloader::Priority::Low);

    // Only the height changes; the left edge and the width stay as build() set them.
    auto frame = postContent_->frame();
    frame.size.height = measure.textHeight;
    postContent_->setFrame(frame);
    postContent_->setText(floor.postContent());

    // The panel and the picture take their tops from the same measure that gave the table this
    // row's height.
    showPanel(measure, panelOptions, barLength);
    showPicture(floor.contentUrl(), measure);

    // Cells of the same width share one cached band; the frame then grows to the full row height.
    cellBackImage_->setImage(floorBackgroundBand(geometry_.width));
    cellBackImage_->setFrame({0, 0, geometry_.width, height});
    auto quote = referenceBtn_->frame();
    quote.origin.y = measure.quoteTop();
    referenceBtn_->setFrame(quote);
    // The content view takes the row height too, matching the height the table was given for this
    // row.
    auto contentFrame = contentView()->frame();
    contentFrame.size.height = height;
    contentView()->setFrame(contentFrame);
}

// Found by tag among the content view's subviews; null when this cell shows no panel.
TamvoVoteView* TamvoPostContentCell::votePanel() const {
    return dynamic_cast<TamvoVoteView*>(contentView()->viewWithTag(kVotePanelTag));
}

void TamvoPostContentCell::showPanel(const FloorMeasure& measure, const ThreadModel::Votes* options,
                                     double barLength) {
    auto* shown = votePanel();
    if (!options) {
        // A reused cell loses the panel of the floor it showed before.
        if (shown) shown->removeFromSuperview();
        return;
    }
    // A panel left from an earlier vote floor is reused, so a cell keeps a single panel.
    if (!shown) {
        auto panel =
            std::make_shared<TamvoVoteView>(gfx::Rect{geometry_.panelLeft, 0, geometry_.panelWidth, 0});
        panel->setTag(kVotePanelTag);
        contentView()->addSubview(panel);
        shown = panel.get();
    }
    shown->setListArray(*options);
    shown->updataView(barLength);
    // The measured height, the same the row was given: the panel never covers the next floor.
    shown->setFrame({geometry_.panelLeft, measure.panelTop(), shown->frame().size.width, measure.panel});
}

void TamvoPostContentCell::showPicture(const std::string& path, const FloorMeasure& measure) {
    // Cleared first, so an enlarge on a reused cell does not open the previous floor's picture
    // before the new one arrives.
    fullPicture_.reset();
    const gfx::Rect band{geometry_.pictureLeft, measure.pictureTop(), geometry_.pictureBound.width,
                         geometry_.pictureBound.height};
    // The frame returns to the full bound on every call; the callback narrows it once the picture
    // is known.
    contentImage_->setFrame(band);
    contentImage_->setHidden(path.empty());
    // An empty path hides the view and sets an empty address in place of the previous floor's.
    if (path.empty()) {
        contentImage_->setImageURL({});
        return;
    }
    // The callback holds the cell weakly and copies the bound, so it does not read geometry_ after
    // the cell is gone.
    std::weak_ptr<kit::View> weak = weak_from_this();
    const gfx::Size bound = geometry_.pictureBound;
    // The path becomes a full address through TamvoForum_iPhone::pictureAddress, whereas the
    // avatar's path is joined to the forum root.
    contentImage_->setImageURL(TamvoForum_iPhone::pictureAddress(path), kit::ImageDownloader::Priority::Low,
                               [weak, bound](std::shared_ptr<const gfx::Image> picture) {
                                   auto cell = std::static_pointer_cast<TamvoPostContentCell>(weak.lock());
                                   if (!cell) return;
                                   // No picture: a zero size, so neither picture nor placeholder shows; the
                                   // band stays.
                                   const gfx::Size fitted =
                                       TamvoCommon::AspectSizeFromImage(picture.get(), bound);
                                   auto frame = cell->contentImage_->frame();
                                   // Only the size changes: the origin stays at pictureLeft and
                                   // the measure's picture top, so a picture narrower than the
                                   // bound keeps to the left.
                                   frame.size = fitted;
                                   cell->contentImage_->setFrame(frame);
                                   // The view keeps the picture scaled to its pixels.
                                   cell->fullPicture_ = picture;
                               });
}

void TamvoPostContentCell::enlargePicture() {
    // Prefers the picture as it arrived and falls back to the view's current image.
    auto picture = fullPicture_ ? fullPicture_ : contentImage_->image();
    // A hidden view means this floor has no picture, so nothing opens even if an image is left in
    // it.
    if (!picture || contentImage_->isHidden()) return;
    // The enlarger starts from the picture's frame inside the cell and takes the cell as its
    // double-tap target; showLagerImage runs before the view added here is hidden.
    auto enlarger = std::make_shared<EnlargeImageDoubleTap>(picture);
    enlarger->setFrame(contentImage_->frame());
    enlarger->setDoubleTap(sharedSelf());
    contentView()->addSubview(enlarger);
    enlarger->showLagerImage();
    enlarger->setHidden(true);
}
