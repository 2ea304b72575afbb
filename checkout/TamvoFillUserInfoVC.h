#pragma once
// The contract-package buyer form, both idioms: the buyer's identity
// details, sex and dates from pickers, a number from the package's pool and
// both photos of the identity card; checked in a fixed order, then handed
// to settlement by "saveOrderView" (order type 3). Only the number pool is
// asked of the server here; settlement saves the order.
//
// The rows scroll only by what the keyboard covers of the focused field and
// come back to where they rested as it goes. What a member typed or picked
// is emptied when that member logs out or another logs in, and once the
// package of the chosen number is paid the form goes back to the goods.

#include <memory>
#include <string>

#include "checkout/TamvoFillUserInfoForm.h"
#include "kit/ActionSheet.h"
#include "kit/TextField.h"
#include "kit/ViewController.h"
#include "ui/KQValidateTextField.h"
#include "ui/TamvoMemberInput.h"
#include "ui/TamvoPackageForm.h"
#include "ui/TamvoTapWait.h"

namespace kit {
class Button;
class Control;
class DatePicker;
class ScrollView;
}  // namespace kit
class TamvoActionMaskWindow;
class TamvoChoseNumView_iPhone;

class TamvoFillUserInfoVC : public kit::ViewController,
                            public TamvoPackageForm,
                            public kit::TextFieldDelegate,
                            public kit::ActionSheetDelegate,
                            public TamvoMemberInput {
  public:
    static constexpr int kSexSheetTag = 30;
    static constexpr int kPhotoSheetTag = 31;
    static constexpr const char* kTitle = "填写资料";

    ~TamvoFillUserInfoVC() override;

    void setGoodsItem(const base::UserInfo& goodsItem) override { form_.setGoodsItem(goodsItem); }
    const TamvoFillUserInfoForm& form() const { return form_; }

    kit::TextField& nameTF() const { return *nameTF_; }
    kit::TextField& sexTF() const { return *sexTF_; }
    KQValidateTextField& idennumTF() const { return *idennumTF_; }
    kit::TextField& birthdayTF() const { return *birthdayTF_; }
    kit::TextField& idenaddressTF() const { return *idenaddressTF_; }
    kit::TextField& validitydateTF() const { return *validitydateTF_; }
    KQValidateTextField& phonenameTF() const { return *phonenameTF_; }
    KQValidateTextField& mailaddressTF() const { return *mailaddressTF_; }
    kit::TextField& choosePhoneTF() const { return *choosePhoneTF_; }
    kit::Button& identypeBtn() const { return *identypeBtn_; }
    kit::Button& aIdenImageBtn() const { return *aIdenImageBtn_; }
    kit::Button& bIdenImageBtn() const { return *bIdenImageBtn_; }
    kit::Button& aDelBtn() const { return *aDelBtn_; }
    kit::Button& bDelBtn() const { return *bDelBtn_; }
    kit::Button& finishBtn() const { return *finishBtn_; }

    // The form stays with the goods for the next member, emptied.
    Leaving whenMemberLeaves() const override { return Leaving::empties; }
    bool holdsMemberPick() const override;
    void forgetMemberInput() override { forgetBuyer(); }
    kit::ScrollView& mainScrollView() const { return *mainScrollView_; }
    TamvoChoseNumView_iPhone* choseNumView() const { return choseNumView_.get(); }
    kit::DatePicker* datePicker() const { return datePicker_.get(); }

    void viewDidLoad() override;
    bool textFieldShouldBeginEditing(kit::TextField& field) override;
    bool textFieldShouldReturn(kit::TextField& field) override;
    bool shouldChangeCharactersInRange(kit::TextField& field, kit::TextRange range,
                                       const std::string& replacement) override;
    void clickedButtonAtIndex(kit::ActionSheet& actionSheet, int buttonIndex) override;

    void idenImagePickBtnTapped(kit::Control& sender);
    void idenImageDelBtnTapped(kit::Control& sender);
    void identBtnTapped(kit::Control& sender);
    void backBtnTapped(kit::Control& sender);
    void finishBtnTapped(kit::Control& sender);
    // The chosen photo for the button being filled.
    void didFinishPickingImage(std::shared_ptr<const gfx::Image> image);

  protected:
    virtual std::shared_ptr<kit::View> makeTopBar() = 0;
    virtual std::string textureName() const = 0;
    // The phone's texture lies on the scroll view, the tablet's on the screen.
    virtual bool textureOnScrollView() const = 0;
    virtual std::string phoneMissingMessage() const = 0;
    // Places a picker panel in the mask window: the phone at its bottom, the
    // tablet turned with the status bar and centred.
    virtual void placePanel(kit::View& panel, kit::View& window) = 0;
    // Whether the photo boxes and 完成 stand beside the rows (the tablet's
    // pane has room) rather than under them.
    virtual bool photosBeside() const = 0;

  private:
    void initView();
    // The photo boxes with their delete marks, and 完成; `rowsEnd` is where the rows end.
    void addPhotosAndFinish(kit::View& content, double rowsEnd);
    void initChooseNumView();
    void getPackPhoneNum();
    void phoneNumbersArrived(const nlohmann::json& reply);
    void openDatePicker(kit::TextField& field);
    void openNumberPicker();
    void showPhotoPicker(int source);
    void saveComboOrder();
    void keyboardWillShow(const base::Notification& notification);
    void keyboardWillHide(const base::Notification& notification);
    void packagePaid(const base::Notification& notification);
    // Every field, the pool number and both photos emptied.
    void forgetBuyer();
    bool validateTextField();
    TamvoFillUserInfoForm::Texts texts() const;
    static void showAlertViewWith(const std::string& text);

    TamvoFillUserInfoForm form_;
    std::shared_ptr<kit::ScrollView> mainScrollView_;
    std::shared_ptr<kit::TextField> nameTF_;
    std::shared_ptr<kit::TextField> sexTF_;
    std::shared_ptr<KQValidateTextField> idennumTF_;
    std::shared_ptr<kit::TextField> birthdayTF_;
    std::shared_ptr<kit::TextField> idenaddressTF_;
    std::shared_ptr<kit::TextField> validitydateTF_;
    std::shared_ptr<KQValidateTextField> phonenameTF_;
    std::shared_ptr<KQValidateTextField> mailaddressTF_;
    std::shared_ptr<kit::TextField> choosePhoneTF_;
    std::shared_ptr<kit::Button> identypeBtn_;
    std::shared_ptr<kit::Button> aIdenImageBtn_;
    std::shared_ptr<kit::Button> bIdenImageBtn_;
    std::shared_ptr<kit::Button> aDelBtn_;
    std::shared_ptr<kit::Button> bDelBtn_;
    std::shared_ptr<kit::Button> finishBtn_;
    std::shared_ptr<kit::DatePicker> datePicker_;
    std::shared_ptr<TamvoActionMaskWindow> actionView_;
    std::shared_ptr<TamvoChoseNumView_iPhone> choseNumView_;
    kit::Button* currentImageSelectedBtn_ = nullptr;
    // The member whose details the form holds.
    // Where the rows rested as the keyboard rose, and whether it is up for them.
    gfx::Rect restScrollFrame_;
    gfx::Point restOffset_;
    bool keyboardUp_ = false;
    // The pool's numbers being asked.
    TamvoTapWait askingNumbers_;
};
