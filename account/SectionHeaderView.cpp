/*
 * Builds and runs one form row: a full-width row picture, a small icon view, a text field and a
 * hidden label on the field's frame. The row is its own field's delegate and the target of the
 * label's tap. Both ways of opening, editing and tapping, end in open(), which tells the delegate
 * only when the row was closed. Each edit goes through regist_form::editRow, chosen by the field's
 * tag, and a red text is coloured again after each edit.
 */
#include "account/SectionHeaderView.h"

#include "account/TamvoRegistForm.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/TapGestureRecognizer.h"

SectionHeaderView::SectionHeaderView(const gfx::Rect& frame) : kit::View(frame) {}

std::shared_ptr<SectionHeaderView> SectionHeaderView::make(
    const gfx::Rect& frame, const std::string& title, int section,
    std::weak_ptr<SectionHeaderViewDelegate> delegate) {
    // The constructor is private, so make_shared cannot reach it; make is the only way to build a
    // row.
    std::shared_ptr<SectionHeaderView> row(new SectionHeaderView(frame));
    row->section_ = section;
    row->delegate_ = std::move(delegate);
    row->setBackgroundColor(gfx::Color::clear());
    const double width = frame.size.width;
    // The picture is always kHeight (40) tall and as wide as the frame, whatever the frame's
    // height.
    row->buttomImageView_ = std::make_shared<kit::ImageView>(gfx::Rect{0, 0, width, kHeight});
    row->addSubview(row->buttomImageView_);
    row->disclosureButton_ = std::make_shared<kit::ImageView>(gfx::Rect{7, 10, 20, 20});
    // The icon view's tag mirrors the open state: 0 closed, 1 open.
    row->disclosureButton_->setTag(0);
    row->addSubview(row->disclosureButton_);

    // For a 258-wide row the field sits at x 45, y 10 and is 258 - 45 - 10 = 203 wide and 20 high.
    const gfx::Rect fieldFrame{kFieldLeft, kFieldTop, width - kFieldLeft - 10, kFieldHeight};
    row->titleField_ = std::make_shared<kit::TextField>(fieldFrame);
    row->titleField_->setPlaceholder(title);
    row->titleField_->setFont(gfx::Font::system(14));
    // Passing `row` needs the shared_ptr made above, which is why delegates are set here and not
    // in the constructor.
    row->titleField_->setDelegate(row);
    row->addSubview(row->titleField_);

    // The label takes the field's frame so it covers the same place when showAreaText swaps them.
    row->areaText_ = std::make_shared<kit::Label>(fieldFrame);
    row->areaText_->setFont(gfx::Font::system(14));
    row->areaText_->setTextColor(*gfx::Color::fromHex("A0A0A0"));
    row->areaText_->setBackgroundColor(gfx::Color::clear());
    // Enabled so the tap recognizer added below can receive touches on the label.
    row->areaText_->setUserInteractionEnabled(true);
    row->areaText_->setHidden(true);
    auto tap = std::make_shared<kit::TapGestureRecognizer>();
    tap->addTarget(row, &SectionHeaderView::toggleOpenByTap);
    row->areaText_->addGestureRecognizer(tap);
    row->addSubview(row->areaText_);
    return row;
}

void SectionHeaderView::setViewOpen(bool open) {
    viewOpen_ = open;
    disclosureButton_->setTag(open ? 1 : 0);
}

void SectionHeaderView::setIcon(const std::string& picture) {
    disclosureButton_->setImage(gfx::Image::named(picture));
}

void SectionHeaderView::setRowPicture(const std::string& picture) {
    // The 10-point insets on each side keep the picture's edges unstretched while it fills the
    // row.
    buttomImageView_->setImage(gfx::Image::named(picture)->stretchable({10, 10, 10, 10}));
}

void SectionHeaderView::showAreaText(const std::string& text) {
    // With the field hidden, only the label's tap can open this row.
    titleField_->setHidden(true);
    areaText_->setText(text);
    areaText_->setHidden(false);
}

void SectionHeaderView::narrowField() {
    auto frame = titleField_->frame();
    // A 203-wide field becomes 203 - 80 = 123 wide.
    frame.size.width -= kAccessoryWidth;
    titleField_->setFrame(frame);
}

void SectionHeaderView::toggleOpenByTap(kit::TapGestureRecognizer&) {
    toggleOpen();
}

void SectionHeaderView::toggleOpen() {
    // Editing in this row ends first, then the picker is shown, then the row opens.
    endEditing(true);
    if (auto delegate = delegate_.lock()) delegate->hidePickView(false);
    open();
}

void SectionHeaderView::open() {
    // An open row does not tell the delegate again; closing is left to the owner through
    // setViewOpen.
    if (viewOpen_) return;
    setViewOpen(true);
    if (auto delegate = delegate_.lock()) delegate->sectionOpened(*this, section_);
}

void SectionHeaderView::textFieldDidBeginEditing(kit::TextField&) {
    // Starting to type hides the picker, while a tap on the label shows it.
    if (auto delegate = delegate_.lock()) delegate->hidePickView(true);
    open();
}

bool SectionHeaderView::shouldChangeCharactersInRange(kit::TextField& field, kit::TextRange range,
                                                      const std::string& replacement) {
    // editRow may give a replacement text, set at once, and says whether the typed change is let
    // through.
    const auto edit = regist_form::editRow(field.tag(), field.text(), range, replacement);
    if (edit.replacement) field.setText(*edit.replacement);
    // Only a text already shown red is checked again. The colour is taken from the text as it will
    // stand: with the change applied if accepted, as it is now if not. A text with no rule colour
    // turns black.
    if (field.textColor() == gfx::Color::red()) {
        const std::string next =
            edit.accept ? login_form::replacing(field.text(), range, replacement) : field.text();
        field.setTextColor(regist_form::leavingColour(field.tag(), next).value_or(gfx::Color::black()));
    }
    return edit.accept;
}

void SectionHeaderView::textFieldDidEndEditing(kit::TextField& field) {
    // Leaving with no rule colour keeps the colour the field had.
    if (auto colour = regist_form::leavingColour(field.tag(), field.text())) field.setTextColor(*colour);
}

bool SectionHeaderView::textFieldShouldReturn(kit::TextField& field) {
    field.resignFirstResponder();
    return true;
}
