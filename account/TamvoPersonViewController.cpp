/*
 * Runs the member's profile screen. startLoading wires the table, the region picker, the
 * no-network view and the login notification, then loadProfile fetches the profile, which
 * profileLoaded puts into the fields before it sets profileLoaded_. The four table rows reuse
 * value widgets made once in makeWidgets. Taps open a sex sheet or the region wheel, and the
 * avatar opens a picker and cropper whose result becomes pictureData_. save checks the fields and
 * posts them with the picture through TamvoUnsettledSends, so a send left unanswered can be looked
 * up in the profile. makeWidgets must come before startLoading, and startLoading before the first
 * viewWillAppear, which reads regionModel_.
 */
#include "account/TamvoPersonViewController.h"

#include <nlohmann/json.hpp>

#include "account/TamvoPersonForm.h"
#include "base/Log.h"
#include "base/Settings.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/AlertView.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/PickerView.h"
#include "kit/PopoverController.h"
#include "kit/RemoteImageView.h"
#include "kit/Screen.h"
#include "kit/TabBarController.h"
#include "kit/TouchOutsideWatch.h"
#include "net/Error.h"
#include "services/TamvoAddressItem.h"
#include "services/TamvoCommon.h"
#include "services/TamvoForumManager.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoShopCartManager.h"
#include "services/TamvoUnsettledSends.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoImageCropper.h"
#include "ui/TamvoImagePicker.h"
#include "ui/TamvoNoNetworkView.h"
#include "ui/TamvoRegionPickerModel.h"
#include "ui/WeakCalls.h"

namespace {

// cellForRowAtIndexPath indexes this array directly by row, so only rows 0 to 3 have titles.
constexpr const char* kPersonRowTitles[] = {"性别:", "地区:", "邮箱:", "个性签名:"};

// A titleless alert with a single "确定" button and no delegate, for messages that need no answer.
void personAlert(const std::string& message) {
    auto alert =
        std::make_shared<kit::AlertView>(std::nullopt, message, std::weak_ptr<kit::AlertViewDelegate>(),
                                         std::string("确定"), std::vector<std::string>{});
    alert->show();
}

// Profile pictures live under the root of the shop's host.
std::string personPictureUrl(const std::string& path) {
    std::string host = base::Settings::shared().string(base::setting::kShopHost);
    while (!host.empty() && host.back() == '/') host.pop_back();
    // Trailing slashes on the host are trimmed before the join, so the host side adds one slash:
    // host "h//" and path "p.jpg" give "h/p.jpg".
    return host + "/" + path;
}

// The tag is what person_form::editField goes by when it picks the nick-name or the signature
// limit.
std::shared_ptr<kit::TextField> personField(int tag) {
    auto field = std::make_shared<kit::TextField>();
    field->setTag(tag);
    field->setFont(gfx::Font::system(14));
    field->setTextColor(*gfx::Color::fromHex("5F5F5F"));
    return field;
}

std::shared_ptr<kit::Label> personLabel(const std::string& text) {
    auto label = std::make_shared<kit::Label>();
    label->setText(text);
    label->setFont(gfx::Font::system(14));
    label->setTextColor(*gfx::Color::fromHex("5F5F5F"));
    label->setBackgroundColor(gfx::Color::clear());
    return label;
}

}  // namespace

TamvoPersonViewController::~TamvoPersonViewController() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void TamvoPersonViewController::makeWidgets() {
    auto self = std::static_pointer_cast<TamvoPersonViewController>(shared_from_this());
    // The avatar view and the button share one frame, so the button lies over the avatar and takes
    // its taps.
    headPicImage_ = std::make_shared<kit::RemoteImageView>(gfx::Rect{0, 10, kAvatarSide, kAvatarSide});
    headPicImage_->setPlaceholder(gfx::Image::named("VYRK_iPhone_morepage_userpic_empty.png"));
    // Both the placeholder and the image start as the empty-user picture, which shows until a
    // download or a crop replaces it.
    headPicImage_->setImage(gfx::Image::named("VYRK_iPhone_morepage_userpic_empty.png"));
    headButton_ = std::make_shared<kit::Button>(gfx::Rect{0, 10, kAvatarSide, kAvatarSide});
    headButton_->addTarget(self, &TamvoPersonViewController::picSelect, kit::ControlEventTouchUpInside);
    idTextField_ = personField(person_form::kNickNameTag);
    emailField_ = personField(person_form::kEmailTag);
    emailField_->setKeyboardType(kit::KeyboardType::EmailAddress);
    signField_ = personField(person_form::kSignTag);
    // This screen is the delegate of each field: starting to edit hides the region picker, and
    // return puts the keyboard away.
    for (auto* field : {idTextField_.get(), emailField_.get(), signField_.get()}) field->setDelegate(self);
    // The sex and region labels start blank and have no frame; cellForRowAtIndexPath places them,
    // together with the e-mail and signature fields.
    sexLable_ = personLabel("");
    addressLable_ = personLabel("");
}

void TamvoPersonViewController::startLoading() {
    auto self = std::static_pointer_cast<TamvoPersonViewController>(shared_from_this());
    personTable_->setDataSource(self);
    personTable_->setDelegate(self);
    regionModel_ = std::make_shared<TamvoRegionPickerModel>(
        weak_calls::call(self, &TamvoPersonViewController::regionChosen));
    regionModel_->attach(*pickerView_, *view());
    // The picker watch and the retry view hold the screen weakly, so a touch or a retry that comes
    // after the screen has gone does nothing.
    std::weak_ptr<TamvoPersonViewController> weak = self;
    pickerWatch_ = std::make_unique<kit::TouchOutsideWatch>(pickerView_, [weak] {
        if (auto screen = weak.lock()) screen->hidePicker();
    });

    // The no-network view takes the form's frame and resizing so that it stands in the form's
    // place; its retry loads the profile again.
    noNetworkView_ = std::make_shared<TamvoNoNetworkView>(formView().frame(), [weak] {
        if (auto screen = weak.lock()) screen->loadProfile();
    });
    noNetworkView_->setAutoresizingMask(formView().autoresizingMask());
    noNetworkView_->setHidden(true);
    view()->addSubview(noNetworkView_);
    weak_calls::observe(self, "userLogin", &TamvoPersonViewController::loginRenewed);
    loadProfile();
}

void TamvoPersonViewController::loadProfile() {
    // Until her profile came the form would show the program's defaults as hers.
    if (!profileLoaded_) showForm(false);
    // The loading wait covers the screen until profileLoaded or profileFailed ends it.
    loading_.began(*view());
    auto self = std::static_pointer_cast<TamvoPersonViewController>(shared_from_this());
    TamvoForumManager::shareManager()->getPersonInfo(
        weak_calls::call(self, &TamvoPersonViewController::profileLoaded),
        loading_.whenFailed(weak_calls::call(self, &TamvoPersonViewController::profileFailed)));
}

void TamvoPersonViewController::loginRenewed(const base::Notification&) {
    // Once a profile has arrived, a new login leaves the form alone; before that, the login
    // retries the load.
    if (!profileLoaded_) loadProfile();
}

void TamvoPersonViewController::viewWillAppear(bool animated) {
    kit::ViewController::viewWillAppear(animated);
    loading_.appearing(*view());
    // The tree hardly ever changes (the manager keeps a copy): asked again
    // on every appearance it would be a request nobody waits for or hears of.
    if (regionModel_->provinces().empty()) loadRegions();
}

void TamvoPersonViewController::loadRegions() {
    auto self = std::static_pointer_cast<TamvoPersonViewController>(shared_from_this());
    // A failure here only logs; chooseRegion asks again, with a wait, when the member opens the
    // region row.
    TamvoShopCartManager::shopCartManager()->getAllAddressList(
        weak_calls::call(self, &TamvoPersonViewController::regionsLoaded),
        [](const net::Request*, const net::Error*) { base::log("获取地址失败"); });
}

void TamvoPersonViewController::profileLoaded(const nlohmann::json& reply) {
    const auto profile = person_form::profileOf(reply);
    signField_->setText(profile.sign);
    emailField_->setText(profile.email);
    idTextField_->setText(profile.name);
    addressLable_->setText(profile.address);
    sexLable_->setText(profile.sex);
    // The loaded picture path is kept so that a later save can recognise a new avatar by a changed
    // path.
    loadedImagePath_ = profile.imagePath;
    // With no picture path the empty-user picture stays; a path is downloaded from the shop host
    // at low priority.
    if (!profile.imagePath.empty())
        headPicImage_->setImageURL(personPictureUrl(profile.imagePath), kit::ImageDownloader::Priority::Low);
    profileLoaded_ = true;
    // Success also hides the no-network view that an earlier failed attempt showed.
    noNetworkView_->setHidden(true);
    showForm(true);
    loading_.ended();
}

void TamvoPersonViewController::showForm(bool shown) {
    formView().setHidden(!shown);
    // formShown lets the concrete screen follow the form's visibility.
    formShown(shown);
}

void TamvoPersonViewController::profileFailed(const net::Request*, const net::Error* error) {
    // A refusal was said by the forum manager (1024 included).
    loading_.ended();
    // Once a profile has arrived, a later failure only ends the wait and the form stays shown.
    if (profileLoaded_) return;
    // However it failed (a refusal the manager told included), her profile
    // never came: the form would show blanks and the program's defaults as
    // hers, so it says it could not load in the form's place.
    view()->endEditing(true);
    hidePicker();
    showForm(false);
    noNetworkView_->setHidden(false);
}

void TamvoPersonViewController::regionsLoaded(const net::Request*, const nlohmann::json& provinces) {
    // The model receives the tree together with the wheel it feeds.
    regionModel_->setProvinces(provinces, *pickerView_);
}

void TamvoPersonViewController::chooseRegion() {
    if (!regionModel_->provinces().empty()) return showRegionPicker();
    // The tree never came: asked now, with a wait and a word if it does not come again.
    if (!fetchingRegions_.begin(*view())) return;
    auto self = std::static_pointer_cast<TamvoPersonViewController>(shared_from_this());
    std::weak_ptr<TamvoPersonViewController> weak = self;
    TamvoShopCartManager::shopCartManager()->getAllAddressList(
        fetchingRegions_.whenDone([weak](const net::Request* request, const nlohmann::json& provinces) {
            auto screen = weak.lock();
            if (!screen) return;
            screen->regionsLoaded(request, provinces);
            // A reply with no provinces is treated like a failure: the member is told and no wheel
            // opens.
            if (screen->regionModel_->provinces().empty()) return personAlert(kRegionsMissingMessage);
            screen->showRegionPicker();
        }),
        // A failure without an error (an answer not read) has nobody else to say it.
        fetchingRegions_.whenFailed(TamvoTapWait::fetch(), [](const net::Request*, const net::Error* error) {
            if (!error) personAlert(kRegionsMissingMessage);
        }));
}

void TamvoPersonViewController::showRegionPicker() {
    // The profile keeps her region's names alone: the wheel opens on them.
    regionModel_->show(*pickerView_, {{}, addressLable_->text()});
}

void TamvoPersonViewController::regionChosen(const std::string& names, const std::string&) {
    // Only the region names are kept; the second argument is ignored.
    addressLable_->setText(names);
}

std::shared_ptr<kit::TableViewCell> TamvoPersonViewController::cellForRowAtIndexPath(
    kit::TableView&, const kit::IndexPath& indexPath) {
    const int row = indexPath.row;
    auto cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Default, "personCell");
    auto background = std::make_shared<kit::ImageView>();
    background->setImage(gfx::Image::named(rowPicture(row, false))->stretchable({10, 10, 10, 10}));
    cell->setBackgroundView(background);
    auto pressed = std::make_shared<kit::ImageView>();
    pressed->setImage(gfx::Image::named(rowPicture(row, true))->stretchable({10, 10, 10, 10}));
    cell->setSelectedBackgroundView(pressed);
    // Only the sex and region rows, which open choosers, highlight and show a disclosure arrow;
    // the e-mail and signature rows hold editable fields.
    cell->setSelectionStyle(row < 2 ? kit::TableViewCellSelectionStyle::Blue
                                    : kit::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(gfx::Color::clear());
    cell->textLabel().setText(kPersonRowTitles[row]);
    cell->textLabel().setFont(gfx::Font::system(rowTitleFontSize()));
    cell->textLabel().setTextColor(*gfx::Color::fromHex("A0A0A0"));
    cell->textLabel().setBackgroundColor(gfx::Color::clear());
    if (row < 2) cell->setAccessoryType(kit::TableViewCellAccessoryType::DisclosureIndicator);
    // Row 0 gets the sex label, row 1 the region label, row 2 the e-mail field, and any later row
    // the signature field.
    const std::shared_ptr<kit::View> value = row == 0   ? std::shared_ptr<kit::View>(sexLable_)
                                             : row == 1 ? std::shared_ptr<kit::View>(addressLable_)
                                             : row == 2 ? std::shared_ptr<kit::View>(emailField_)
                                                        : std::shared_ptr<kit::View>(signField_);
    // A fresh cell is made on every call, and the shared widget is first taken out of whatever
    // cell held it, so each widget sits in one cell at a time.
    value->removeFromSuperview();
    value->setFrame(valueFrame(row));
    cell->contentView()->addSubview(value);
    return cell;
}

void TamvoPersonViewController::didSelectRowAtIndexPath(kit::TableView& tableView,
                                                        const kit::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    view()->endEditing(true);
    // The region row keeps the picker up for the wheel; every other row hides it first.
    if (indexPath.row == 1) return chooseRegion();
    hidePicker();
    // Only the sex row opens a sheet; rows 2 and 3 do nothing more here.
    if (indexPath.row != 0) return;
    auto self = std::static_pointer_cast<TamvoPersonViewController>(shared_from_this());
    auto sheet = std::make_shared<kit::ActionSheet>(std::nullopt, self, std::string("取消"), std::nullopt,
                                                    std::vector<std::string>{"男", "女"});
    sheet->setTag(kSexSheetTag);
    // Unless it is shown from the tab bar, the sheet points at the tapped cell.
    showSheet(sheet, tableView.cellForRowAtIndexPath(indexPath).get());
}

void TamvoPersonViewController::picSelect() {
    auto self = std::static_pointer_cast<TamvoPersonViewController>(shared_from_this());
    auto sheet = std::make_shared<kit::ActionSheet>(std::nullopt, self, std::string("取消"), std::nullopt,
                                                    std::vector<std::string>{"拍照", "我的相册"});
    sheet->setTag(kPictureSheetTag);
    showSheet(sheet, headButton_.get());
}

void TamvoPersonViewController::clickedButtonAtIndex(kit::ActionSheet& actionSheet, int buttonIndex) {
    if (buttonIndex == actionSheet.cancelButtonIndex()) return;
    // choice counts from the first non-cancel button, so 0 is the first listed title ("男" or "拍照")
    // and 1 the second.
    const int choice = buttonIndex - actionSheet.firstOtherButtonIndex();
    if (actionSheet.tag() == kSexSheetTag) {
        if (choice == 0) sexLable_->setText("男");
        if (choice == 1) sexLable_->setText("女");
        return;
    }
    // Any other sheet, and any other choice, is ignored.
    if (actionSheet.tag() != kPictureSheetTag || (choice != 0 && choice != 1)) return;
    const auto source =
        choice == 0 ? TamvoImagePicker::Source::camera : TamvoImagePicker::Source::photoLibrary;
    auto self = std::static_pointer_cast<TamvoPersonViewController>(shared_from_this());
    // Presented on the phone; on the tablet in a popover pointing at the avatar
    // tapped for it. Where the window has room left of the avatar (the more
    // page's menu), the card stands there, so the profile's rows still read
    // beside it; else on whichever side it fits.
    const gfx::Rect avatar = headButton_->convertRect(headButton_->bounds(), view().get());
    // roomLeft is the distance in the window to the left of the avatar, less the popover arrow and
    // the screen margin: the width the album card could use on that side.
    const double roomLeft = headButton_->convertRect(headButton_->bounds(), nullptr).minX() -
                            kit::PopoverController::arrowLength - kit::PopoverController::screenMargin;
    TamvoImagePicker::show(
        self, source, weak_calls::call(self, &TamvoPersonViewController::photoPicked), avatar,
        roomLeft >= kAlbumLeastWidth ? kit::PopoverArrowDirectionRight : kit::PopoverArrowDirectionAny);
}

void TamvoPersonViewController::showSheet(const std::shared_ptr<kit::ActionSheet>& sheet, kit::View* opener) {
    // On a phone inside a tab bar controller the sheet rises from the tab bar; elsewhere it points
    // at the opener, or, when there is no opener, shows in the view.
    if (auto* tabs = tabBarController(); tabs && kit::Screen::main().idiom() == kit::Idiom::Phone)
        sheet->showFromTabBar(tabs->tabBar());
    else if (opener)
        sheet->showFromRect(opener->convertRect(opener->bounds(), view().get()), *view());
    else
        sheet->showInView(*view());
}

void TamvoPersonViewController::photoPicked(TamvoImagePicker& picker,
                                            const std::optional<TamvoPickedImage>& picked) {
    // A cancelled pick, or one without an image, leaves the avatar as it was.
    if (!picked || !picked->image) return;
    auto photo = picked->image;
    const auto size = person_form::scaledPhotoSize(photo->size());
    if (size != photo->size()) {
        auto scaled = photo->scaledTo(size);
        // A failed scale is logged, and the unscaled photo goes to the cropper instead.
        if (scaled)
            photo = scaled;
        else
            base::log("could not scale image");
    }
    auto self = std::static_pointer_cast<TamvoPersonViewController>(shared_from_this());
    // The square spans the phone's screen; in the tablet's album card the
    // cropper narrows it to the card's width.
    const double side =
        picker.popover() ? TamvoPickerController::kPopoverSize.width : view()->bounds().size.width;
    auto cropper =
        TamvoImageCropper::make(photo, {0, 100, side, side}, TamvoImageCropper::kDefaultMaxZoom, self,
                                weak_calls::call(self, &TamvoPersonViewController::photoCropped));
    if (picker.popover()) {
        picker.pushViewController(cropper, true);
        return;
    }
    // Outside a popover the picker is closed first, and the cropper is presented from the
    // completion, once the picker has gone.
    picker.close(false, [self, cropper] { self->presentViewController(cropper, true); });
}

void TamvoPersonViewController::photoCropped(TamvoImageCropper& cropper,
                                             std::shared_ptr<const gfx::Image> square) {
    // A crop that yields no square keeps the old avatar, but the cropper closes either way.
    if (square) takeAvatar(square);
    cropper.close(true);
}

void TamvoPersonViewController::takeAvatar(const std::shared_ptr<const gfx::Image>& image) {
    headPicImage_->setImageURL("");  // a profile picture still on its way must not cover it
    headPicImage_->setImage(image);
    headPicImage_->setCornerRadius(6);
    headPicImage_->setClipsToBounds(true);
    titleImage_ = image;
    // pictureData_, JPEG at quality 0.1, is what save sends and what its trace key hashes, so a
    // new crop gives a new send key.
    pictureData_ = image->jpegData(0.1);
}

void TamvoPersonViewController::cropImageViewControllerDidFinished(
    const std::shared_ptr<const gfx::Image>& image) {
    if (!image) return;
    const auto size = image->size();
    // Images wider than 1280 are halved on each side: 2000 × 1500 becomes 1000 × 750.
    takeAvatar(size.width > 1280 ? TamvoCommon::scaleToSize(image, {size.width / 2, size.height / 2})
                                 : image);
}

void TamvoPersonViewController::loadAddressList() {
    // The address wait stops on both answers, including an empty list.
    addressWait_.startOver(*view());
    std::weak_ptr<TamvoPersonViewController> weak =
        std::static_pointer_cast<TamvoPersonViewController>(shared_from_this());
    TamvoShopCartManager::shopCartManager()->getAddressList(
        [weak](const net::Request*, const TamvoShopCartManager::Addresses& addresses) {
            auto self = weak.lock();
            if (self) self->addressWait_.stop();
            if (!self || addresses.empty()) return;
            // The default address wins, and with none flagged the last entry is used; null entries
            // are skipped in the search, and a null last entry with no default sets nothing.
            auto chosen = addresses.back();
            for (const auto& address : addresses)
                if (address && address->isdefual()) {
                    chosen = address;
                    break;
                }
            if (chosen) self->addressLable_->setText(chosen->addressInfo());
        },
        [weak](const net::Request*, const net::Error*) {
            if (auto self = weak.lock()) self->addressWait_.stop();
        });
}

void TamvoPersonViewController::setPickerHidden(bool hidden) {
    pickerView_->setHidden(hidden);
}

void TamvoPersonViewController::textFieldDidBeginEditing(kit::TextField&) {
    hidePicker();
}

bool TamvoPersonViewController::textFieldShouldReturn(kit::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void TamvoPersonViewController::save() {
    view()->endEditing(true);
    // Until the profile has loaded, the fields hold only blanks, so a save is refused with
    // kNotLoadedMessage.
    if (!profileLoaded_) {
        personAlert(kNotLoadedMessage);
        return;
    }
    auto checked = person_form::saveInfo(idTextField_->text(), emailField_->text(), sexLable_->text(),
                                         addressLable_->text(), signField_->text());
    if (const auto* message = std::get_if<std::string>(&checked)) {
        personAlert(*message);
        return;
    }
    // A save under way is not sent again by another tap.
    if (!saving_.begin(*view())) return;
    // The string case returned above, so checked holds Params here.
    const auto info = std::get<net::Params>(checked);
    auto self = std::static_pointer_cast<TamvoPersonViewController>(shared_from_this());
    std::weak_ptr<TamvoPersonViewController> weak = self;
    // The member's profile elsewhere (the more page's name and picture)
    // follows a stored save even when this screen has gone meanwhile.
    auto accepted = saving_.whenDone([weak, announce = savedAnnouncement()](const nlohmann::json& reply) {
        if (announce) announce();
        TamvoLoginManager::shareManager()->getPersonInfo();
        if (auto screen = weak.lock()) screen->saveAccepted(reply);
    });
    auto refused = saving_.whenFailed(TamvoTapWait::send("保存个人资料"),
                                      weak_calls::call(self, &TamvoPersonViewController::saveRefused));
    // A save whose answer did not come is looked for in the profile before
    // it is told or sent again.
    TamvoUnsettledSends::Trace trace{
        TamvoUnsettledSends::keyOf("updateMember.action", info.items()) +
            "\npic=" + std::to_string(std::hash<std::string>{}(pictureData_)),
        "保存个人资料",
        [info, withPicture = !pictureData_.empty(),
         imageBefore = loadedImagePath_](TamvoUnsettledSends::LookedUp lookedUp) {
            // The look-up reads the profile again and counts the save as carried out only when
            // holdsSave finds the sent name, e-mail, signature and any sent sex or region, plus a
            // changed picture path when a picture went; a failed look-up leaves the outcome
            // unknown.
            TamvoForumManager::shareManager()->getPersonInfo(
                [=](const nlohmann::json& reply) {
                    lookedUp(person_form::holdsSave(reply, info, withPicture, imageBefore)
                                 ? TamvoUnsettledSends::Outcome::carriedOut
                                 : TamvoUnsettledSends::Outcome::notCarriedOut);
                },
                lookedUp.unknownOnFailure());
        },
        [accepted] { accepted(nlohmann::json::object()); }};
    // The trace key joins the action, the sent fields and a hash of the picture bytes, so the same
    // fields with another picture count as a different send; the trace's last callback calls
    // accepted with an empty JSON object in place of a reply.
    TamvoUnsettledSends::shared().send(
        trace,
        [trace, picture = pictureData_, info, accepted, refused] {
            TamvoForumManager::shareManager()->postPicture(
                picture, info, accepted,
                [trace, refused](const net::Request* request, const net::Error* error) {
                    // An error that may have reached the server marks the send unsettled before it
                    // is reported, so a retry looks it up in the profile rather than posting again
                    // straight away.
                    if (error && net::mayHaveBeenCarriedOut(*error))
                        TamvoUnsettledSends::shared().unsettled(trace, error);
                    refused(request, error);
                });
        },
        TamvoUnsettledSends::failing(refused));
}

void TamvoPersonViewController::saveAccepted(const nlohmann::json&) {
    saved();
}

void TamvoPersonViewController::saveRefused(const net::Request*, const net::Error*) {
    // Told already (the manager, or the wait for a request that got no
    // answer); the form stays as it was.
}

void TamvoPersonViewController::viewWillDisappear(bool animated) {
    kit::ViewController::viewWillDisappear(animated);
    loading_.disappearing();
}

void TamvoPersonViewController::saved() {
    // Pops only when this screen is on top of a navigation that holds more than it; as a root, or
    // when it is not on top, it stays.
    if (auto* navigation = navigationController(); navigation &&
                                                   navigation->topViewController().get() == this &&
                                                   navigation->viewControllers().size() > 1)
        navigation->popViewControllerAnimated(true);
}
