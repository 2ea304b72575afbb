/*
 * A segmented sort bar built on its first layout: a background image, one button per title tagged
 * from kButtonTagBase, and an arrow holder on the button at index 1. Every tap, real or sent by
 * setSelectedIndex, goes through btnSelected, which selects that one button, takes the index from
 * its tag and sends ValueChanged. Before the build, setSelectedIndex only stores the index, and
 * build applies it to the matching button.
 */
#include "catalogue/KQSegment.h"

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/SegmentedControl.h"

namespace {

constexpr const char* kSegmentArrowBackground = "VYRK_iPhone_Topbar_Pricelistbtn_n.png";
constexpr const char* kSegmentArrowUp = "VYRK_iPhone_Topbar_Pricelistbtn_u_p.png";
constexpr const char* kSegmentArrowDown = "VYRK_iPhone_Topbar_Pricelistbtn_d_p.png";
const gfx::Rect kSegmentArrowFrame{62, 3, 16, 16};
constexpr int kSegmentPriceIndex = 1;

}  // namespace

KQSegment::KQSegment(const gfx::Rect& frame) : kit::Control(frame) {}

void KQSegment::setSelectedIndex(int index) {
    selectedIndex_ = index;
    // The simulated tap takes the same path as a real one, ValueChanged included. Before the build
    // there is no button, so only the index is stored.
    if (auto* button = buttonAt(index)) button->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
}

kit::Button* KQSegment::buttonAt(int index) const {
    if (index < 0 || size_t(index) >= buttons_.size()) return nullptr;
    return buttons_[size_t(index)].get();
}

void KQSegment::layoutSubviews() {
    kit::Control::layoutSubviews();
    // Building waits for the first layout because it calls shared_from_this, which cannot work
    // during construction.
    if (!background_) build();
    background_->setFrame(bounds());
    // With no titles the width is divided by 1, so there is no division by zero.
    const double width = bounds().size.width / double(buttons_.size() ? buttons_.size() : 1);
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setFrame({double(i) * width, 0, width, bounds().size.height});
}

void KQSegment::build() {
    background_ = std::make_shared<kit::ImageView>(bounds());
    background_->setImage(gfx::Image::named(normalImage_));
    addSubview(background_);

    auto self = std::static_pointer_cast<KQSegment>(shared_from_this());
    std::weak_ptr<KQSegment> weakSelf = self;
    for (size_t i = 0; i < titleArr_.size(); ++i) {
        auto button = std::make_shared<kit::Button>();
        button->setTag(kButtonTagBase + int(i));
        button->setBackgroundImage(gfx::Image::named(selectedImage_), kit::ControlStateSelected);
        button->setTitle(titleArr_[i]);
        button->setTitleColor(gfx::Color::grey(0.5));
        button->setTitleColor(gfx::Color::white(), kit::ControlStateSelected);
        button->titleLabel().setFont(gfx::Font::system(kTitleSize));
        // The button is owned by buttons_ for the bar's whole life. The bar is captured weakly so
        // the button's action does not keep the bar alive.
        kit::Button* raw = button.get();
        button->addAction(
            [weakSelf, raw](kit::Control&) {
                if (auto bar = weakSelf.lock()) bar->btnSelected(*raw);
            },
            kit::ControlEventTouchUpInside);
        buttons_.push_back(button);
        addSubview(button);
    }

    if (auto* price = buttonAt(kSegmentPriceIndex)) {
        auto holder = std::make_shared<kit::View>(kSegmentArrowFrame);
        holder->setTag(kArrowHolderTag);
        auto holderPicture = std::make_shared<kit::ImageView>(holder->bounds());
        holderPicture->setImage(gfx::Image::named(kSegmentArrowBackground));
        holder->addSubview(holderPicture);
        arrow_ = std::make_shared<kit::ImageView>(holder->bounds());
        arrow_->setTag(kArrowTag);
        arrow_->setImage(gfx::Image::named(kSegmentArrowUp));
        arrow_->setHighlightedImage(gfx::Image::named(kSegmentArrowDown));
        // The arrow starts hidden; its highlighted image is the downward one.
        arrow_->setHidden(true);
        holder->addSubview(arrow_);
        price->addSubview(holder);
        // The price title moves 25 points left to leave room for the arrow.
        price->setTitleEdgeInsets({0, -25, 0, 0});
    }
    // This selects the button for any index stored by an earlier setSelectedIndex, or index 0 by
    // default.
    if (auto* first = buttonAt(selectedIndex_)) first->setSelected(true);
}

void KQSegment::btnSelected(kit::Button& button) {
    button.setSelected(true);
    // The index comes from the tag: a button tagged kButtonTagBase + 2 makes selectedIndex_ 2.
    selectedIndex_ = button.tag() - kButtonTagBase;
    for (auto& other : buttons_)
        if (other.get() != &button) other->setSelected(false);
    sendActionsForControlEvents(kit::ControlEventValueChanged);
}
