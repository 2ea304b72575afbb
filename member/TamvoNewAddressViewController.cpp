#include "member/TamvoNewAddressViewController.h"

#include <algorithm>

#include "base/Log.h"
#include "gfx/Image.h"
#include "kit/AlertView.h"
#include "kit/Keyboard.h"
#include "kit/NavigationController.h"
#include "member/TamvoModifyCell.h"
#include "services/TamvoAddressItem.h"
#include "services/TamvoShopCartManager.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoListBackground.h"
#include "ui/TamvoRegionPickerModel.h"
#include "ui/WeakCalls.h"

TamvoNewAddressViewController::~TamvoNewAddressViewController() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

kit::TextField* TamvoNewAddressViewController::field(int row) const {
    if (row < 0 || row >= TamvoAddressForm::kRowCount) return nullptr;
    return fields_[std::size_t(row)].lock().get();
}

void TamvoNewAddressViewController::viewDidLoad() {
    auto& root = *view();
    root.setBackgroundColor(gfx::Color::patternImage(gfx::Image::named(textureName())));
    navView_ = makeTopBar();
    root.addSubview(navView_);

    builtScrollFrame_ = scrollFrame(navView_->frame().origin.y + navView_->frame().size.height);
    builtContentSize_ = scrollContentSize();
    mainScrollView_ = std::make_shared<kit::ScrollView>(builtScrollFrame_);
    mainScrollView_->setContentSize(builtContentSize_);
    mainScrollView_->setBackgroundColor(gfx::Color::clear());
    root.addSubview(mainScrollView_);

    auto self = std::static_pointer_cast<TamvoNewAddressViewController>(shared_from_this());
    addressTable_ = std::make_shared<kit::TableView>(tableFrame());
    addressTable_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    addressTable_->setBackgroundColor(gfx::Color::clear());
    addressTable_->setScrollEnabled(false);
    addressTable_->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    addressTable_->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    mainScrollView_->addSubview(addressTable_);

    pickerView_ = std::make_shared<kit::PickerView>(pickerFrame());
    regionModel_ = std::make_shared<TamvoRegionPickerModel>(
        weak_calls::call(self, &TamvoNewAddressViewController::regionChosen));
    regionModel_->attach(*pickerView_, root);
    pickerWatch_ = std::make_unique<kit::TouchOutsideWatch>(
        pickerView_, [weak = std::weak_ptr<TamvoNewAddressViewController>(self)] {
            if (auto screen = weak.lock()) screen->hidePicker();
        });
    // A touch on a row is the row's: its tap or its field puts the picker
    // away and lays the form out itself, and the rows must not move under
    // the finger before it lifts (a tap meant for the region row would pick
    // the row that moved there).
    pickerWatch_->addPassThroughView(addressTable_);

    weak_calls::observe(self, kit::keyboardWillShowNotification,
                        &TamvoNewAddressViewController::keyboardWillShow);
    weak_calls::observe(self, kit::keyboardWillHideNotification,
                        &TamvoNewAddressViewController::keyboardWillHide);

    // A cached tree arrives before this call returns: the picker is ready for it.
    TamvoShopCartManager::shopCartManager()->getAllAddressList(
        weak_calls::call(self, &TamvoNewAddressViewController::regionsLoaded),
        [](const net::Request*, const net::Error*) { base::log("获取地址失败"); });
}

void TamvoNewAddressViewController::regionsLoaded(const net::Request*, const nlohmann::json& tree) {
    regionModel_->setProvinces(tree, *pickerView_);
}

void TamvoNewAddressViewController::regionChosen(const std::string& names, const std::string& areaId) {
    form_.chooseRegion(names, areaId);
    if (auto* region = field(TamvoAddressForm::kRegionRow)) region->setText(names);
}

void TamvoNewAddressViewController::modifyAddressView(std::shared_ptr<TamvoAddressItem> address) {
    if (!address) return;
    view();
    isModifyAddress_ = true;
    setBarTitle(kModifyTitle);
    tempAddressItem_ = std::move(address);
    form_.fill(*tempAddressItem_);
    addressTable_->reloadData();
}

void TamvoNewAddressViewController::forgetMemberInput() {
    form_ = TamvoAddressForm();
    hidePicker();
    addressTable_->reloadData();
}

int TamvoNewAddressViewController::numberOfRowsInSection(kit::TableView&, int) {
    return TamvoAddressForm::kRowCount;
}

std::shared_ptr<kit::TableViewCell> TamvoNewAddressViewController::cellForRowAtIndexPath(
    kit::TableView&, const kit::IndexPath& indexPath) {
    const int row = std::clamp(indexPath.row, 0, TamvoAddressForm::kRowCount - 1);
    auto cell = std::make_shared<TamvoModifyCell>();
    auto& text = cell->textField();
    text.setDelegate(std::static_pointer_cast<TamvoNewAddressViewController>(shared_from_this()));
    text.setTag(TamvoAddressForm::kFirstTag + row);
    text.setPlaceholder(TamvoAddressForm::kPlaceholders[std::size_t(row)]);
    text.setText(form_.value(row));
    if (row == TamvoAddressForm::kRegionRow) {
        // Chosen in the picker, never typed: a tap goes to the row, and the
        // chosen names read as any value does (a disabled field draws grey).
        text.setUserInteractionEnabled(false);
        cell->setAccessoryType(kit::TableViewCellAccessoryType::DisclosureIndicator);
    }
    // The mobile number and the postcode are digits.
    if (row == 1 || row == 2) text.setKeyboardType(kit::KeyboardType::NumberPad);
    const bool tablet = idiom() == kit::Idiom::Tablet;
    if (tablet) cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    setListBackground(*cell, TamvoListPieces::forIdiom(idiom()), row, TamvoAddressForm::kRowCount);
    fields_[std::size_t(row)] = cell->sharedTextField();
    return cell;
}

double TamvoNewAddressViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return rowHeight();
}

void TamvoNewAddressViewController::didSelectRowAtIndexPath(kit::TableView& tableView,
                                                            const kit::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    view()->endEditing(true);
    pickerView_->setHidden(true);
    rowTapped(indexPath.row);
    if (indexPath.row != TamvoAddressForm::kRegionRow) return;
    if (!regionModel_->provinces().empty()) return regionModel_->show(*pickerView_, heldRegion());
    // The tree did not come as the form opened: it is asked for now, and
    // the picker opens once it is here.
    if (!regionsWait_.begin(*view())) return;
    auto self = std::static_pointer_cast<TamvoNewAddressViewController>(shared_from_this());
    TamvoShopCartManager::shopCartManager()->getAllAddressList(
        regionsWait_.whenDone(weak_calls::call(self, &TamvoNewAddressViewController::regionsAsked)),
        regionsWait_.whenFailed(TamvoTapWait::fetch(), [](const net::Request*, const net::Error*) {}));
}

TamvoRegionPickerModel::Held TamvoNewAddressViewController::heldRegion() const {
    return {form_.areaId(), form_.value(TamvoAddressForm::kRegionRow)};
}

void TamvoNewAddressViewController::regionsAsked(const net::Request* request, const nlohmann::json& tree) {
    regionsLoaded(request, tree);
    if (!regionModel_->provinces().empty() && view()->window()) {
        rowTapped(TamvoAddressForm::kRegionRow);
        regionModel_->show(*pickerView_, heldRegion());
    }
}

void TamvoNewAddressViewController::textFieldDidBeginEditing(kit::TextField&) {
    hidePicker();
}

void TamvoNewAddressViewController::hidePicker() {
    if (pickerView_->isHidden()) return;
    pickerView_->setHidden(true);
    pickerClosed();
}

void TamvoNewAddressViewController::textFieldDidEndEditing(kit::TextField& field) {
    form_.fieldEnded(field.tag(), field.text());
}

bool TamvoNewAddressViewController::shouldChangeCharactersInRange(kit::TextField& field, kit::TextRange range,
                                                                  const std::string& replacement) {
    const auto edit = TamvoAddressForm::editField(field.tag(), field.text(), range, replacement,
                                                  idiom() == kit::Idiom::Tablet);
    if (edit.replacement) field.setText(*edit.replacement);
    return edit.accept;
}

void TamvoNewAddressViewController::keyboardWillShow(const base::Notification& notification) {
    if (!keyboardUp_) restOffset_ = mainScrollView_->contentOffset();
    keyboardUp_ = true;
    followKeyboard(notification);
}

void TamvoNewAddressViewController::keyboardWillHide(const base::Notification& notification) {
    keyboardUp_ = false;
    followKeyboard(notification);
    // Whatever was scrolled to reach a field under the keyboard comes back
    // with the room the keyboard gives back.
    mainScrollView_->setContentOffset(restOffset_, true);
}

// The rows end where the keyboard will begin (its end frame), and get their
// room back as it goes.
void TamvoNewAddressViewController::followKeyboard(const base::Notification& notification) {
    const auto* end = notification.info<gfx::Rect>(kit::keyboardFrameEndUserInfoKey);
    if (!end || !mainScrollView_) return;
    const auto keyboard = view()->convertRectFrom(*end, nullptr);
    auto frame = builtScrollFrame_;
    const double bottom = std::min(frame.origin.y + frame.size.height, keyboard.origin.y);
    frame.size.height = std::max(0.0, bottom - frame.origin.y);
    mainScrollView_->setFrame(frame);
}

void TamvoNewAddressViewController::save() {
    view()->endEditing(true);
    hidePicker();
    mainScrollView_->setFrame(builtScrollFrame_);
    mainScrollView_->setContentSize(builtContentSize_);
    // The spinner lets touches through: a second tap must not add the address twice.
    if (saving_.isWaiting()) return;
    if (const auto problem = form_.problem()) {
        showAlert(*problem);
        return;
    }
    saving_.begin(*view());
    auto self = std::static_pointer_cast<TamvoNewAddressViewController>(shared_from_this());
    auto manager = TamvoShopCartManager::shopCartManager();
    auto saved = saving_.whenDone(weak_calls::call(self, &TamvoNewAddressViewController::saved));
    // Both are looked up in the book when their answer does not come.
    auto refused = saving_.whenFailed(TamvoTapWait::send(isModifyAddress_ ? "修改地址" : "保存地址"),
                                      weak_calls::call(self, &TamvoNewAddressViewController::refused));
    if (isModifyAddress_ && tempAddressItem_) {
        // The address shown elsewhere keeps what the server has until the list asks again.
        TamvoAddressItem edited = *tempAddressItem_;
        form_.applyTo(edited);
        manager->modifyAddress(edited, saved, refused);
    } else {
        manager->addAddress(form_.params(), saved, refused);
    }
}

void TamvoNewAddressViewController::saved(const net::Request*) {
    auto* navigation = navigationController();
    if (!navigation) return;
    const auto& stack = navigation->viewControllers();
    // A change returns past the detail it came from, to the list.
    if (isModifyAddress_ && stack.size() > 2)
        navigation->popToViewController(stack[stack.size() - 3].get(), true);
    else
        navigation->popViewControllerAnimated(true);
}

void TamvoNewAddressViewController::refused(const net::Request*, const net::Error*) {
    // Told already (the manager, or the wait for a request that got no
    // answer); the values stay for another try.
}

void TamvoNewAddressViewController::goBack() {
    view()->endEditing(true);
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void TamvoNewAddressViewController::showAlert(const std::string& message) {
    auto alert = std::make_shared<kit::AlertView>(
        std::string("提示"), message, std::weak_ptr<kit::AlertViewDelegate>(), std::string("确定"));
    alert->show();
}
