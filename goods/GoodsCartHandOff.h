#pragma once
// A goods put into the cart from the goods detail, as its 加入购物车 asks
// it: the spinner over the detail while it goes (a second tap meanwhile
// sends nothing), the member's cart read first so that an add whose answer
// never comes is looked up by what the cart then holds of the goods (the
// cart manager does it once the server answers, and before a retry is sent),
// and true words when no answer came: a cart that could not be read means
// nothing was sent. Whoever still waits when the goods is in hears `added`;
// one whom a later look-up told stays where she is.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kit {
class View;
}
class TamvoShopCartItem;

class GoodsCartHandOff {
  public:
    static constexpr const char* kDeed = "加入购物车";
    using Added = std::function<void()>;

    GoodsCartHandOff();
    ~GoodsCartHandOff();

    // Puts one `item` into the cart with the spinner over `over`; false,
    // sending nothing, while an earlier one is under way.
    bool add(const TamvoShopCartItem& item, const kit::View& over, Added added);
    bool isWaiting() const;

  private:
    // Shared with the blocks of the requests, which may outlive the detail.
    struct State;
    static void sendAdd(const std::weak_ptr<State>& state, std::uint64_t tap, const TamvoShopCartItem& item,
                        std::optional<int> inCartBefore, Added added);

    std::shared_ptr<State> state_;
};
