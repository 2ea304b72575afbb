#pragma once
// The cart as both cart screens show it: the lines in display order, which
// of them are chosen for settlement, the totals, and the quantity edits under
// way. Every load starts with all lines chosen.
//
// A quantity is shown only once the cart confirmed it: the order is billed
// with the server's quantities, so a line never shows a number the server
// refused. One edit per line is under way at a time; its + and − wait.

#include <memory>
#include <set>
#include <string>
#include <vector>

class TamvoShopCartItem;
struct ShopCartList;

class ShopCartModel {
  public:
    using Lines = std::vector<std::shared_ptr<TamvoShopCartItem>>;

    // The lines of a list answer, each chosen; edits under way are forgotten.
    void load(const ShopCartList& list);
    const Lines& lines() const { return lines_; }
    bool isEmpty() const { return lines_.empty(); }
    std::shared_ptr<TamvoShopCartItem> line(const std::string& goodsId) const;

    void setSelected(const std::string& goodsId, bool selected);
    void selectAll(bool selected);
    // The chosen lines, and the pieces on them (what 结算 counts: two of a
    // goods on one line are two).
    int selectedCount() const;
    int selectedPieces() const;
    bool allSelected() const { return !lines_.empty() && selectedCount() == int(lines_.size()); }
    // The sum of the chosen lines' totals.
    double selectedTotal() const;
    // The chosen lines, in display order: what settlement bills.
    Lines selectedLines() const;

    // The quantity a + or − asks for, or 0 when the press must do nothing (no
    // such line, an edit under way, or − at 1).
    int quantityAfterStep(const std::string& goodsId, int step) const;
    void beginEdit(const std::string& goodsId) { editing_.insert(goodsId); }
    bool isEditing(const std::string& goodsId) const { return editing_.count(goodsId) != 0; }
    bool hasEdits() const { return !editing_.empty(); }
    // The cart took `quantity`: the line shows it, its total with it.
    void editConfirmed(const std::string& goodsId, int quantity);
    void editEnded(const std::string& goodsId) { editing_.erase(goodsId); }

  private:
    Lines lines_;
    std::set<std::string> editing_;
};
