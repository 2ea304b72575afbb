#pragma once
// What both registration screens share: the seven collapsible rows, the
// short form at the start and the full form once the server sent the SMS
// code, the get-code countdown, the region picker under the address row, the
// show-password switch and the registration itself. Registering does not log
// in: once the server took it the screen closes and the person logs in on
// the login screen. A refusal leaves the form as it was. The code and the
// registration each show their spinner over the form and go once however
// often tapped; a registration whose answer did not come is never called
// failed (the server may have made the account).

#include <array>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "account/TamvoRegistForm.h"
#include "account/TamvoSectionFormViewController.h"
#include "base/NotificationCenter.h"
#include "kit/TouchOutsideWatch.h"
#include "sys/SocialClient.h"
#include "ui/CustomSwitch.h"
#include "ui/TamvoTapWait.h"

namespace kit {
class Button;
class Control;
class PickerView;
class ScrollView;
}  // namespace kit
namespace net {
struct Request;
struct Error;
}  // namespace net

class TamvoRegionPickerModel;
class TamvoSmsCountdown;

class TamvoRegistViewController : public TamvoSectionFormViewController,
                                  public kit::TextFieldDelegate,
                                  public CustomSwitchDelegate {
  public:
    static constexpr const char* kTitle = "免费注册";
    static constexpr const char* kDetailPlaceholder = "详细地址";
    // Said after why no answer came ("服务器未及时答复，…").
    static constexpr const char* kMayBeRegistered =
        "暂不知道注册是否成功。请稍后用这个手机号登录试试，不必重复注册。";

    ~TamvoRegistViewController() override;

    // An outside account that the server did not know yet (answer 802): the
    // new member is bound to it.
    void setOutsideAccount(sys::OutsideAccount account) { outsideAccount_ = std::move(account); }

    const regist_form::Layout& layout() const { return layout_; }
    // The row of a tag, wherever it shows.
    SectionHeaderView& row(int tag) const;
    TamvoSmsCountdown& countdown() const { return *countdown_; }
    CustomSwitch& switchOne() const { return *switchOne_; }
    kit::PickerView& pickerView() const { return *pickerView_; }
    TamvoRegionPickerModel& regionModel() const { return *regionModel_; }
    // Made the first time the address row opens.
    kit::TextField* detailAddress() const { return detailAddress_.get(); }
    const std::shared_ptr<kit::ScrollView>& scrollView() const { return scrollView_; }

    // Stops the HUD of a registration that has not been answered yet.

    // The get-code button.
    void messageBtn();
    // Checks the form and sends the registration.
    void regist();

    // SectionHeaderViewDelegate
    void hidePickView(bool hide) override;
    // The address row, opened for the picker, is scrolled into sight above it.
    void sectionOpened(SectionHeaderView& header, int section) override;
    // kit::TextFieldDelegate (the detailed-address field)
    void textFieldDidBeginEditing(kit::TextField& field) override;
    bool textFieldShouldReturn(kit::TextField& field) override;
    // CustomSwitchDelegate: 0 hides the password, 1 shows it.
    void customSwitchSetStatus(unsigned status) override;

  protected:
    // The height of the full form: seven rows, their hint slots and the
    // detailed-address row.
    static constexpr double kFullFormHeight = 15 * kRowHeight;

    // Builds the rows, the picker and the countdown, and asks for the region
    // tree; the idiom has made `scrollView_` and places the table in it.
    void loadForm(const gfx::Rect& tableFrame, double rowWidth, double switchLeft);
    // Shows or hides the picker; the phone also moves its form above it.
    virtual void placePicker(bool show);
    // Pops (phone) or dismisses (tablet).
    virtual void close() = 0;

    std::vector<std::shared_ptr<SectionHeaderView>> shownHeaders() const override;
    std::string hintOf(int section) const override;
    // The address row keeps its detailed-address field under it.
    int rowsUnder(int section) const override;
    std::shared_ptr<kit::TableViewCell> extraCell(int section, int row) override;

    std::shared_ptr<kit::ScrollView> scrollView_;
    std::shared_ptr<kit::PickerView> pickerView_;
    // The scroll view's frame while neither keyboard nor picker shows.
    gfx::Rect restScrollFrame_;

  private:
    // The form ends where the keyboard begins, whatever its height.
    void keyboardWillShow(const base::Notification& notification);
    void keyboardWillHide(const base::Notification& notification);
    void changeArrayIndex(bool full);
    void codeSent(const nlohmann::json& reply);
    void registered();
    // A registration that got no answer: refused or an error page, not done;
    // no answer (none in time, the connection closed without one, a
    // gateway's page), perhaps done (the server may have carried it out).
    static void tellUnanswered(const net::Error* error);
    void regionsLoaded(const net::Request* request, const nlohmann::json& provinces);
    void regionChosen(const std::string& names, const std::string& areaId);

    regist_form::Layout layout_;
    std::array<std::shared_ptr<SectionHeaderView>, 7> rows_;
    std::shared_ptr<TamvoSmsCountdown> countdown_;
    std::shared_ptr<CustomSwitch> switchOne_;
    std::shared_ptr<kit::TextField> detailAddress_;
    std::shared_ptr<TamvoRegionPickerModel> regionModel_;
    // A touch anywhere outside the picker puts it away.
    std::unique_ptr<kit::TouchOutsideWatch> pickerWatch_;
    TamvoTapWait codeWait_;
    TamvoTapWait registering_;
    sys::OutsideAccount outsideAccount_;
};
