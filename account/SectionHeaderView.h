#pragma once
// One collapsible row of the registration and password-retrieval forms: the
// row picture, the field's icon, the field (or, for the address row, a
// tappable label in its place). Starting to edit the field, or tapping the
// label, opens the row; the owner closes the one that was open. The row
// holds the input rules of its field, told by the field's tag. A text shown
// as wrong is checked again at each edit, so a mended entry turns black.

#include <memory>
#include <string>

#include "kit/TextField.h"
#include "kit/View.h"

namespace kit {
class ImageView;
class Label;
class TapGestureRecognizer;
}  // namespace kit

class SectionHeaderView;

class SectionHeaderViewDelegate {
  public:
    virtual ~SectionHeaderViewDelegate() = default;
    virtual void sectionOpened(SectionHeaderView& header, int section) {}
    virtual void sectionClosed(SectionHeaderView& header, int section) {}
    // True hides the region picker, false shows it.
    virtual void hidePickView(bool hide) {}
};

class SectionHeaderView : public kit::View, public kit::TextFieldDelegate {
  public:
    static constexpr double kHeight = 40;
    static constexpr double kFieldLeft = 45;
    static constexpr double kFieldTop = 10;
    static constexpr double kFieldHeight = 20;
    // The width the get-code button or the password switch takes from the field.
    static constexpr double kAccessoryWidth = 80;

    // Call once the row is held by a shared_ptr.
    static std::shared_ptr<SectionHeaderView> make(const gfx::Rect& frame, const std::string& title,
                                                   int section,
                                                   std::weak_ptr<SectionHeaderViewDelegate> delegate);

    int section() const { return section_; }
    void setSection(int section) { section_ = section; }
    bool viewOpen() const { return viewOpen_; }
    // Marks the row open or closed without telling the delegate.
    void setViewOpen(bool open);

    kit::TextField& titleField() const { return *titleField_; }
    kit::Label& areaText() const { return *areaText_; }
    kit::ImageView& buttomImageView() const { return *buttomImageView_; }
    kit::ImageView& disclosureButton() const { return *disclosureButton_; }

    void setIcon(const std::string& picture);
    void setRowPicture(const std::string& picture);
    // Shows the tappable label in place of the field (the address row).
    void showAreaText(const std::string& text);
    // Makes the field `kAccessoryWidth` narrower.
    void narrowField();

    // The label's tap: editing ends, the picker shows, the row opens.
    void toggleOpen();

    // kit::TextFieldDelegate
    void textFieldDidBeginEditing(kit::TextField& field) override;
    bool shouldChangeCharactersInRange(kit::TextField& field, kit::TextRange range,
                                       const std::string& replacement) override;
    // The text is coloured by its rule as the person leaves the field.
    void textFieldDidEndEditing(kit::TextField& field) override;
    bool textFieldShouldReturn(kit::TextField& field) override;

  private:
    explicit SectionHeaderView(const gfx::Rect& frame);
    void open();
    void toggleOpenByTap(kit::TapGestureRecognizer& tap);

    int section_ = 0;
    bool viewOpen_ = false;
    std::weak_ptr<SectionHeaderViewDelegate> delegate_;
    std::shared_ptr<kit::ImageView> buttomImageView_;
    std::shared_ptr<kit::TextField> titleField_;
    std::shared_ptr<kit::Label> areaText_;
    std::shared_ptr<kit::ImageView> disclosureButton_;
};
