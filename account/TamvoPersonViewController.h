#pragma once
// What both profile screens share: the avatar, nick name, sex, region,
// e-mail and signature of the logged-in member, loaded from the forum API
// and saved through the member update. The sex comes from a sheet, the
// region from the region picker, a new avatar from the image picker and the
// square cropper. A save goes only once the profile loaded, so a failed
// load can never overwrite the member's profile with the form's defaults.
// A profile the server could not be reached for is said in place of the
// form (the no-network view), whose defaults never read as the member's;
// 重新加载 or a login (after a session's end) asks again for a profile not
// yet loaded; one already loaded keeps what the member typed.

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "base/NotificationCenter.h"
#include "kit/ActionSheet.h"
#include "kit/TableView.h"
#include "kit/TextField.h"
#include "kit/TouchOutsideWatch.h"
#include "kit/ViewController.h"
#include "ui/TamvoLoadWait.h"
#include "ui/TamvoTapWait.h"

namespace kit {
class Button;
class ImageView;
class Label;
class PickerView;
class RemoteImageView;
}  // namespace kit
namespace net {
struct Request;
struct Error;
}  // namespace net

class TamvoImageCropper;
class TamvoImagePicker;
class TamvoNoNetworkView;
class TamvoRegionPickerModel;
struct TamvoPickedImage;

class TamvoPersonViewController : public kit::ViewController,
                                  public kit::TableViewDataSource,
                                  public kit::TableViewDelegate,
                                  public kit::ActionSheetDelegate,
                                  public kit::TextFieldDelegate {
  public:
    // The narrowest the tablet's album card stands left of the avatar.
    static constexpr double kAlbumLeastWidth = 240;
    static constexpr int kSexSheetTag = 1001;
    static constexpr int kPictureSheetTag = 1002;
    static constexpr double kAvatarSide = 75;
    static constexpr const char* kNotLoadedMessage = "个人资料还没有读取成功，请稍后再试";
    static constexpr const char* kRegionsMissingMessage = "地区列表没有读取成功，请稍后再试";

    ~TamvoPersonViewController() override;

    kit::RemoteImageView& headPicImage() const { return *headPicImage_; }
    kit::Button& headButton() const { return *headButton_; }
    kit::TextField& idTextField() const { return *idTextField_; }
    kit::Label& sexLable() const { return *sexLable_; }
    kit::Label& addressLable() const { return *addressLable_; }
    kit::TextField& emailField() const { return *emailField_; }
    kit::TextField& signField() const { return *signField_; }
    kit::TableView& personTable() const { return *personTable_; }
    kit::PickerView& pickerView() const { return *pickerView_; }
    TamvoRegionPickerModel& regionModel() const { return *regionModel_; }
    bool isProfileLoaded() const { return profileLoaded_; }
    // Shows, in place of the form, while the profile could not be reached.
    TamvoNoNetworkView& noNetworkView() const { return *noNetworkView_; }
    // The JPEG of the newly chosen avatar; empty while none was chosen.
    const std::string& pictureData() const { return pictureData_; }

    // Asks for the region tree while the screen has none yet.
    void viewWillAppear(bool animated) override;
    // Takes away the spinner of a load or save that has not been answered yet.
    void viewWillDisappear(bool animated) override;

    // The avatar button: the picture sheet.
    void picSelect();
    // Nothing calls these two. The first puts the region of the default
    // delivery address (else the last one) into the region label; the second
    // takes a cropped picture as the avatar, halving one wider than 1280.
    void loadAddressList();
    void cropImageViewControllerDidFinished(const std::shared_ptr<const gfx::Image>& image);
    // Checks the form and saves it.
    void save();

    // kit::TableViewDataSource
    int numberOfRowsInSection(kit::TableView& tableView, int section) override { return 4; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    // kit::TableViewDelegate
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    // kit::ActionSheetDelegate
    void clickedButtonAtIndex(kit::ActionSheet& actionSheet, int buttonIndex) override;
    // kit::TextFieldDelegate
    void textFieldDidBeginEditing(kit::TextField& field) override;
    bool textFieldShouldReturn(kit::TextField& field) override;

  protected:
    // The form's widgets; the idiom places them.
    void makeWidgets();
    // The picker, the table's source and the profile load, once the idiom
    // placed everything.
    void startLoading();
    void hidePicker() { setPickerHidden(true); }
    virtual void setPickerHidden(bool hidden);
    // What holds the form's rows (and the idiom's header with them).
    virtual kit::View& formView() const { return *personTable_; }
    // The form shows, or not (while the profile is awaited or could not be
    // reached): the idiom shows what stands in its place.
    virtual void formShown(bool shown) {}

    // Row pictures of the idiom, normal and pressed.
    virtual std::string rowPicture(int row, bool pressed) const = 0;
    virtual double rowTitleFontSize() const { return 14; }
    virtual gfx::Rect valueFrame(int row) const = 0;
    // After a save the server took.
    virtual void saved();
    // What the save tells other screens once the server took it, whether or
    // not this screen is still there.
    virtual std::function<void()> savedAnnouncement() const { return {}; }

    std::shared_ptr<kit::RemoteImageView> headPicImage_;
    std::shared_ptr<kit::Button> headButton_;
    std::shared_ptr<kit::TextField> idTextField_;
    std::shared_ptr<kit::Label> sexLable_;
    std::shared_ptr<kit::Label> addressLable_;
    std::shared_ptr<kit::TextField> emailField_;
    std::shared_ptr<kit::TextField> signField_;
    std::shared_ptr<kit::TableView> personTable_;
    std::shared_ptr<kit::PickerView> pickerView_;
    std::shared_ptr<const gfx::Image> titleImage_;

  private:
    // From the phone's tab bar when there is one; else in the screen's view,
    // the tablet's box by `opener` (what the person tapped for it) when given.
    void showSheet(const std::shared_ptr<kit::ActionSheet>& sheet, kit::View* opener);
    void profileLoaded(const nlohmann::json& reply);
    void profileFailed(const net::Request* request, const net::Error* error);
    void loadProfile();
    void showForm(bool shown);
    void loginRenewed(const base::Notification& notification);
    void loadRegions();
    void regionsLoaded(const net::Request* request, const nlohmann::json& provinces);
    // 地区 tapped: the picker, once the region tree is there.
    void chooseRegion();
    void regionChosen(const std::string& names, const std::string& areaId);
    void showRegionPicker();
    void photoPicked(TamvoImagePicker& picker, const std::optional<TamvoPickedImage>& picked);
    void photoCropped(TamvoImageCropper& cropper, std::shared_ptr<const gfx::Image> square);
    void saveAccepted(const nlohmann::json& reply);
    void saveRefused(const net::Request* request, const net::Error* error);
    void takeAvatar(const std::shared_ptr<const gfx::Image>& image);

    std::shared_ptr<TamvoRegionPickerModel> regionModel_;
    // A touch anywhere outside the picker puts it away.
    std::unique_ptr<kit::TouchOutsideWatch> pickerWatch_;
    std::shared_ptr<TamvoNoNetworkView> noNetworkView_;
    // The profile asked: its spinner while the screen is in sight.
    TamvoLoadWait loading_;
    // The region tree asked for by a tap on 地区 while the screen had none.
    TamvoTapWait fetchingRegions_;
    TamvoTapWait saving_;
    // The address shown under the form, asked as the form opens.
    ProgressHUD::Hold addressWait_;
    std::string pictureData_;
    // The avatar's path as the profile was loaded: a save with a new picture changes it.
    std::string loadedImagePath_;
    bool profileLoaded_ = false;
};
