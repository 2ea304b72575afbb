#pragma once
// The type chooser that drops from a board of the tips bar: the board's
// types in one list, or, when some type has sub-types, the types on the
// left and the chosen type's sub-types on the right. Reports the chosen
// type's id; the home removes it.

#include <nlohmann/json.hpp>

#include <memory>

#include "kit/TableView.h"
#include "kit/View.h"

namespace kit {
class ImageView;
}

class PopViewDelegate {
  public:
    virtual ~PopViewDelegate() = default;
    virtual void updateFatherView(int typeId) {}
};

class KQPopView : public kit::View {
  public:
    static constexpr double kPanelWidth = 320;
    // The panel's height at most; it is as tall as its rows.
    static constexpr double kPanelHeight = 290;
    static constexpr double kListInset = 5;
    static constexpr double kListHeight = kPanelHeight - 2 * kListInset;
    static constexpr const char* kArrowPicture = "VYRK_iPhone_up.png";
    static constexpr const char* kSelectedRowPicture = "VYRK_iPhone_popBtn_p.png";

    explicit KQPopView(const gfx::Rect& frame);
    ~KQPopView() override;

    void setDelegate(std::weak_ptr<PopViewDelegate> delegate);
    // `types`: entries {typeNmae, typeId, twoType}.
    void refreshViewData(const nlohmann::json& types, bool isOnly);
    // Only when no type of `types` has sub-types.
    static bool isOnlyList(const nlohmann::json& types);

    kit::View& mainView() const { return *mainView_; }
    kit::ImageView& iconImageView() const { return *iconImageView_; }
    kit::TableView* firstTableView() const { return firstTableView_.get(); }
    kit::TableView* secondTableView() const { return secondTableView_.get(); }
    bool isOnlyView() const { return isOnlyView_; }

  private:
    class Lists;
    std::shared_ptr<kit::TableView> makeTable(const gfx::Rect& frame);

    std::shared_ptr<kit::View> mainView_;
    std::shared_ptr<kit::ImageView> iconImageView_;
    std::shared_ptr<kit::TableView> firstTableView_;
    std::shared_ptr<kit::TableView> secondTableView_;
    std::shared_ptr<Lists> lists_;
    bool isOnlyView_ = false;
};
