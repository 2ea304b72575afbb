#pragma once
// The delivery-address form: five rows (receiver, mobile number, postcode,
// region, street address); the region is chosen in a three-column picker
// over the server's region tree, shown by a tap on its row (a tree that did
// not come as the form opened is asked for then, under the tap's wait, and
// a failure is said). New mode adds an
// address; modify mode (modifyAddressView) changes one, and a saved change
// returns past the detail to the list. Faults are reported one at a time;
// while a save is under way its spinner stands over the form and further
// taps on 保存 are ignored; a save whose answer did not come is looked up in
// the book (TamvoShopCartManager). The form
// follows the keyboard's end frame and, as the keyboard goes, scrolls back
// to where it rested when the keyboard rose. Its bar stays where it is as
// the keyboard comes and goes (the tablet's pane is not lifted): 保存 is
// where the finger left it, and the fields scroll within the form above
// the keyboard, never past the last row.

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "base/NotificationCenter.h"
#include "kit/PickerView.h"
#include "kit/ScrollView.h"
#include "kit/TableView.h"
#include "kit/TextField.h"
#include "kit/TouchOutsideWatch.h"
#include "kit/ViewController.h"
#include "member/TamvoAddressForm.h"
#include "ui/TamvoMemberInput.h"
#include "ui/TamvoRegionPickerModel.h"
#include "ui/TamvoTapWait.h"

namespace net {
struct Request;
struct Error;
}  // namespace net
class TamvoAddressItem;

class TamvoNewAddressViewController : public kit::ViewController,
                                      public kit::TableViewDataSource,
                                      public kit::TableViewDelegate,
                                      public kit::TextFieldDelegate,
                                      public TamvoMemberInput {
  public:
    static constexpr const char* kNewTitle = "新建收货地址";
    static constexpr const char* kModifyTitle = "修改收货地址";
    static constexpr double kRowHeight = 50;

    ~TamvoNewAddressViewController() override;

    const TamvoAddressForm& form() const { return form_; }
    bool isModifyAddress() const { return isModifyAddress_; }
    bool isSaving() const { return saving_.isWaiting(); }
    kit::PickerView& pickerView() const { return *pickerView_; }
    kit::TableView& addressTable() const { return *addressTable_; }
    kit::ScrollView& mainScrollView() const { return *mainScrollView_; }
    TamvoRegionPickerModel& regionModel() const { return *regionModel_; }
    // The field of row `row`, once its row was drawn.
    kit::TextField* field(int row) const;

    void viewDidLoad() override;
    // Modify mode over `address` (the list's own record).
    void modifyAddressView(std::shared_ptr<TamvoAddressItem> address);
    // The form keeps the rows' values apart from the fields: they go too,
    // so even a form that stays has nothing of the member to save.
    void forgetMemberInput() override;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    void textFieldDidBeginEditing(kit::TextField& field) override;
    void textFieldDidEndEditing(kit::TextField& field) override;
    bool shouldChangeCharactersInRange(kit::TextField& field, kit::TextRange range,
                                       const std::string& replacement) override;

  protected:
    virtual kit::Idiom idiom() const = 0;
    // The bar, titled kNewTitle; retitled by setBarTitle.
    virtual std::shared_ptr<kit::View> makeTopBar() = 0;
    virtual void setBarTitle(const std::string& title) = 0;
    virtual std::string textureName() const = 0;
    virtual gfx::Rect scrollFrame(double barBottom) const = 0;
    virtual gfx::Size scrollContentSize() const = 0;
    virtual gfx::Rect tableFrame() const = 0;
    virtual gfx::Rect pickerFrame() const = 0;
    virtual double rowHeight() const { return kRowHeight; }
    // Hooks of the keyboard: the phone scrolls the tapped row to the middle.
    virtual void rowTapped(int row) {}
    // The picker was put away (a touch outside it, a field tapped, 保存), not
    // for another row's tap, which lays the form out itself (rowTapped).
    virtual void pickerClosed() {}
    void save();
    void goBack();

  private:
    void keyboardWillShow(const base::Notification& notification);
    void keyboardWillHide(const base::Notification& notification);
    void followKeyboard(const base::Notification& notification);
    // Hides the picker; if it showed, the idiom hears pickerClosed().
    void hidePicker();
    void regionsLoaded(const net::Request* request, const nlohmann::json& tree);
    // The tree asked for by a tap on the region row: the picker opens with it.
    void regionsAsked(const net::Request* request, const nlohmann::json& tree);
    // What the form holds of its region, for the picker to open on.
    TamvoRegionPickerModel::Held heldRegion() const;
    void regionChosen(const std::string& names, const std::string& areaId);
    void saved(const net::Request* request);
    void refused(const net::Request* request, const net::Error* error);
    void showAlert(const std::string& message);

    TamvoAddressForm form_;
    bool isModifyAddress_ = false;
    TamvoTapWait saving_;
    TamvoTapWait regionsWait_;
    std::shared_ptr<TamvoAddressItem> tempAddressItem_;
    std::shared_ptr<kit::View> navView_;
    std::shared_ptr<kit::ScrollView> mainScrollView_;
    std::shared_ptr<kit::TableView> addressTable_;
    std::shared_ptr<kit::PickerView> pickerView_;
    std::shared_ptr<TamvoRegionPickerModel> regionModel_;
    // A touch anywhere outside the picker puts it away.
    std::unique_ptr<kit::TouchOutsideWatch> pickerWatch_;
    std::array<std::weak_ptr<kit::TextField>, TamvoAddressForm::kRowCount> fields_;
    gfx::Rect builtScrollFrame_;
    gfx::Size builtContentSize_;
    // Where the form rested as the keyboard rose, and whether it is up.
    gfx::Point restOffset_;
    bool keyboardUp_ = false;
};
