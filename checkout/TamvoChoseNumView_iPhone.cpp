/*
 * Builds the phone's number-picking panel. make lays out a title, 取消 and 确定 buttons, a grey
 * container and a 换一批 button, and 确定 starts disabled. setPhoneNunArr stores a JSON list, and
 * refreshPhoneList rebuilds one NumChooseBtn per entry, in two columns, tagged by index. A tap
 * selects that button alone, stores its entry and enables 确定. The bar buttons only call the
 * handlers set on the panel; confirm passes the stored entry. A new list or a move to a superview
 * clears the choice.
 */
#include "checkout/TamvoChoseNumView_iPhone.h"

#include "base/Json.h"
#include "checkout/CheckoutParts.h"

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/Label.h"

namespace {

constexpr double kChoseNumBarHeight = 44;

// This is the shared look of the three bar buttons. The light-grey disabled title is how 确定 looks
// until a number is chosen.
std::shared_ptr<kit::Button> choseNumBarButton(const gfx::Rect& frame, const std::string& title,
                                               bool orange) {
    auto button = checkout_parts::makeSecpageButton(frame, title, orange);
    button->setTitleColor(gfx::Color::rgb255(0xC8, 0xC8, 0xC8), kit::ControlStateDisabled);
    button->titleLabel().setFont(gfx::Font::system(15));
    return button;
}

}  // namespace

NumChooseBtn::NumChooseBtn(const gfx::Rect& frame) : kit::Button(frame) {
    initBtn();
}

void NumChooseBtn::initBtn() {
    setTitleColor(gfx::Color::rgb255(0x7F, 0x7F, 0x7F));
    setTitleColor(gfx::Color::rgb255(0xF0, 0x6E, 0x1E), kit::ControlStateSelected);
    titleLabel().setFont(gfx::Font::system(13));
}

// The check mark is made on the first layout only, at 113,7 inside the button. It starts from
// isSelected(), because setSelected may have run before the mark existed.
void NumChooseBtn::layoutSubviews() {
    kit::Button::layoutSubviews();
    if (checkView_) return;
    checkView_ = std::make_shared<kit::ImageView>(gfx::Rect{113, 7, 10, 10});
    checkView_->setHighlightedImage(gfx::Image::named("VYRK_iPhone_hooksty_1.png"));
    checkView_->setHighlighted(isSelected());
    addSubview(checkView_);
}

void NumChooseBtn::setSelected(bool selected) {
    kit::Button::setSelected(selected);
    // Before the first layout checkView_ is null, and layoutSubviews picks up the state later.
    if (checkView_) checkView_->setHighlighted(selected);
}

std::shared_ptr<TamvoChoseNumView_iPhone> TamvoChoseNumView_iPhone::make(double width) {
    auto panel = std::make_shared<TamvoChoseNumView_iPhone>(gfx::Rect{0, 0, width, kPanelHeight});
    panel->setBackgroundColor(gfx::Color::rgb255(0xF2, 0xF2, 0xF2));

    auto title = std::make_shared<kit::Label>(gfx::Rect{0, 0, width, kChoseNumBarHeight});
    title->setText("选择号码");
    title->setFont(gfx::Font::boldSystem(16));
    title->setTextAlignment(gfx::TextAlignment::center);
    title->setTextColor(gfx::Color::rgb255(0x5F, 0x5F, 0x5F));
    title->setBackgroundColor(gfx::Color::clear());
    panel->addSubview(title);

    panel->cancelBtn_ = choseNumBarButton({8, 7, 60, 30}, "取消", false);
    panel->cancelBtn_->addTarget(panel, &TamvoChoseNumView_iPhone::cancelBtnTapped,
                                 kit::ControlEventTouchUpInside);
    panel->addSubview(panel->cancelBtn_);
    panel->confirmBtn_ = choseNumBarButton({width - 68, 7, 60, 30}, "确定", true);
    panel->confirmBtn_->addTarget(panel, &TamvoChoseNumView_iPhone::confirmBtnTapped,
                                  kit::ControlEventTouchUpInside);
    panel->confirmBtn_->setEnabled(false);
    panel->addSubview(panel->confirmBtn_);

    // The container fills the gap between the title bar and the bottom bar: kPanelHeight minus 2 ×
    // 44.
    panel->containerView_ = std::make_shared<kit::View>(
        gfx::Rect{0, kChoseNumBarHeight, width, kPanelHeight - 2 * kChoseNumBarHeight});
    panel->containerView_->setBackgroundColor(gfx::Color::rgb255(0xE6, 0xE6, 0xE6));
    panel->addSubview(panel->containerView_);

    panel->refreshBtn_ = choseNumBarButton(
        {(width - 120) / 2, kPanelHeight - kChoseNumBarHeight + 7, 120, 30}, "换一批", false);
    panel->refreshBtn_->addTarget(panel, &TamvoChoseNumView_iPhone::refreshBtnTapped,
                                  kit::ControlEventTouchUpInside);
    panel->addSubview(panel->refreshBtn_);
    return panel;
}

void TamvoChoseNumView_iPhone::setPhoneNunArr(const nlohmann::json& numbers) {
    // Anything that is not an array becomes an empty array, so the grid is left empty.
    phoneNunArr_ = numbers.is_array() ? numbers : nlohmann::json::array();
    refreshPhoneList();
}

void TamvoChoseNumView_iPhone::refreshPhoneList() {
    // The old choice and all old buttons are dropped first. The loop relies on each
    // removeFromSuperview shrinking subviews().
    selectedNumItem_.reset();
    confirmBtn_->setEnabled(false);
    while (!containerView_->subviews().empty()) containerView_->subviews().back()->removeFromSuperview();

    const double width = containerView_->bounds().size.width;
    const double height = containerView_->bounds().size.height;
    auto self = std::static_pointer_cast<TamvoChoseNumView_iPhone>(shared_from_this());
    for (std::size_t i = 0; i < phoneNunArr_.size(); ++i) {
        const auto& entry = phoneNunArr_[i];
        auto button =
            std::make_shared<NumChooseBtn>(gfx::Rect{0, 0, NumChooseBtn::kWidth, NumChooseBtn::kHeight});
        button->setBackgroundColor(gfx::Color::white());
        button->setTitle(base::json::stringValue(entry, "phone"));
        button->addTarget(self, &TamvoChoseNumView_iPhone::numchosebtnTapped, kit::ControlEventTouchUpInside);
        button->setTag(kFirstNumberTag + int(i));
        const double column = double(i % 2);
        const double row = double(i / 2);
        // The spacing leaves 65 by 12.5 as each slot's half size, with gaps of (width - 260) / 3
        // and (height - 125) / 6. Example at width 320: the gap is 20, so the column centres are x
        // 85 and 235.
        button->setCenter({(column + 1) * (width - 260) / 3 + (2 * column + 1) * 65,
                           (row + 1) * (height - 125) / 6 + (2 * row + 1) * 12.5});
        containerView_->addSubview(button);
    }
}

NumChooseBtn* TamvoChoseNumView_iPhone::numberButton(std::size_t index) const {
    // Finds the button by its tag; an index with no button gives null.
    return dynamic_cast<NumChooseBtn*>(containerView_->viewWithTag(kFirstNumberTag + int(index)));
}

void TamvoChoseNumView_iPhone::numchosebtnTapped(kit::Control& sender) {
    // Every number button is cleared before the sender is selected, so one at most shows selected.
    for (const auto& view : containerView_->subviews())
        if (auto* button = dynamic_cast<NumChooseBtn*>(view.get())) button->setSelected(false);
    sender.setSelected(true);
    const int index = sender.tag() - kFirstNumberTag;
    // An unknown tag leaves the sender selected but stores nothing, and 确定 keeps its state.
    if (index < 0 || std::size_t(index) >= phoneNunArr_.size()) return;
    selectedNumItem_ = phoneNunArr_[std::size_t(index)];
    confirmBtn_->setEnabled(true);
}

void TamvoChoseNumView_iPhone::confirmBtnTapped(kit::Control&) {
    // Confirm needs both a handler and a stored entry.
    if (confirmHandler_ && selectedNumItem_) confirmHandler_(*selectedNumItem_);
}

void TamvoChoseNumView_iPhone::cancelBtnTapped(kit::Control&) {
    if (cancelHandler_) cancelHandler_();
}

void TamvoChoseNumView_iPhone::refreshBtnTapped(kit::Control&) {
    if (refreshHandler_) refreshHandler_();
}

void TamvoChoseNumView_iPhone::willMoveToSuperview(kit::View*) {
    // confirmBtn_ is checked because this may run before make has created it. After the panel
    // moves, a fresh tap is needed before 确定 works.
    selectedNumItem_.reset();
    if (confirmBtn_) confirmBtn_->setEnabled(false);
}
