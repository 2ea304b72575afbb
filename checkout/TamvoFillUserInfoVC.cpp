/*
 * Drives the contract-package buyer screen: it builds a scrolled column of labelled rows, photo
 * boxes and 完成, then feeds their texts into a TamvoFillUserInfoForm that runs the checks and
 * builds the payload. Sex, dates and the pool number are never typed. Tapping those fields opens
 * an action sheet, a date picker or the number panel in the shared mask window, and their results
 * are written back into the fields. Keyboard notifications shrink and restore the scroll view. A
 * paid notice for the chosen number clears the buyer and pops back, and 完成 validates before
 * posting "saveOrderView".
 */
#include "checkout/TamvoFillUserInfoVC.h"

#include <algorithm>
#include <chrono>

#include "base/Json.h"
#include "base/Text.h"
#include "checkout/CheckoutParts.h"
#include "checkout/TamvoChoseNumView_iPhone.h"
#include "gfx/Font.h"
#include "kit/AlertView.h"
#include "kit/Button.h"
#include "kit/DatePicker.h"
#include "kit/Keyboard.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/ScrollView.h"
#include "kit/Window.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoProductManager.h"
#include "ui/KQEmailValidator.h"
#include "ui/KQIDCardValidator.h"
#include "ui/KQMobilePhoneValidator.h"
#include "ui/TamvoActionMaskWindow.h"
#include "ui/TamvoImagePicker.h"
#include "ui/TamvoOrderSettlement.h"
#include "ui/WeakCalls.h"

namespace {

constexpr double kFillUserInfoWidth = 320;
constexpr double kFillUserInfoRow = 40;
constexpr double kFillUserInfoContentHeight = 600;
constexpr double kFillUserInfoDatePickerHeight = 180;
constexpr double kFillUserInfoPhotoRow = 138;
constexpr double kFillUserInfoCaptionHeight = 14;
// The tablet's column of photo boxes and 完成 beside the rows.
constexpr double kFillUserInfoSideGap = 10;
constexpr double kFillUserInfoSideWidth = 150;
constexpr double kFillUserInfoBoxWidth = 130;
constexpr double kFillUserInfoBoxHeight = 82;

// One row: a label on the left and whatever the row holds beside it.
std::shared_ptr<kit::View> fillUserInfoRow(kit::View& parent, double y, const std::string& title) {
    // Each row spans the phone column's width and is one row tall; the caller supplies y, so rows
    // stack only through the caller's arithmetic.
    auto row = std::make_shared<kit::View>(gfx::Rect{0, y, kFillUserInfoWidth, kFillUserInfoRow});
    row->setBackgroundColor(gfx::Color::clear());
    auto label = std::make_shared<kit::Label>(gfx::Rect{12, 8, 86, 24});
    label->setText(title);
    label->setFont(gfx::Font::system(15));
    label->setTextColor(gfx::Color::rgb255(0x5F, 0x5F, 0x5F));
    label->setBackgroundColor(gfx::Color::clear());
    row->addSubview(label);
    parent.addSubview(row);
    return row;
}

template <class Field>
std::shared_ptr<Field> fillUserInfoField(kit::View& row, const std::string& placeholder,
                                         const std::shared_ptr<kit::TextFieldDelegate>& delegate) {
    // The field starts at x 100, just past the 86-wide label at x 12, and keeps a 12-point right
    // margin: 320 − 112 = 208 wide and 30 tall, inside a 40-point row.
    auto field = std::make_shared<Field>(gfx::Rect{100, 5, kFillUserInfoWidth - 112, kFillUserInfoRow - 10});
    field->setPlaceholder(placeholder);
    field->setFont(gfx::Font::system(15));
    field->setBackgroundColor(gfx::Color::white());
    field->setBorderWidth(1);
    field->setBorderColor(gfx::Color::rgb255(0xC8, 0xC8, 0xC8));
    field->setTextInsets(checkout_parts::kFieldInset, checkout_parts::kFieldInset);
    field->setDelegate(delegate);
    row.addSubview(field);
    return field;
}

// A card photo box with its caption under it, which stays once a picture is in.
std::shared_ptr<kit::Button> fillUserInfoPhotoButton(kit::View& parent, const gfx::Rect& frame,
                                                     const std::string& caption) {
    auto button = std::make_shared<kit::Button>(frame);
    button->setBackgroundImage(gfx::Image::named("VYRK_iPhone_idcard_add.png"));
    parent.addSubview(button);
    auto label =
        std::make_shared<kit::Label>(gfx::Rect{frame.origin.x, frame.origin.y + frame.size.height + 2,
                                               frame.size.width, kFillUserInfoCaptionHeight});
    label->setText(caption);
    label->setFont(gfx::Font::system(12));
    label->setTextColor(gfx::Color::rgb255(0x7F, 0x7F, 0x7F));
    label->setTextAlignment(gfx::TextAlignment::center);
    label->setBackgroundColor(gfx::Color::clear());
    parent.addSubview(label);
    return button;
}

}  // namespace

TamvoFillUserInfoVC::~TamvoFillUserInfoVC() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void TamvoFillUserInfoVC::viewDidLoad() {
    // initView runs before any observing, so the keyboard handlers always find mainScrollView_
    // built.
    initView();
    // shared_from_this needs this screen to be owned by a shared_ptr already when its view loads.
    auto self = std::static_pointer_cast<TamvoFillUserInfoVC>(shared_from_this());
    weak_calls::observe(self, kit::keyboardWillShowNotification, &TamvoFillUserInfoVC::keyboardWillShow);
    weak_calls::observe(self, kit::keyboardWillHideNotification, &TamvoFillUserInfoVC::keyboardWillHide);
    weak_calls::observe(self, TamvoOrderSettlement::kPackagePaid, &TamvoFillUserInfoVC::packagePaid);
}

void TamvoFillUserInfoVC::initView() {
    auto& root = *view();
    auto self = std::static_pointer_cast<TamvoFillUserInfoVC>(shared_from_this());
    std::shared_ptr<kit::TextFieldDelegate> delegate = self;
    auto bar = makeTopBar();
    root.addSubview(bar);
    const double top = bar->frame().origin.y + bar->frame().size.height;
    const double width = root.bounds().size.width;
    auto texture = gfx::Color::patternImage(gfx::Image::named(textureName()));
    // On the tablet the column is 320 + 10 + 150 = 480 wide. A 768-wide root gives left (768 −
    // 480) / 2 = 144, and the frame is never wider than the root.
    const double formWidth =
        kFillUserInfoWidth + (photosBeside() ? kFillUserInfoSideGap + kFillUserInfoSideWidth : 0);
    const double left = std::max(0.0, (width - formWidth) / 2);
    mainScrollView_ = std::make_shared<kit::ScrollView>(
        gfx::Rect{left, top, std::min(width, formWidth), root.bounds().size.height - top});
    // The content keeps the form's full width even when the root is narrower, so a narrow root
    // scrolls sideways.
    mainScrollView_->setContentSize({formWidth, kFillUserInfoContentHeight});
    // Built for the bounds the view has now; set into a pane (the tablet's
    // goods list), the column stays centred and ends where the pane ends.
    mainScrollView_->setAutoresizingMask(kit::FlexibleLeftMargin | kit::FlexibleRightMargin |
                                         kit::FlexibleHeight);
    if (textureOnScrollView())
        mainScrollView_->setBackgroundColor(texture);
    else
        root.setBackgroundColor(texture);
    root.addSubview(mainScrollView_);
    auto& content = *mainScrollView_;

    double y = 8;
    // next places a row at the running y and advances y by one row height, so rows appear in call
    // order. After ten rows y is 8 + 10 × 40 = 408, which is where the phone's photo section
    // starts.
    auto next = [&](const std::string& title) {
        auto row = fillUserInfoRow(content, y, title);
        y += kFillUserInfoRow;
        return row;
    };
    nameTF_ = fillUserInfoField<kit::TextField>(*next("姓名"), "请输入姓名", delegate);
    sexTF_ = fillUserInfoField<kit::TextField>(*next("性别"), "请选择性别", delegate);
    {
        auto row = next("证件类型");
        identypeBtn_ = std::make_shared<kit::Button>(gfx::Rect{100, 5, 120, kFillUserInfoRow - 10});
        identypeBtn_->setImage(gfx::Image::named("VYRK_iPhone_shoplist_selbtn_n.png"));
        identypeBtn_->setImage(gfx::Image::named("VYRK_iPhone_shoplist_selbtn_p.png"),
                               kit::ControlStateSelected);
        identypeBtn_->setTitle(" 身份证");
        identypeBtn_->setTitleColor(gfx::Color::rgb255(0x5F, 0x5F, 0x5F));
        identypeBtn_->titleLabel().setFont(gfx::Font::system(15));
        // The button starts selected, and forgetBuyer selects it again.
        identypeBtn_->setSelected(true);
        identypeBtn_->addTarget(self, &TamvoFillUserInfoVC::identBtnTapped, kit::ControlEventTouchUpInside);
        row->addSubview(identypeBtn_);
    }
    idennumTF_ = fillUserInfoField<KQValidateTextField>(*next("证件号码"), "请输入身份证号", delegate);
    birthdayTF_ = fillUserInfoField<kit::TextField>(*next("出生日期"), "请选择出生日期", delegate);
    idenaddressTF_ = fillUserInfoField<kit::TextField>(*next("证件地址"), "请输入证件地址", delegate);
    validitydateTF_ = fillUserInfoField<kit::TextField>(*next("证件有效期"), "请选择证件有效期", delegate);
    phonenameTF_ = fillUserInfoField<KQValidateTextField>(*next("联系电话"), "请输入联系电话", delegate);
    phonenameTF_->setKeyboardType(kit::KeyboardType::NumberPad);
    mailaddressTF_ = fillUserInfoField<KQValidateTextField>(*next("电子邮箱"), "请输入电子邮箱", delegate);
    choosePhoneTF_ = fillUserInfoField<kit::TextField>(*next("套餐号码"), "请选择号码", delegate);

    addPhotosAndFinish(content, y);
    // actionView_ is the one shared mask object, so each picker sets its own dismiss handler
    // before showing.
    actionView_ = TamvoActionMaskWindow::sharedView();
    idennumTF_->setInputValidator(KQIDCardValidator::inputValidator());
    phonenameTF_->setInputValidator(KQMobilePhoneValidator::inputValidator());
    mailaddressTF_->setInputValidator(KQEmailValidator::inputValidator());
}

void TamvoFillUserInfoVC::addPhotosAndFinish(kit::View& content, double rowsEnd) {
    // Under the rows on the phone; on the tablet in a column beside them, so
    // the boxes and 完成 stay in sight above the keyboard while a row is typed.
    const bool beside = photosBeside();
    // Each captioned box takes 82 + 14 + 20 = 116 points, so the tablet's photo row is 36 + 2 ×
    // 116 = 268 tall, while the phone's is the fixed 138.
    const double gap = 20, captioned = kFillUserInfoBoxHeight + kFillUserInfoCaptionHeight + gap;
    // On the tablet the photo row starts at y 8, level with the first field row, and the setFrame
    // below moves it into the side column.
    auto photos = fillUserInfoRow(content, beside ? 8 : rowsEnd, "证件照片");
    const double left = beside ? kFillUserInfoWidth + kFillUserInfoSideGap : 0;
    photos->setFrame({left, photos->frame().origin.y, beside ? kFillUserInfoSideWidth : kFillUserInfoWidth,
                      beside ? 36 + 2 * captioned : kFillUserInfoPhotoRow});
    const gfx::Size box{kFillUserInfoBoxWidth, kFillUserInfoBoxHeight};
    // On the phone the boxes sit side by side at x 20 and 170; on the tablet they are stacked at y
    // 36 and 152.
    const gfx::Point front = beside ? gfx::Point{10, 36} : gfx::Point{20, 36};
    const gfx::Point back = beside ? gfx::Point{10, 36 + captioned} : gfx::Point{170, 36};
    aIdenImageBtn_ = fillUserInfoPhotoButton(*photos, {front, box}, "正面");
    bIdenImageBtn_ = fillUserInfoPhotoButton(*photos, {back, box}, "反面");
    auto self = std::static_pointer_cast<TamvoFillUserInfoVC>(shared_from_this());
    // One pass per side: slot picks the delete-button member and picture the matching box, so the
    // front box pairs with aDelBtn_ and the back box with bDelBtn_.
    for (auto* slot : {&aDelBtn_, &bDelBtn_}) {
        auto& picture = slot == &aDelBtn_ ? aIdenImageBtn_ : bIdenImageBtn_;
        // The 22-point delete badge overlaps the box's top-right corner, 16 in from its right edge
        // and 6 above its top.
        auto del = std::make_shared<kit::Button>(gfx::Rect{
            picture->frame().origin.x + kFillUserInfoBoxWidth - 16, picture->frame().origin.y - 6, 22, 22});
        del->setImage(gfx::Image::named("btn_delpic_01.png"));
        // The badge stays hidden until a picture is picked into its box.
        del->setHidden(true);
        del->addTarget(self, &TamvoFillUserInfoVC::idenImageDelBtnTapped, kit::ControlEventTouchUpInside);
        picture->addTarget(self, &TamvoFillUserInfoVC::idenImagePickBtnTapped,
                           kit::ControlEventTouchUpInside);
        photos->addSubview(del);
        *slot = del;
    }

    // 完成 sits 8 below the photo row. On the phone that is 408 + 138 + 8 = 554; on the tablet it is
    // 8 + 268 + 8 = 284, under the side column.
    const double finishTop = photos->frame().maxY() + 8;
    finishBtn_ =
        std::make_shared<kit::Button>(beside ? gfx::Rect{left + 10, finishTop, kFillUserInfoBoxWidth, 44}
                                             : gfx::Rect{20, finishTop, kFillUserInfoWidth - 40, 44});
    finishBtn_->setBackgroundImage(
        gfx::Image::named("VYRK_iPhone_Secpage_L_obtn_n.png")->stretchable({6, 6, 6, 6}));
    finishBtn_->setBackgroundImage(
        gfx::Image::named("VYRK_iPhone_Secpage_L_obtn_p.png")->stretchable({6, 6, 6, 6}),
        kit::ControlStateHighlighted);
    finishBtn_->setTitle("完成");
    finishBtn_->setTitleColor(gfx::Color::white());
    finishBtn_->addTarget(self, &TamvoFillUserInfoVC::finishBtnTapped, kit::ControlEventTouchUpInside);
    content.addSubview(finishBtn_);
}

bool TamvoFillUserInfoVC::textFieldShouldBeginEditing(kit::TextField& field) {
    // The form itself never scrolls for a tap: the keyboard moves it only by
    // what it covers, and a picker covers nothing of it.
    if (&field == sexTF_.get()) {
        // Any open keyboard is put away before the sheet appears.
        view()->endEditing(true);
        auto self = std::static_pointer_cast<TamvoFillUserInfoVC>(shared_from_this());
        auto sheet = std::make_shared<kit::ActionSheet>(
            std::nullopt, std::weak_ptr<kit::ActionSheetDelegate>(self), std::string("取消"), std::nullopt,
            std::vector<std::string>{TamvoFillUserInfoForm::kMale, TamvoFillUserInfoForm::kFemale});
        sheet->setTag(kSexSheetTag);
        // On the tablet the choice stands by the field that asked for it.
        sheet->showFromRect(field.convertRect(field.bounds(), view().get()), *view());
        // Returning false keeps the field from becoming first responder, so no keyboard ever opens
        // for it.
        return false;
    }
    if (&field == birthdayTF_.get() || &field == validitydateTF_.get()) {
        view()->endEditing(true);
        openDatePicker(field);
        return false;
    }
    if (&field == choosePhoneTF_.get()) {
        view()->endEditing(true);
        openNumberPicker();
        return false;
    }
    return true;
}

bool TamvoFillUserInfoVC::textFieldShouldReturn(kit::TextField& field) {
    field.resignFirstResponder();
    return true;
}

bool TamvoFillUserInfoVC::shouldChangeCharactersInRange(kit::TextField& field, kit::TextRange,
                                                        const std::string& replacement) {
    // Only the contact field is filtered; every other field takes any text.
    if (&field != phonenameTF_.get()) return true;
    return TamvoFillUserInfoForm::acceptsContactPhoneTyping(replacement);
}

void TamvoFillUserInfoVC::keyboardWillShow(const base::Notification& notification) {
    // Only a field of this form: a search typed elsewhere leaves it alone.
    auto* focused = dynamic_cast<kit::View*>(kit::Responder::firstResponder());
    if (!focused || !focused->isDescendantOf(view().get())) return;
    const auto* end = notification.info<gfx::Rect>(kit::keyboardFrameEndUserInfoKey);
    if (!end) return;
    // The resting frame and offset are captured only on the first show, so a second show while the
    // keyboard is up, such as a keyboard change, keeps them.
    if (!keyboardUp_) {
        restScrollFrame_ = mainScrollView_->frame();
        restOffset_ = mainScrollView_->contentOffset();
    }
    keyboardUp_ = true;
    // The rows end where the keyboard begins, so the lowest of them can
    // scroll above it; the keyboard then scrolls what it still covers.
    const auto keyboard = mainScrollView_->superview()->convertRectFrom(*end, nullptr);
    auto frame = restScrollFrame_;
    frame.size.height = std::max(0.0, std::min(frame.maxY(), keyboard.minY()) - frame.minY());
    mainScrollView_->setFrame(frame);
}

void TamvoFillUserInfoVC::keyboardWillHide(const base::Notification&) {
    // A hide without a matching show does nothing, so a saved frame is never applied twice.
    if (!keyboardUp_) return;
    keyboardUp_ = false;
    // The rows get their room back and come back to where they rested, at
    // once: the keyboard's own give-back then finds nothing of its scroll.
    mainScrollView_->setFrame(restScrollFrame_);
    mainScrollView_->setContentOffset(restOffset_);
}

void TamvoFillUserInfoVC::packagePaid(const base::Notification& notification) {
    const auto* number = notification.info<nlohmann::json>(TamvoOrderSettlement::kPaidNumberKey);
    const auto& chosen = form_.choseNumItem();
    // Only the payment of this screen's chosen number counts, compared by id. With nothing chosen,
    // every paid notice is ignored.
    if (!number || !chosen || base::json::valueOf(*chosen, "id") != *number) return;
    // The number is bought: nothing is left to fill in for it.
    forgetBuyer();
    auto* navigation = navigationController();
    if (!navigation) return;
    const auto stack = navigation->viewControllers();
    const auto at =
        std::find_if(stack.begin(), stack.end(), [this](const auto& screen) { return screen.get() == this; });
    // The screen pops to the one just below it. If it is the root, or not in the stack at all, it
    // stays.
    if (at != stack.begin() && at != stack.end()) navigation->popToViewController(std::prev(at)->get(), true);
}

// True once any picked value, chosen entry or photo is present; typed-only fields such as name or
// email don't count.
bool TamvoFillUserInfoVC::holdsMemberPick() const {
    // The pickers' choices show in fields no keyboard edits.
    for (const auto* field : {sexTF_.get(), birthdayTF_.get(), validitydateTF_.get(), choosePhoneTF_.get()})
        if (field && !field->text().empty()) return true;
    return form_.choseNumItem().has_value() || (aIdenImageBtn_ && aIdenImageBtn_->isSelected()) ||
           (bIdenImageBtn_ && bIdenImageBtn_->isSelected());
}

void TamvoFillUserInfoVC::forgetBuyer() {
    for (kit::TextField* field : std::initializer_list<kit::TextField*>{
             nameTF_.get(), sexTF_.get(), idennumTF_.get(), birthdayTF_.get(), idenaddressTF_.get(),
             validitydateTF_.get(), phonenameTF_.get(), mailaddressTF_.get(), choosePhoneTF_.get()})
        if (field) field->setText("");
    // Each delete handler runs as if its badge were tapped, clearing the box's picture, hiding the
    // badge and dropping the form's photo.
    for (auto* del : {aDelBtn_.get(), bDelBtn_.get()})
        if (del) idenImageDelBtnTapped(*del);
    identypeBtn_->setSelected(true);
    // The form's own forget runs last and drops the chosen pool entry.
    form_.forgetBuyer();
}

void TamvoFillUserInfoVC::openDatePicker(kit::TextField& field) {
    // The picker's width follows the main screen, capped at 320, rather than this view's width.
    const double width = kit::Screen::main().bounds().size.width;
    datePicker_ = std::make_shared<kit::DatePicker>(
        gfx::Rect{0, 0, std::min(width, kFillUserInfoWidth), kFillUserInfoDatePickerHeight});
    datePicker_->setBackgroundColor(gfx::Color::white());
    if (&field == birthdayTF_.get()) {
        // A birth date: none after today, and the wheel opens on the date the field holds.
        using namespace std::chrono;
        // Whole seconds since the epoch are the same unit that birthdayToOffer and dayOf use.
        const double now = double(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
        datePicker_->setMaximumDate(now);
        datePicker_->setDate(TamvoFillUserInfoForm::birthdayToOffer(field.text(), now));
    } else if (const auto day = TamvoFillUserInfoForm::dayOf(field.text())) {
        datePicker_->setDate(*day);
    }
    // Closing the mask is the only way out: it always takes the day shown.
    std::weak_ptr<kit::DatePicker> picker = datePicker_;
    // Both are held weakly, so the handler keeps neither alive; if either is gone, closing the
    // mask writes nothing.
    std::weak_ptr<kit::TextField> target = std::static_pointer_cast<kit::TextField>(field.shared_from_this());
    actionView_->setDismissHandler([picker, target] {
        auto shown = picker.lock();
        auto into = target.lock();
        if (shown && into) into->setText(base::text::formatDate(shown->date(), "yyyy-MM-dd"));
    });
    auto& window = actionView_->maskWindow();
    placePanel(*datePicker_, window);
    window.addSubview(datePicker_);
    TamvoActionMaskWindow::showMaskWindow();
}

void TamvoFillUserInfoVC::initChooseNumView() {
    // The panel is built on the first open and then reused, so its grid keeps the last numbers
    // between opens.
    choseNumView_ = TamvoChoseNumView_iPhone::make(kFillUserInfoWidth);
    std::weak_ptr<TamvoFillUserInfoVC> weak =
        std::static_pointer_cast<TamvoFillUserInfoVC>(shared_from_this());
    choseNumView_->setCancelHandler([] {
        // The panel goes; a pool still being asked fills it next time.
        TamvoActionMaskWindow::endMaskWindow();
    });
    choseNumView_->setConfirmHandler([weak](const nlohmann::json& entry) {
        if (auto screen = weak.lock()) {
            screen->form_.setChoseNumItem(entry);
            screen->choosePhoneTF_->setText(TamvoFillUserInfoForm::entryPhone(entry));
        }
        // The mask closes even when the screen is gone, so the panel never stays up without an
        // owner.
        TamvoActionMaskWindow::endMaskWindow();
    });
    choseNumView_->setRefreshHandler([weak] {
        // A refresh asks again with the same pool id, going through the same guard against a
        // second request.
        if (auto screen = weak.lock()) screen->getPackPhoneNum();
    });
}

void TamvoFillUserInfoVC::openNumberPicker() {
    if (!choseNumView_) initChooseNumView();
    // The mask's closing writes nothing here (the number comes only from
    // confirm); a pool still being asked shows its spinner only with the panel.
    actionView_->setDismissHandler({});
    auto& window = actionView_->maskWindow();
    placePanel(*choseNumView_, window);
    window.addSubview(choseNumView_);
    TamvoActionMaskWindow::showMaskWindow();
    // Numbers are asked for on every open, after the panel is already showing.
    getPackPhoneNum();
}

void TamvoFillUserInfoVC::getPackPhoneNum() {
    // The wait over the panel; 换一批 again meanwhile asks nothing more.
    if (!choseNumView_ || !askingNumbers_.begin(*choseNumView_)) return;
    net::Params params;
    // The pool id comes from the goods item and is empty when the goods detail named none.
    params.add("phoneNoPool.id", form_.poolId());
    auto self = std::static_pointer_cast<TamvoFillUserInfoVC>(shared_from_this());
    // A failure keeps the grid and is said over the panel.
    TamvoProductManager::shareManager()->getRandomPhoneNumWith(
        params, askingNumbers_.whenDone(weak_calls::call(self, &TamvoFillUserInfoVC::phoneNumbersArrived)),
        askingNumbers_.whenFailed(TamvoTapWait::fetch(), [](const net::Request*, const net::Error*) {}));
}

void TamvoFillUserInfoVC::phoneNumbersArrived(const nlohmann::json& reply) {
    if (!choseNumView_) return;
    // The reply's "phoneNos" goes to the panel, which rebuilds its grid and shows no numbers for
    // anything but an array.
    choseNumView_->setPhoneNunArr(base::json::arrayValue(reply, "phoneNos"));
}

void TamvoFillUserInfoVC::clickedButtonAtIndex(kit::ActionSheet& actionSheet, int buttonIndex) {
    // A negative index or the cancel button leaves everything as it was.
    if (buttonIndex < 0 || buttonIndex == actionSheet.cancelButtonIndex()) return;
    const std::string title = actionSheet.buttonTitleAtIndex(buttonIndex);
    if (actionSheet.tag() == kSexSheetTag) {
        sexTF_->setText(title);
    } else if (actionSheet.tag() == kPhotoSheetTag) {
        // The source is chosen by title, not index, so when 拍照 is left out 我的相册 at index 0 still
        // opens the library.
        showPhotoPicker(title == "拍照" ? 0 : 1);
    }
}

void TamvoFillUserInfoVC::idenImagePickBtnTapped(kit::Control& sender) {
    // The tapped box is remembered; the sheet and picker answer later, and the picked image goes
    // to this box.
    currentImageSelectedBtn_ = static_cast<kit::Button*>(&sender);
    std::vector<std::string> sources;
    // Without a camera there is nothing to take a photo with.
    if (TamvoImagePicker::isSourceAvailable(TamvoImagePicker::Source::camera)) sources.push_back("拍照");
    sources.push_back("我的相册");
    auto self = std::static_pointer_cast<TamvoFillUserInfoVC>(shared_from_this());
    auto sheet =
        std::make_shared<kit::ActionSheet>(std::nullopt, std::weak_ptr<kit::ActionSheetDelegate>(self),
                                           std::string("取消"), std::nullopt, sources);
    sheet->setTag(kPhotoSheetTag);
    // On the tablet the choice stands by the photo box tapped for it.
    sheet->showFromRect(sender.convertRect(sender.bounds(), view().get()), *view());
}

void TamvoFillUserInfoVC::showPhotoPicker(int source) {
    // Only a photo box asks for the picker, which points at that box.
    if (!currentImageSelectedBtn_) return;
    auto self = std::static_pointer_cast<TamvoFillUserInfoVC>(shared_from_this());
    std::weak_ptr<TamvoFillUserInfoVC> weak = self;
    TamvoImagePicker::show(
        self, source == 0 ? TamvoImagePicker::Source::camera : TamvoImagePicker::Source::photoLibrary,
        [weak](TamvoImagePicker& picker, const std::optional<TamvoPickedImage>& picked) {
            // The picker closes whether or not an image came back, and a cancelled pick changes
            // nothing.
            picker.close(true);
            auto screen = weak.lock();
            if (screen && picked && picked->image) screen->didFinishPickingImage(picked->image);
        },
        *currentImageSelectedBtn_);
}

void TamvoFillUserInfoVC::didFinishPickingImage(std::shared_ptr<const gfx::Image> image) {
    if (!currentImageSelectedBtn_) return;
    // Front means identity with the front box; any other remembered button counts as the back.
    const bool front = currentImageSelectedBtn_ == aIdenImageBtn_.get();
    // The picture is set for the selected state only, so the unselected background stays the add
    // image and clearing the selection brings it back.
    currentImageSelectedBtn_->setBackgroundImage(image, kit::ControlStateSelected);
    currentImageSelectedBtn_->setSelected(true);
    (front ? aDelBtn_ : bDelBtn_)->setHidden(false);
    form_.setPhoto(front, std::move(image));
}

void TamvoFillUserInfoVC::idenImageDelBtnTapped(kit::Control& sender) {
    // The front badge means the front box; any other sender is treated as the back badge.
    const bool front = &sender == aDelBtn_.get();
    auto& picture = front ? *aIdenImageBtn_ : *bIdenImageBtn_;
    picture.setBackgroundImage(nullptr, kit::ControlStateSelected);
    picture.setSelected(false);
    sender.setHidden(true);
    form_.setPhoto(front, nullptr);
}

void TamvoFillUserInfoVC::identBtnTapped(kit::Control&) {
    // Only the button's look changes; nothing in the form reads it.
    identypeBtn_->setSelected(!identypeBtn_->isSelected());
}

void TamvoFillUserInfoVC::backBtnTapped(kit::Control&) {
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void TamvoFillUserInfoVC::finishBtnTapped(kit::Control&) {
    saveComboOrder();
}

TamvoFillUserInfoForm::Texts TamvoFillUserInfoVC::texts() const {
    // The order must match Texts' members: name, sex, idNumber, birthday, contactPhone, poolPhone,
    // cardAddress, validityDate, email.
    return {nameTF_->text(),        sexTF_->text(),          idennumTF_->text(),
            birthdayTF_->text(),    phonenameTF_->text(),    choosePhoneTF_->text(),
            idenaddressTF_->text(), validitydateTF_->text(), mailaddressTF_->text()};
}

bool TamvoFillUserInfoVC::validateTextField() {
    // A refusal without an error gives an empty message; otherwise the error's domain is shown as
    // the text.
    auto refusal = [](const KQValidateTextField& field) -> std::optional<std::string> {
        std::optional<ValidationError> error;
        if (field.validateWithError(&error)) return std::nullopt;
        return error ? error->domain : std::string();
    };
    const TamvoFillUserInfoForm::Refusals refusals{refusal(*idennumTF_), refusal(*mailaddressTF_),
                                                   refusal(*phonenameTF_)};
    // phoneMissingMessage gives this screen's own text for an empty contact number.
    if (auto failure = form_.firstFailure(texts(), refusals, phoneMissingMessage())) {
        showAlertViewWith(*failure);
        return false;
    }
    return true;
}

void TamvoFillUserInfoVC::saveComboOrder() {
    // Ending editing first closes the keyboard, so the texts read below are final.
    view()->endEditing(true);
    if (!validateTextField()) return;
    // The post is reached only after every check passes, with this screen as the sender.
    base::NotificationCenter::defaultCenter().post("saveOrderView", this, form_.orderInfo(texts()));
}

void TamvoFillUserInfoVC::showAlertViewWith(const std::string& text) {
    // With no delegate and only 确定, the alert just informs; dismissing it does nothing here.
    auto alert = std::make_shared<kit::AlertView>(std::nullopt, text, std::weak_ptr<kit::AlertViewDelegate>(),
                                                  std::string("确定"), std::vector<std::string>{});
    alert->show();
}
