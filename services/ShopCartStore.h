#pragma once
// The cart kept on the device while nobody is logged in: one ShopCart_iPhone
// row per goods in the object store. Every change is saved at once, so the
// cart survives the program closing. Main thread only, like the store.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace store {
class ObjectStore;
}

class TamvoShopCartItem;

class ShopCartStore {
  public:
    enum class Result { saved, noSuchRow, saveFailed };

    static const char* const kEntityName;

    explicit ShopCartStore(std::shared_ptr<store::ObjectStore> store);

    // Every row as a chosen cart line, in ascending goods id compared as text
    // ("10" before "9"); empty when the store cannot be read.
    std::vector<std::shared_ptr<TamvoShopCartItem>> lines() const;

    // Adds the line's quantity to the row of its goods (the total becomes
    // unit price × new quantity), or inserts a row from the line.
    Result add(const TamvoShopCartItem& line);
    Result remove(const std::string& goodsId);
    // Sets the row's quantity and its total to unit price × quantity.
    Result setQuantity(const std::string& goodsId, int quantity);
    // Drops the rows of these goods (after they were merged into the server cart).
    Result removeAll(const std::vector<std::string>& goodsIds);
    // Takes what a merge into the server cart took, by goods id: each row
    // less the quantity merged, gone when none is left (what was added
    // while the merge was under way stays).
    Result take(const std::map<std::string, int>& merged);

  private:
    Result save();

    std::shared_ptr<store::ObjectStore> store_;
};
