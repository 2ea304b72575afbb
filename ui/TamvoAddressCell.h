#pragma once
// A row of a delivery-address list (the member centre's lists and the
// checkout's): receiver, region and street; the marked address (the default,
// or the one chosen at checkout) carries the hook picture and orange texts.

#include <memory>
#include <string>

#include "kit/Screen.h"
#include "kit/TableViewCell.h"

namespace kit {
class ImageView;
class Label;
}  // namespace kit

class TamvoAddressCell : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "AddressCell";
    static constexpr double kRowHeight = 60;
    static constexpr int kHookTag = 101;
    static constexpr const char* kHookPicture = "VYRK_iPhone_hooksty_1.png";
    static constexpr const char* kMarkedColour = "#FE4C01";

    struct Address {
        std::string name;
        std::string region;
        std::string street;
        bool marked = false;
    };

    explicit TamvoAddressCell(std::string reuseIdentifier = kReuseIdentifier);

    kit::Label& useName() const { return *useName_; }
    kit::Label& addresTop() const { return *addresTop_; }
    kit::Label& detailAddress() const { return *detailAddress_; }
    // The hook of the marked address, null on the others.
    kit::ImageView* hook() const;

    // Fills row `row` of `rowCount` for `idiom`: texts, mark, and the list piece of its place.
    void fill(const Address& address, int row, int rowCount, kit::Idiom idiom = kit::Idiom::Phone);

    void layoutSubviews() override;

  private:
    bool tablet_ = false;
    std::shared_ptr<kit::Label> useName_;
    std::shared_ptr<kit::Label> addresTop_;
    std::shared_ptr<kit::Label> detailAddress_;
};
