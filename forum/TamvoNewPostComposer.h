#pragma once
// What both new-thread composers share (TamvoNewPostViewController on the
// phone, TamvoNewPostViewController_iPad): the member picks a board (for
// 使用技巧 also a board and type of the server's menu), types a title and a
// text, may attach one picture and sends it as a multipart upload. A saved
// thread posts "reloadData" (object: base::UserInfo {"forumId", "typeId"},
// the picker's board) and closes the composer. Sending while logged out
// posts "pushToLogin" and sends all the same (the server's refusal brings
// the login prompt). Closing stops the HUD.

#include <memory>
#include <optional>
#include <string>

#include "forum/TamvoNewPostModel.h"
#include "forum/TamvoPostComposer.h"
#include "kit/PickerView.h"
#include "kit/TextView.h"
#include "ui/TamvoNavgationView.h"

namespace kit {
class Label;
class TextField;
}  // namespace kit
namespace net {
struct Error;
}

class TamvoNewPostComposer : public TamvoPostComposer,
                             public kit::PickerViewDataSource,
                             public kit::PickerViewDelegate,
                             public kit::TextViewDelegate,
                             public NavgationDelegate {
  public:
    static constexpr const char* kTitle = "新主题";
    static constexpr double kPickerHeight = 180;
    static constexpr double kFieldHeight = 40;
    static constexpr const char* kBoardPrompt = "请选择板块";
    static constexpr const char* kTypePrompt = "选择子板块";
    static constexpr const char* kContentPrompt = "请输入帖子内容";
    // Said instead of asking for a sub-board when the sub-boards could not be fetched.
    static constexpr const char* kMenuUnreached = "子板块未能加载，请检查网络后重试";

    void viewDidLoad() override;
    // The board menu the opener has (set before the view loads): the
    // composer asks for one only without it.
    void setMenu(const nlohmann::json& forums) { givenMenu_ = forums; }

    // Top bar: 取消 closes, 发表 sends.
    void navBackClick(kit::Button& sender) override;
    void navOkClick(kit::Button& sender) override;
    // The board field: the picker in board mode. The sub-board button: the menu's three columns.
    virtual void pickViewAppear();
    void nextPickViewAppear();

    // kit::PickerViewDataSource, kit::PickerViewDelegate
    int numberOfComponentsInPickerView(kit::PickerView& pickerView) override;
    int numberOfRowsInComponent(kit::PickerView& pickerView, int component) override;
    std::optional<std::string> titleForRow(kit::PickerView& pickerView, int row, int component) override;
    double widthForComponent(kit::PickerView& pickerView, int component) override;
    double rowHeightForComponent(kit::PickerView& pickerView, int component) override;
    void didSelectRow(kit::PickerView& pickerView, int row, int component) override;
    // kit::TextViewDelegate
    void textViewDidChange(kit::TextView& textView) override;

    TamvoNewPostModel& model() { return *model_; }
    // The board chosen is the member's pick as much as the pictures.
    bool holdsMemberPick() const override;
    kit::TextField& titleText() const { return *titleText_; }
    kit::TextView& contentView() const { return *contentView_; }
    kit::Label& textLable() const { return *textLable_; }
    kit::Label& plateLable() const { return *plateLable_; }
    kit::Label& nextPlateLable() const { return *nextPlateLable_; }
    kit::Button& nextButton() const { return *nextButton_; }
    kit::PickerView& pickerView() const { return *pickerView_; }

  protected:
    // Places the form, the picker, the strip and the picture buttons.
    virtual void layoutForm(kit::View& root) = 0;
    // The board field as a person sees it: a prompt, then the chosen board.
    std::shared_ptr<kit::View> makeBoardField(const gfx::Rect& frame);
    std::shared_ptr<kit::View> makeTypeField(const gfx::Rect& frame);
    void makeTextFields(kit::View& parent, const gfx::Rect& title, const gfx::Rect& content);

    void sent() override;
    void closeComposer() override;

    std::shared_ptr<kit::TextField> titleText_;
    std::shared_ptr<kit::TextView> contentView_;
    std::shared_ptr<kit::Label> textLable_;
    std::shared_ptr<kit::Label> plateLable_;
    std::shared_ptr<kit::Label> nextPlateLable_;
    std::shared_ptr<kit::Button> nextButton_;
    std::shared_ptr<kit::PickerView> pickerView_;

  private:
    void chooseShownRow();
    // Asks the server for the sub-boards; a failed answer is asked again when they are next needed.
    void loadMenu();
    void menuLoaded(const nlohmann::json& forums);
    void menuFailed(const net::Error* error);

    std::unique_ptr<TamvoNewPostModel> model_;
    nlohmann::json givenMenu_;
    bool menuUnreached_ = false;
};
