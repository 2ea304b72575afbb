/*
 * Holds the shared new-thread screen. viewDidLoad builds the model, a hidden picker and the
 * subclass's form, then starts from the board menu it was given or asks the server for one. The
 * picker runs in two modes, kept in the model. In board mode it lists the fixed boards. In
 * sub-board mode it shows the menu's three columns. Each pick goes through the model's didSelect,
 * and the composer applies the Selection it returns to the labels, the sub-board button and the
 * picker columns. Sending first checks the unreached menu, then the model's fault, and only then
 * the multipart upload.
 */
#include "forum/TamvoNewPostComposer.h"

#include <algorithm>

#include "base/NotificationCenter.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/TextField.h"
#include "services/TamvoLoginManager.h"
#include "ui/WeakCalls.h"

namespace {

const gfx::Color kNewPostText = gfx::Color::rgb255(0x5F, 0x5F, 0x5F);
const gfx::Color kNewPostLine = gfx::Color::rgb255(0xC8, 0xC8, 0xC8);

std::shared_ptr<kit::Label> newPostLabel(const gfx::Rect& frame, const std::string& text, double size) {
    auto label = std::make_shared<kit::Label>(frame);
    label->setText(text);
    label->setFont(gfx::Font::system(size));
    label->setTextColor(kNewPostText);
    label->setBackgroundColor(gfx::Color::clear());
    return label;
}

// A white field with a grey edge, as the form's rows look.
std::shared_ptr<kit::View> newPostFieldBox(const gfx::Rect& frame) {
    auto box = std::make_shared<kit::View>(frame);
    box->setBackgroundColor(gfx::Color::white());
    box->setBorderWidth(1);
    box->setBorderColor(kNewPostLine);
    box->setCornerRadius(5);
    return box;
}

}  // namespace

void TamvoNewPostComposer::viewDidLoad() {
    // The model reads the admin flag once, when the view loads, so the board list stays fixed
    // while the composer is open.
    model_ = std::make_unique<TamvoNewPostModel>(TamvoLoginManager::shareManager()->isAdmin());
    auto& root = *view();
    auto self = std::static_pointer_cast<TamvoNewPostComposer>(shared_from_this());
    pickerView_ = std::make_shared<kit::PickerView>(gfx::Rect{0, 0, 320, kPickerHeight});
    // The picker is given weak pointers to the composer, so it does not hold the composer that
    // owns it.
    pickerView_->setDataSource(std::weak_ptr<kit::PickerViewDataSource>(self));
    pickerView_->setDelegate(std::weak_ptr<kit::PickerViewDelegate>(self));
    pickerView_->setShowsSelectionIndicator(true);
    pickerView_->setBackgroundColor(gfx::Color::white());
    pickerView_->setHidden(true);
    // The subclass places the form first. The picker is added after it and so lies above the
    // fields when it shows.
    layoutForm(root);
    root.addSubview(pickerView_);
    observeKeyboard();
    // Opening it asks nothing when the forum had the menu already.
    if (givenMenu_.is_array() && !givenMenu_.empty())
        menuLoaded(givenMenu_);
    else
        loadMenu();
}

bool TamvoNewPostComposer::holdsMemberPick() const {
    // Besides the base class's picks, a board chosen in board mode also counts as the member's
    // work.
    return TamvoPostComposer::holdsMemberPick() || model_->forumId() != TamvoNewPostModel::kNoChoice;
}

void TamvoNewPostComposer::loadMenu() {
    // The flag is cleared before asking, so a later failure sets it again and a success leaves it
    // cleared.
    menuUnreached_ = false;
    auto self = std::static_pointer_cast<TamvoNewPostComposer>(shared_from_this());
    auto failed = weak_calls::call(self, &TamvoNewPostComposer::menuFailed);
    // The manager's error callback passes the request and the error. The lambda drops the request
    // and hands only the error to menuFailed.
    TamvoForumManager::shareManager()->getMenuArray(
        weak_calls::call(self, &TamvoNewPostComposer::menuLoaded),
        [failed](const net::Request*, const net::Error* error) { failed(error); });
}

// Without an error, or when the sub-board wheel is not showing, only the flag is set. The next
// need for sub-boards then asks again.
void TamvoNewPostComposer::menuFailed(const net::Error* error) {
    // The manager showed a refusal; an unreached menu must not read as a board without sub-boards.
    menuUnreached_ = true;
    // The sub-board wheel waiting for them is put away and the reason said,
    // rather than left standing empty without a word.
    if (!error || !model_->isNextPick() || pickerView_->isHidden()) return;
    pickerView_->setHidden(true);
    showAlert(kMenuUnreached);
}

std::shared_ptr<kit::View> TamvoNewPostComposer::makeBoardField(const gfx::Rect& frame) {
    auto box = newPostFieldBox(frame);
    box->addSubview(newPostLabel({10, 0, 50, frame.size.height}, "板块：", 15));
    // The board name's label stops 30 short of the right edge, leaving that space for the arrow.
    plateLable_ = newPostLabel({60, 0, frame.size.width - 90, frame.size.height}, kBoardPrompt, 15);
    box->addSubview(plateLable_);
    auto arrow = std::make_shared<kit::ImageView>(gfx::Image::named("VYRK_iPhone_Arrow_down.png"));
    const auto side = arrow->frame().size;
    // The arrow is right-aligned 10 in and centred vertically: in a 40-high field, a 16-high image
    // sits at y 12.
    arrow->setFrame(
        {frame.size.width - side.width - 10, (frame.size.height - side.height) / 2, side.width, side.height});
    box->addSubview(arrow);
    auto tap = std::make_shared<kit::Button>(gfx::Rect{0, 0, frame.size.width, frame.size.height});
    tap->addTarget(std::static_pointer_cast<TamvoNewPostComposer>(shared_from_this()),
                   &TamvoNewPostComposer::pickViewAppear, kit::ControlEventTouchUpInside);
    // The clear button covering the whole box is added last. It lies above the labels and the
    // arrow and takes every tap on the field.
    box->addSubview(tap);
    return box;
}

std::shared_ptr<kit::View> TamvoNewPostComposer::makeTypeField(const gfx::Rect& frame) {
    auto row = std::make_shared<kit::View>(frame);
    row->setBackgroundColor(gfx::Color::clear());
    // The button is inset 4 at top and bottom, 32 high in a 40-high row. It and its label stay
    // hidden until didSelectRow shows them for the tips board.
    nextButton_ = std::make_shared<kit::Button>(gfx::Rect{0, 4, 100, frame.size.height - 8});
    nextButton_->setTitle(std::string(kTypePrompt));
    nextButton_->setTitleColor(gfx::Color::white());
    nextButton_->setBackgroundImage(gfx::Image::named("VYRK_iPhone_Secpage_s_obtn_n.png"));
    nextButton_->setBackgroundImage(gfx::Image::named("VYRK_iPhone_Secpage_s_obtn_p.png"),
                                    kit::ControlStateHighlighted);
    nextButton_->addTarget(std::static_pointer_cast<TamvoNewPostComposer>(shared_from_this()),
                           &TamvoNewPostComposer::nextPickViewAppear, kit::ControlEventTouchUpInside);
    nextButton_->setHidden(true);
    row->addSubview(nextButton_);
    nextPlateLable_ = newPostLabel({110, 0, frame.size.width - 110, frame.size.height}, "", 15);
    nextPlateLable_->setHidden(true);
    row->addSubview(nextPlateLable_);
    return row;
}

void TamvoNewPostComposer::makeTextFields(kit::View& parent, const gfx::Rect& title,
                                          const gfx::Rect& content) {
    auto self = std::static_pointer_cast<TamvoNewPostComposer>(shared_from_this());
    titleText_ = std::make_shared<kit::TextField>(title);
    titleText_->setPlaceholder("标题");
    titleText_->setFont(gfx::Font::system(15));
    titleText_->setBorderStyle(kit::TextBorderStyle::RoundedRect);
    titleText_->setBackgroundColor(gfx::Color::white());
    parent.addSubview(titleText_);
    auto box = newPostFieldBox(content);
    contentView_ =
        std::make_shared<kit::TextView>(gfx::Rect{4, 4, content.size.width - 8, content.size.height - 8});
    contentView_->setFont(gfx::Font::system(15));
    contentView_->setBackgroundColor(gfx::Color::white());
    contentView_->setDelegate(std::weak_ptr<kit::TextViewDelegate>(self));
    box->addSubview(contentView_);
    // The grey prompt lies over the text view. It ignores touches so taps reach the text view, and
    // textViewDidChange hides it once text is typed.
    textLable_ = newPostLabel({10, 10, content.size.width - 20, 20}, kContentPrompt, 15);
    textLable_->setTextColor(kNewPostLine);
    textLable_->setUserInteractionEnabled(false);
    box->addSubview(textLable_);
    parent.addSubview(box);
}

void TamvoNewPostComposer::menuLoaded(const nlohmann::json& forums) {
    model_->setMenuArray(forums);
    // reloadAllComponents makes the picker ask the model again, so a wheel that was open shows the
    // new columns right away.
    pickerView_->reloadAllComponents();
    // The sub-boards arrived while their picker shows.
    if (model_->isNextPick() && model_->nextForumId() == TamvoNewPostModel::kNoChoice) chooseShownRow();
}

void TamvoNewPostComposer::navBackClick(kit::Button&) {
    closeComposer();
}

void TamvoNewPostComposer::navOkClick(kit::Button&) {
    // While a send is on its way, a second tap on 发表 does nothing.
    if (isSending()) return;
    if (!TamvoLoginManager::shareManager()->isLogin())
        base::NotificationCenter::defaultCenter().post("pushToLogin");
    const auto title = titleText_->text();
    const auto content = contentView_->text();
    // With the menu unreached and no sub-board chosen, the member is told the menu failed, rather
    // than the model's "请选择子板块", and the menu is asked for again.
    if (menuUnreached_ && model_->isNextPick() && model_->nextForumId() == TamvoNewPostModel::kNoChoice) {
        showAlert(kMenuUnreached);
        loadMenu();
        return;
    }
    if (auto fault = model_->fault(title, content)) {
        showAlert(*fault);
        return;
    }
    // The lists refresh even when the member closed the composer before the answer.
    send(&TamvoForumManager::postNewPost, TamvoForumManager::kNewThreadDeed,
         model_->formFields(title, content), [info = model_->reloadInfo()] {
             base::NotificationCenter::defaultCenter().post("reloadData", info);
         });
}

void TamvoNewPostComposer::sent() {
    closeComposer();
}

void TamvoNewPostComposer::closeComposer() {
    popOrDismiss();
}

// Switching back to board mode reloads the wheel with the fixed boards. Both text inputs give up
// the keyboard so it does not cover the picker.
void TamvoNewPostComposer::pickViewAppear() {
    pickerView_->setHidden(false);
    model_->setNextPick(false);
    pickerView_->reloadAllComponents();
    titleText_->resignFirstResponder();
    contentView_->resignFirstResponder();
    // With no board chosen yet, the highlighted row is taken at once. The field then shows a board
    // even if the member never turns the wheel.
    if (model_->forumId() == TamvoNewPostModel::kNoChoice) chooseShownRow();
}

void TamvoNewPostComposer::nextPickViewAppear() {
    // A menu that failed before is asked for again. The wheel opens meanwhile and menuLoaded fills
    // it when the menu comes.
    if (menuUnreached_) loadMenu();
    model_->setNextPick(true);
    // The wheel waits for sub-boards on their way; one that failed was put away.
    pickerView_->setHidden(false);
    titleText_->resignFirstResponder();
    contentView_->resignFirstResponder();
    pickerView_->reloadAllComponents();
    if (model_->nextForumId() == TamvoNewPostModel::kNoChoice) chooseShownRow();
}

void TamvoNewPostComposer::chooseShownRow() {
    // What the picker shows highlighted is chosen: its field is filled and the
    // columns that depend on it show their rows, before the first turn.
    if (pickerView_->isHidden() || model_->numberOfRows(0) == 0) return;
    // A negative selected row counts as row 0. Only column 0 is chosen here; the dependent columns
    // follow from didSelectRow.
    didSelectRow(*pickerView_, std::max(0, pickerView_->selectedRowInComponent(0)), 0);
}

int TamvoNewPostComposer::numberOfComponentsInPickerView(kit::PickerView&) {
    return model_->numberOfComponents();
}

int TamvoNewPostComposer::numberOfRowsInComponent(kit::PickerView&, int component) {
    return model_->numberOfRows(component);
}

std::optional<std::string> TamvoNewPostComposer::titleForRow(kit::PickerView&, int row, int component) {
    return model_->title(row, component);
}

double TamvoNewPostComposer::widthForComponent(kit::PickerView&, int component) {
    return model_->width(component);
}

double TamvoNewPostComposer::rowHeightForComponent(kit::PickerView&, int) {
    return TamvoNewPostModel::kRowHeight;
}

// The order matters. The column reset by the model is reloaded and moved to row 0 before
// updateArea reads the three selected rows, so it never reads a row left over from the previous
// column contents.
void TamvoNewPostComposer::didSelectRow(kit::PickerView& picker, int row, int component) {
    const auto selection = model_->didSelect(row, component);
    nextButton_->setHidden(!selection.showsNextButton);
    nextPlateLable_->setHidden(!selection.showsNextButton);
    if (selection.plateName) plateLable_->setText(*selection.plateName);
    if (selection.resetColumn) {
        picker.reloadComponent(*selection.resetColumn);
        picker.selectRow(0, *selection.resetColumn, true);
    }
    if (selection.updatesArea) {
        // Columns are reloaded before the selected rows are read, so the column counts match the
        // lists the model just rebuilt.
        picker.reloadAllComponents();
        nextPlateLable_->setText(
            model_->updateArea({picker.selectedRowInComponent(0), picker.selectedRowInComponent(1),
                                picker.selectedRowInComponent(2)}));
    }
    picker.reloadAllComponents();
}

void TamvoNewPostComposer::textViewDidChange(kit::TextView& textView) {
    // The prompt shows only while the text is empty, so deleting all text brings it back.
    textLable_->setHidden(!textView.text().empty());
}
