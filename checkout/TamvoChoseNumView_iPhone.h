#pragma once
// The number-pool panel of the contract-package form: the numbers of one
// pool answer as a two-column grid of check buttons, one of which may be
// chosen and confirmed. It asks nothing itself: its owner hands it the
// numbers and the three actions and closes the mask it sits in.

#include <functional>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "kit/Button.h"
#include "kit/View.h"

namespace kit {
class ImageView;
}

// One pool number: a grey title, orange with a tick while chosen.
class NumChooseBtn : public kit::Button {
  public:
    static constexpr double kWidth = 130;
    static constexpr double kHeight = 25;

    explicit NumChooseBtn(const gfx::Rect& frame = {});

    kit::ImageView* checkView() const { return checkView_.get(); }
    void setSelected(bool selected) override;
    void layoutSubviews() override;

  private:
    void initBtn();

    std::shared_ptr<kit::ImageView> checkView_;
};

class TamvoChoseNumView_iPhone : public kit::View {
  public:
    static constexpr int kFirstNumberTag = 40;
    static constexpr double kPanelHeight = 260;

    using ConfirmHandler = std::function<void(const nlohmann::json& entry)>;
    using Action = std::function<void()>;

    // The panel as the form places it: `width` wide, its grid, 确定, 取消 and 换一批.
    static std::shared_ptr<TamvoChoseNumView_iPhone> make(double width);

    kit::View& containerView() const { return *containerView_; }
    kit::Button& confirmBtn() const { return *confirmBtn_; }
    kit::Button& cancelBtn() const { return *cancelBtn_; }
    kit::Button& refreshBtn() const { return *refreshBtn_; }

    void setConfirmHandler(ConfirmHandler handler) { confirmHandler_ = std::move(handler); }
    void setCancelHandler(Action handler) { cancelHandler_ = std::move(handler); }
    void setRefreshHandler(Action handler) { refreshHandler_ = std::move(handler); }

    // Setting the numbers rebuilds the grid; anything but an array shows none.
    const nlohmann::json& phoneNunArr() const { return phoneNunArr_; }
    void setPhoneNunArr(const nlohmann::json& numbers);
    const std::optional<nlohmann::json>& selectedNumItem() const { return selectedNumItem_; }
    // The grid's button for the entry at `index`; none past the end.
    NumChooseBtn* numberButton(std::size_t index) const;

    void confirmBtnTapped(kit::Control& sender);
    void cancelBtnTapped(kit::Control& sender);
    void refreshBtnTapped(kit::Control& sender);
    void numchosebtnTapped(kit::Control& sender);

    // Added to or taken from any view, the panel forgets the choice.
    void willMoveToSuperview(kit::View* newSuperview) override;

    explicit TamvoChoseNumView_iPhone(const gfx::Rect& frame) : kit::View(frame) {}

  private:
    void refreshPhoneList();

    std::shared_ptr<kit::View> containerView_;
    std::shared_ptr<kit::Button> confirmBtn_;
    std::shared_ptr<kit::Button> cancelBtn_;
    std::shared_ptr<kit::Button> refreshBtn_;
    ConfirmHandler confirmHandler_;
    Action cancelHandler_;
    Action refreshHandler_;
    nlohmann::json phoneNunArr_ = nlohmann::json::array();
    std::optional<nlohmann::json> selectedNumItem_;
};
