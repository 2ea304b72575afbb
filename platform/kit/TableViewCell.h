#pragma once
// One row of a table: a content view holding a text label, a detail label
// (in the styles that have one) and an image view, an accessory at the
// right, a separator along the bottom, and the selected look. Cells are
// reused: a cell that scrolled away is handed out again by its reuse
// identifier after prepareForReuse().

#include <memory>
#include <string>

#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/View.h"

namespace kit {

class Button;

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark };
enum class TableViewCellSelectionStyle { None, Blue, Gray };
enum class TableViewCellSeparatorStyle { None, SingleLine, SingleLineEtched };

// How far a separator line stays from the left and right edges of its row.
struct SeparatorInset {
    double left = 0;
    double right = 0;
    double lineWidth(double rowWidth) const { return rowWidth > left + right ? rowWidth - left - right : 0; }
};

class TableViewCell : public View {
  public:
    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default,
                           std::string reuseIdentifier = {});
    ~TableViewCell() override;

    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }

    // Add custom content here, not to the cell itself.
    const std::shared_ptr<View>& contentView() const { return contentView_; }
    Label& textLabel() { return *textLabel_; }
    // None for the default style.
    Label* detailTextLabel() { return detailTextLabel_.get(); }
    ImageView& imageView() { return *imageView_; }

    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type);
    // Shown in place of the accessory type.
    const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<View> view);
    // The strip at the right edge the accessory takes (0 without one).
    double accessoryWidth() const;

    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style);
    // Shown behind the content while selected or highlighted, in place of the plain fill.
    const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated = false);

    // Called before the table hands the cell out again.
    virtual void prepareForReuse();

    // The delete button of swipe-to-delete, while it shows.
    Button* deleteConfirmationButton() const { return deleteButton_.get(); }
    bool showingDeleteConfirmation() const { return deleteButton_ != nullptr; }

    void layoutSubviews() override;
    void draw(gfx::Context& context) override;

    static constexpr double separatorHeight = 1;

  private:
    friend class TableView;
    void setSeparator(TableViewCellSeparatorStyle style, const gfx::Color& color, SeparatorInset inset);
    void showDeleteConfirmation(const std::string& title, std::function<void()> confirm);
    void hideDeleteConfirmation();
    void refreshLook();

    TableViewCellStyle style_;
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    std::shared_ptr<View> accessoryView_;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Blue;
    std::shared_ptr<View> selectedBackgroundView_;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<Button> deleteButton_;
    bool selected_ = false;
    bool highlighted_ = false;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    gfx::Color separatorColor_ = gfx::Color::grey(0.88);
    SeparatorInset separatorInset_;
};

}  // namespace kit
