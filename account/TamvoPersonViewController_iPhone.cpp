/*
 * Builds the phone's profile screen. viewDidLoad puts a scroll view under its own top bar, places
 * the table inside it with the avatar and nick-name header, frames the picker along the bottom,
 * and makes this controller the delegate of the table's touches and of the top bar. startLoading
 * runs last, once these exist. Touches on the table put the picker away, text edits go through
 * person_form::editField, and the overrides supply row pictures, value frames, the form's
 * container and 保存's visibility.
 */
#include "account/TamvoPersonViewController_iPhone.h"

#include "account/TamvoPersonForm.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/PickerView.h"
#include "kit/RemoteImageView.h"
#include "kit/ScrollView.h"
#include "ui/ProgressHUD.h"

void TamvoPersonViewController_iPhone::viewDidLoad() {
    TamvoPersonViewController::viewDidLoad();
    auto& root = *view();
    root.setBackgroundColor(
        gfx::Color::patternImage(gfx::Image::named("VYRK_iPhone4_4S_Greytexture_bg.png")));
    makeWidgets();
    // The content starts below the top bar; its height is whatever the root view leaves under it.
    const double top = TamvoNavgationView::kTop + TamvoNavgationView::kHeight;
    const double height = root.bounds().size.height - top;
    mainScrollView_ = std::make_shared<kit::ScrollView>(gfx::Rect{0, top, kWidth, height});
    // The content is 100 taller than the visible area, so the form can scroll up by 100.
    mainScrollView_->setContentSize({kWidth, height + 100});
    mainScrollView_->setBackgroundColor(gfx::Color::clear());
    mainScrollView_->setAutoresizingMask(kit::FlexibleHeight);
    root.addSubview(mainScrollView_);

    // x 8 with width 304 leaves 8 on each side of the 320-wide screen. The table does not scroll
    // itself; the scroll view does.
    auto table = std::make_shared<TamvoTouchTableView>(gfx::Rect{8, 0, kTableWidth, height});
    table->setBackgroundColor(gfx::Color::clear());
    table->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    table->setScrollEnabled(false);
    table->setTableHeaderView(makeHeader());
    // This routes table touches to touchesBegan, which hides the picker.
    table->setTouchDelegate(std::static_pointer_cast<TamvoPersonViewController_iPhone>(shared_from_this()));
    personTable_ = table;
    mainScrollView_->addSubview(personTable_);

    // It is 180 high at the root's bottom edge; FlexibleTopMargin keeps it there as the root's
    // height changes.
    pickerView_ = std::make_shared<kit::PickerView>(
        gfx::Rect{0, root.bounds().size.height - kPickerHeight, kWidth, kPickerHeight});
    pickerView_->setAutoresizingMask(kit::FlexibleTopMargin);

    topBar_ = TamvoNavgationView::make({0, 0, kWidth, 0});
    topBar_->initWithTitle(std::string(kTitle), std::string("返回"), std::string("保存"));
    topBar_->setDelegate(std::static_pointer_cast<TamvoPersonViewController_iPhone>(shared_from_this()));
    root.addSubview(topBar_);
    // Last, because it needs the table, picker and top bar set up above.
    startLoading();
}

std::shared_ptr<kit::View> TamvoPersonViewController_iPhone::makeHeader() {
    auto header = std::make_shared<kit::View>(gfx::Rect{0, 0, kTableWidth, 100});
    header->setBackgroundColor(gfx::Color::clear());
    header->addSubview(headPicImage_);
    header->addSubview(headButton_);
    auto icon = std::make_shared<kit::ImageView>(gfx::Rect{54, 53, 21, 21});
    icon->setImage(gfx::Image::named("VYRK_iPhone_morepage_replaceuserpic_icon.png"));
    headButton_->addSubview(icon);
    auto bar = std::make_shared<kit::ImageView>(gfx::Rect{87, 37, 217, 37});
    bar->setImage(gfx::Image::named("VYRK_iPhone_morepage_username_bar.png")->stretchable({10, 10, 10, 10}));
    bar->setUserInteractionEnabled(true);
    auto nickLabel = std::make_shared<kit::Label>(gfx::Rect{10, 8, 50, 20});
    nickLabel->setText("昵称:");
    nickLabel->setFont(gfx::Font::system(14));
    nickLabel->setTextColor(*gfx::Color::fromHex("A0A0A0"));
    nickLabel->setBackgroundColor(gfx::Color::clear());
    bar->addSubview(nickLabel);
    // The field spans x 60 to 190, just left of the arrow at 192.
    idTextField_->setFrame({60, 8, 130, 20});
    bar->addSubview(idTextField_);
    auto arrow = std::make_shared<kit::ImageView>(gfx::Rect{192, 12, 9, 13});
    arrow->setImage(gfx::Image::named("VYRK_iPhone_Arrowsty_1.png"));
    bar->addSubview(arrow);
    header->addSubview(bar);
    return header;
}

void TamvoPersonViewController_iPhone::navBackClick(kit::Button&) {
    // Without a navigation controller the button does nothing.
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void TamvoPersonViewController_iPhone::touchesBegan(kit::TableView&, const kit::TouchSet&,
                                                    const kit::Event&) {
    hidePicker();
}

bool TamvoPersonViewController_iPhone::shouldChangeCharactersInRange(kit::TextField& field,
                                                                     kit::TextRange range,
                                                                     const std::string& replacement) {
    // editField decides by the field's tag. A replacement it returns is set on the field at once,
    // and the returned flag still decides whether the typed change itself goes in.
    const auto edit = person_form::editField(field.tag(), field.text(), range, replacement);
    if (edit.replacement) field.setText(*edit.replacement);
    return edit.accept;
}

std::string TamvoPersonViewController_iPhone::rowPicture(int row, bool pressed) const {
    // Same row scheme as the tablet, with the phone's "editlist" pictures.
    const char* piece = row == 0 ? "top" : row == 3 ? "bottom" : "mid";
    return std::string("VYRK_iPhone_morepage_editlist_") + piece + "_bar" + (pressed ? "_p" : "") + ".png";
}

kit::View& TamvoPersonViewController_iPhone::formView() const {
    // The scroll view, not the table, is what shows or hides as the form, header included.
    return *mainScrollView_;
}

void TamvoPersonViewController_iPhone::formShown(bool shown) {
    // Guarded for when topBar_ is not made yet.
    if (topBar_) topBar_->rightButton().setHidden(!shown);
}

gfx::Rect TamvoPersonViewController_iPhone::valueFrame(int row) const {
    // Row 3's value starts at 100 and is 195 wide; the other rows start at 65 and are 210 wide.
    return row == 3 ? gfx::Rect{100, 12, 195, 20} : gfx::Rect{65, 12, 210, 20};
}
