#pragma once
// What the customer decides on a goods detail, without views: the values
// chosen per goods parameter, the variants (`prodlist` entries) that
// still agree with them, which value buttons can be tapped, and the entry a
// hand-off takes. The hand-off takes the one compatible variant's own entry,
// and only when that entry can be sold (it has a product id, and a pre-order
// has a first payment).

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/Json.h"

class GoodsVariantModel {
  public:
    static constexpr const char* kNoParameters = "暂无可选择参数";

    struct Value {
        std::string id;
        std::string name;
    };
    struct Parameter {
        std::string specid;
        std::string name;
        std::vector<Value> values;
    };

    // The goods-detail reply; anything but an object leaves no parameters and no variants.
    void setReply(const base::json::Json& reply);
    const base::json::Json& reply() const { return reply_; }

    const std::vector<Parameter>& parameters() const { return parameters_; }
    std::string saleType() const;
    std::optional<std::string> poolId() const;
    int favouriteCount() const;

    // Chooses value `value` of parameter `parameter`, or un-chooses it when it
    // is the chosen one; a value no compatible variant has is refused.
    void toggle(int parameter, int value);
    // Chooses every value of the variant whose product id is `productId` (the
    // one an order line names); false, and nothing changes, when no variant has it.
    bool chooseProduct(const std::string& productId);
    bool isChosen(int parameter, int value) const;
    // Whether the panel shows the value as chosen: chosen, or the value of the
    // one variant the choice leaves (the value the title and the closed row name).
    bool isDecided(int parameter, int value) const;
    bool isEnabled(int parameter, int value) const;
    const std::map<int, int>& choice() const { return choice_; }

    // Positions in `prodlist` of the variants that agree with every chosen value.
    const std::vector<std::size_t>& compatible() const { return compatible_; }
    // The entry row 0 shows: the first compatible one; none with no variants.
    const base::json::Json* currentEntry() const;
    // The goods title row 0 shows: the variant's own name once the choice
    // leaves only it, otherwise the goods name (the reply's, else
    // `goodsName`) followed by the chosen values alone, so it never names a
    // value nobody chose. Empty with no variants.
    std::string title(const std::string& goodsName) const;
    // What the closed parameter row says of the choice, so it agrees with the
    // title: the values chosen ("已选择-黑色、32GB"; all of the variant's once
    // only it is left), then the parameters still open ("请选择-容量"). A goods
    // without parameters says it has none; before the reply it says nothing.
    std::string choiceSummary() const;
    // The entry a hand-off takes: the only compatible variant, when it can be sold.
    const base::json::Json* handOffEntry() const;
    // Whether a variant entry says none is left (a "stock" of 0 or less; an
    // entry without one is taken as available).
    static bool isOutOfStock(const base::json::Json& entry);

  private:
    void updateCompatible();
    // The values taken: those of the one variant left, else those chosen.
    const std::map<int, int>& decided() const;

    base::json::Json reply_ = base::json::Json::object();
    std::vector<Parameter> parameters_;
    std::vector<base::json::Json> entries_;
    // Per entry: parameter index -> value position.
    std::vector<std::map<int, int>> variantMap_;
    std::map<int, int> choice_;
    std::vector<std::size_t> compatible_;
};

// Any JSON scalar as the text the server meant ("12.00" stays, 3 becomes "3").
std::string goodsJsonText(const base::json::Json& object, const char* key);
