/*
 * Declares the address-form row that holds one text field, created with its fixed starting frame
 * and placed again each time the cell lays out.
 */
#pragma once
// A row of the delivery-address form: one text field across the row.

#include <memory>
#include <string>

#include "kit/TableViewCell.h"
#include "kit/TextField.h"

class TamvoModifyCell : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "ModifyCell";
    // The field's starting frame, and the inset, height and minimum width that layoutSubviews
    // keeps.
    static inline const gfx::Rect kFieldFrame{10, 10, 290, 30};

    explicit TamvoModifyCell(std::string reuseIdentifier = kReuseIdentifier);

    kit::TextField& textField() const { return *textField_; }
    // Hands out the owning pointer for callers that must hold the field.
    const std::shared_ptr<kit::TextField>& sharedTextField() const { return textField_; }

    void layoutSubviews() override;

  private:
    std::shared_ptr<kit::TextField> textField_;
};
