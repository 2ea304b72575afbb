/*
 * Runs the registration screen that the phone and tablet subclasses share. loadForm builds one
 * header view per table row, adds the countdown button, the password switch and the region picker,
 * and hooks keyboard notifications and the region download through weak calls, so pending work
 * never keeps the screen alive. The Layout starts short: codeSent switches it to full, messageBtn
 * back to short, and changeArrayIndex renumbers the shown headers each time. regist gathers every
 * row's text into regist_form::Entries and lets regist_form::check decide. It then sends the
 * request under the registering_ wait. The scroll view's frame is cut to the keyboard and restored
 * to restScrollFrame_.
 */
#include "account/TamvoRegistViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "account/TamvoRememberedLogin.h"
#include "account/TamvoSmsCountdown.h"
#include "base/Json.h"
#include "base/Log.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/AlertView.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Keyboard.h"
#include "kit/Label.h"
#include "kit/PickerView.h"
#include "kit/Screen.h"
#include "kit/ScrollView.h"
#include "kit/TouchOutsideWatch.h"
#include "net/Error.h"
#include "services/TamvoCommon.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoShopCartManager.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoRegionPickerModel.h"
#include "ui/WeakCalls.h"

namespace {

// The alert has only the OK button and no delegate, so tapping it just closes it.
void registShowAlert(const std::optional<std::string>& title, const std::string& message) {
    auto alert = std::make_shared<kit::AlertView>(title, message, std::weak_ptr<kit::AlertViewDelegate>(),
                                                  std::string("确定"), std::vector<std::string>{});
    alert->show();
}

}  // namespace

TamvoRegistViewController::~TamvoRegistViewController() {
    // Drops every observation held under this object in the default centre.
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

SectionHeaderView& TamvoRegistViewController::row(int tag) const {
    // Finds rows by the tag loadForm gave each title field, so hidden rows are found too; rows_
    // must be filled first.
    for (const auto& header : rows_)
        if (header->titleField().tag() == tag) return *header;
    throw std::out_of_range("no registration row of that tag");
}

void TamvoRegistViewController::loadForm(const gfx::Rect& tableFrame, double rowWidth, double switchLeft) {
    // The shared self lets targets, delegates and weak calls refer to this screen, so the screen
    // must already be owned by a shared_ptr.
    auto self = std::static_pointer_cast<TamvoRegistViewController>(shared_from_this());
    const auto& table = regist_form::rows();
    for (std::size_t index = 0; index < table.size(); ++index) {
        const auto& spec = table[index];
        auto header = SectionHeaderView::make({0, 0, rowWidth, SectionHeaderView::kHeight}, spec.placeholder,
                                              int(index), self);
        header->titleField().setTag(spec.tag);
        header->titleField().setKeyboardType(spec.keyboard);
        header->setIcon(spec.icon);
        // rows_ keeps table order, so a row's table index is also its rows_ index, which
        // shownHeaders relies on; the section number given here is renumbered by changeArrayIndex.
        rows_[index] = header;
    }
    auto& code = row(regist_form::kCodeTag);
    code.narrowField();
    countdown_ = std::make_shared<TamvoSmsCountdown>(
        TamvoSmsCountdown::makeButton({switchLeft, (SectionHeaderView::kHeight - 25) / 2,
                                       TamvoSmsCountdown::kButtonWidth, TamvoSmsCountdown::kButtonHeight}));
    countdown_->button().addTarget(self, &TamvoRegistViewController::messageBtn,
                                   kit::ControlEventTouchUpInside);
    code.addSubview(countdown_->button().shared_from_this());

    auto& password = row(regist_form::kPasswordTag);
    password.narrowField();
    password.titleField().setSecureTextEntry(true);
    switchOne_ = std::make_shared<CustomSwitch>(
        gfx::Rect{switchLeft, (SectionHeaderView::kHeight - CustomSwitch::kHeight) / 2, CustomSwitch::kWidth,
                  CustomSwitch::kHeight});
    switchOne_->setArrange(0);
    // Status 0 (the password hidden) shows the switch's first button: it wears
    // the off look, and the on look shows once the password does.
    switchOne_->setOnImage(gfx::Image::named("VYRK_iPhone_morepage_loginswitch_off.png"));
    switchOne_->setOffImage(gfx::Image::named("VYRK_iPhone_morepage_loginswitch_on.png"));
    switchOne_->setDelegate(self);
    password.addSubview(switchOne_);

    // regionChosen later overwrites this label with the chosen region names.
    row(regist_form::kAddressTag).showAreaText(regist_form::kAddressLabelText);

    // The table comes after the rows, because changeArrayIndex reads rows_ and reloads the table.
    makeTable(tableFrame);
    scrollView_->addSubview(tableView());
    changeArrayIndex(false);

    regionModel_ = std::make_shared<TamvoRegionPickerModel>(
        weak_calls::call(self, &TamvoRegistViewController::regionChosen));
    regionModel_->attach(*pickerView_, *view());
    std::weak_ptr<TamvoRegistViewController> weakForm = self;
    // The watch captures a weak pointer so the closure it keeps does not keep this screen alive.
    pickerWatch_ = std::make_unique<kit::TouchOutsideWatch>(pickerView_, [weakForm] {
        if (auto form = weakForm.lock()) form->placePicker(false);
    });

    weak_calls::observe(self, kit::keyboardWillShowNotification,
                        &TamvoRegistViewController::keyboardWillShow);
    weak_calls::observe(self, kit::keyboardWillHideNotification,
                        &TamvoRegistViewController::keyboardWillHide);

    // Region list failures are only logged; setProvinces is then never called.
    TamvoShopCartManager::shopCartManager()->getAllAddressList(
        weak_calls::call(self, &TamvoRegistViewController::regionsLoaded),
        [](const net::Request*, const net::Error*) { base::log("获取地址失败"); });
}

std::vector<std::shared_ptr<SectionHeaderView>> TamvoRegistViewController::shownHeaders() const {
    std::vector<std::shared_ptr<SectionHeaderView>> shown;
    for (int section = 0; section < layout_.sectionCount(); ++section)
        shown.push_back(rows_[&layout_.rowAt(section) - regist_form::rows().data()]);
    return shown;
}

std::string TamvoRegistViewController::hintOf(int section) const {
    return layout_.rowAt(section).hint;
}

int TamvoRegistViewController::rowsUnder(int section) const {
    // The address section has one extra row, which extraCell fills with the detailed-address
    // field.
    return layout_.rowAt(section).tag == regist_form::kAddressTag ? 2 : 1;
}

std::shared_ptr<kit::TableViewCell> TamvoRegistViewController::extraCell(int, int) {
    // The field is made once and moved into each new cell, so its text survives reloads.
    if (!detailAddress_) {
        detailAddress_ = std::make_shared<kit::TextField>(
            gfx::Rect{SectionHeaderView::kFieldLeft, 10, 220,
                      kit::Screen::main().idiom() == kit::Idiom::Phone ? 20.0 : 40.0});
        detailAddress_->setPlaceholder(kDetailPlaceholder);
        detailAddress_->setFont(gfx::Font::system(14));
        detailAddress_->setDelegate(std::static_pointer_cast<TamvoRegistViewController>(shared_from_this()));
    }
    auto cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Default, "DetailAddressCell");
    auto background = std::make_shared<kit::ImageView>();
    background->setImage(
        gfx::Image::named(piecePrefix() + "_morepage_loginbox_mid_bar.png")->stretchable({10, 10, 10, 10}));
    cell->setBackgroundView(background);
    cell->setBackgroundColor(gfx::Color::clear());
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    cell->contentView()->addSubview(detailAddress_);
    return cell;
}

void TamvoRegistViewController::changeArrayIndex(bool full) {
    // The open row may move or hide with the switch: close it first.
    closeOpenSection();
    layout_.setFull(full);
    const auto shown = shownHeaders();
    // Headers get their new section numbers before reloadData, so they report the section the
    // table now shows them in.
    for (int section = 0; section < int(shown.size()); ++section) shown[section]->setSection(section);
    refreshRowPictures();
    tableView()->reloadData();
}

void TamvoRegistViewController::messageBtn() {
    // While a code request runs, taps do nothing.
    if (codeWait_.isWaiting()) return;
    // Asking again drops back to the short form; address and zip stay hidden until a 200 answer.
    if (layout_.isFull()) changeArrayIndex(false);
    const std::string mobile = row(regist_form::kMobileTag).titleField().text();
    if (mobile.empty()) {
        registShowAlert(std::string("提示"), "请输入手机号码");
        return;
    }
    // This is the submit check's mobile rule, run here so no request goes out for a malformed
    // number.
    if (TamvoCommon::lengthOfText(mobile) != 11 || !login_form::isDigits(mobile)) {
        registShowAlert(std::nullopt, "请输入正确格式的手机号码");
        return;
    }
    codeWait_.begin(*view());
    auto self = std::static_pointer_cast<TamvoRegistViewController>(shared_from_this());
    // Asked again, a code already sent is not sent twice (the server says so).
    TamvoLoginManager::shareManager()->getPhoneMessage(
        mobile, codeWait_.whenDone(weak_calls::call(self, &TamvoRegistViewController::codeSent)),
        // Nothing was sent: she may ask again at once.
        codeWait_.whenFailed(TamvoTapWait::change("获取验证码"),
                             [](const net::Request*, const net::Error*) {}));
}

void TamvoRegistViewController::codeSent(const nlohmann::json& reply) {
    // The minute to wait starts once a code is on its way to her; 210: one
    // was sent within the minute, and the short form stays.
    countdown_->start();
    // Any other ResultStatus keeps the current form.
    if (base::json::intValue(reply, "ResultStatus") == 200) changeArrayIndex(true);
}

void TamvoRegistViewController::regist() {
    // Editing ends before the alert or spinner, so the keyboard is gone.
    view()->endEditing(true);
    regist_form::Entries entries;
    // Every row's text is taken, hidden ones too; check decides which of them count.
    for (const auto& header : rows_) entries.texts[header->titleField().tag()] = header->titleField().text();
    entries.areaId = regionModel_->areaId();
    if (detailAddress_) entries.detailAddress = detailAddress_->text();
    entries.outsideAccount = outsideAccount_.accountId;
    entries.outsideToken = outsideAccount_.accessToken;
    auto checked = regist_form::check(layout_, entries);
    if (const auto* problem = std::get_if<regist_form::Problem>(&checked)) {
        registShowAlert(problem->title, problem->message);
        return;
    }
    // A false begin means a registration is already waiting; the tap is ignored.
    if (!registering_.begin(*view())) return;
    auto self = std::static_pointer_cast<TamvoRegistViewController>(shared_from_this());
    // Account and password are copied here because the callback outlives the local entries.
    const std::string account = entries.texts[regist_form::kMobileTag];
    const std::string password = entries.texts[regist_form::kPasswordTag];
    // The new account replaces the last member's in the login form, also
    // when this screen has gone before the answer came.
    TamvoLoginManager::shareManager()->registerLogin(
        std::get<net::Params>(checked),
        registering_.whenDone([weak = std::weak_ptr<TamvoRegistViewController>(self), account, password] {
            // The remembered login is replaced before the weak lock, so it happens even if the
            // screen has gone.
            TamvoRememberedLogin().replace(account, password);
            if (auto screen = weak.lock()) screen->registered();
        }),
        // Said whether or not the screen is still there.
        registering_.whenFailed(TamvoTapWait::toldByManager(),
                                [](const net::Request*, const net::Error* error) { tellUnanswered(error); }));
}

void TamvoRegistViewController::tellUnanswered(const net::Error* error) {
    // With no error object nothing is shown.
    if (!error) return;
    // An answer that rules out the account being made is told like any failed registration.
    if (!net::mayHaveBeenCarriedOut(*error)) return TamvoTapWait::tell(TamvoTapWait::change("注册"), error);
    // The server may have registered her: a second registration would be
    // refused as a number taken, so she is told to try logging in.
    std::make_shared<kit::AlertView>(std::string("提示"),
                                     TamvoTapWait::causeOf(*error) + "，" + kMayBeRegistered,
                                     std::weak_ptr<kit::AlertViewDelegate>(), std::string("确定"))
        ->show();
}

void TamvoRegistViewController::registered() {
    close();
}

void TamvoRegistViewController::regionsLoaded(const net::Request*, const nlohmann::json& provinces) {
    regionModel_->setProvinces(provinces, *pickerView_);
}

// The area id is ignored here; regist reads it from regionModel_.
void TamvoRegistViewController::regionChosen(const std::string& names, const std::string&) {
    auto& label = row(regist_form::kAddressTag).areaText();
    label.setText(names);
    label.setTextColor(gfx::Color::black());
}

void TamvoRegistViewController::hidePickView(bool hide) {
    // Showing the picker ends editing first, so keyboard and picker never show together.
    if (!hide) view()->endEditing(true);
    placePicker(!hide);
}

void TamvoRegistViewController::sectionOpened(SectionHeaderView& header, int section) {
    TamvoSectionFormViewController::sectionOpened(header, section);
    // A field's row is kept above the keyboard by the keyboard itself, by no
    // more than it covers: scrolling here would move the rows about to be tapped.
    if (layout_.rowAt(section).tag != regist_form::kAddressTag) return;
    auto rows = tableView()->rectForSection(section);
    rows.size.height += tableView()->rectForHeaderInSection(section).size.height;
    // The rect is converted because the table sits inside scrollView_ and scrolling is done by the
    // scroll view.
    scrollView_->scrollRectToVisible(tableView()->convertRect(rows, scrollView_.get()), true);
}

void TamvoRegistViewController::keyboardWillShow(const base::Notification& notification) {
    const auto* end = notification.info<gfx::Rect>(kit::keyboardFrameEndUserInfoKey);
    if (!end) return;
    auto frame = restScrollFrame_;
    const double keyboardTop = view()->convertRectFrom(*end, nullptr).origin.y;
    // Example: a frame at y 64 and 500 tall with the keyboard top at 300 becomes 236 tall; a
    // keyboard above the frame's top gives 0.
    frame.size.height = std::max(0.0, std::min(frame.size.height, keyboardTop - frame.origin.y));
    scrollView_->setFrame(frame);
}

void TamvoRegistViewController::keyboardWillHide(const base::Notification&) {
    // While the picker shows, the frame it was given is kept.
    if (!pickerView_->isHidden()) return;
    scrollView_->setFrame(restScrollFrame_);
    // The taller form may scroll less far: what was scrolled past that
    // comes back, so the top of the form (the tablet's buttons) is reachable.
    auto offset = scrollView_->contentOffset();
    const double most = std::max(0.0, scrollView_->contentSize().height - restScrollFrame_.size.height);
    // Example: content 900 tall in a 500-tall frame allows 400 at most, so an offset of 450
    // animates back to 400.
    if (offset.y > most) {
        offset.y = most;
        scrollView_->setContentOffset(offset, true);
    }
}

void TamvoRegistViewController::placePicker(bool show) {
    if (show)
        regionModel_->show(*pickerView_, {regionModel_->areaId(), {}});
    else
        pickerView_->setHidden(true);
}

void TamvoRegistViewController::textFieldDidBeginEditing(kit::TextField&) {
    // Any field beginning to edit puts the picker away.
    placePicker(false);
}

bool TamvoRegistViewController::textFieldShouldReturn(kit::TextField& field) {
    // Return ends editing of the field.
    field.resignFirstResponder();
    return true;
}

void TamvoRegistViewController::customSwitchSetStatus(unsigned status) {
    auto& field = row(regist_form::kPasswordTag).titleField();
    // Status 0 hides the password and 1 shows it; the field is then given a 14-point system font
    // and focus, so the keyboard stays on the password.
    field.setSecureTextEntry(status == 0);
    field.setFont(gfx::Font::system(14));
    field.becomeFirstResponder();
}
