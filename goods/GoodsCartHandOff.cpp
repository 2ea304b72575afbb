#include "goods/GoodsCartHandOff.h"

#include "services/TamvoLoginManager.h"
#include "services/TamvoShopCartItem.h"
#include "services/TamvoShopCartManager.h"
#include "ui/TamvoTapWait.h"

struct GoodsCartHandOff::State {
    TamvoTapWait wait;
    // Which tap the wait stands for: the late success of an earlier add
    // must not end a later one's wait.
    std::uint64_t tap = 0;
};

namespace {

void toldAlready(const net::Request*, const net::Error*) {}

}  // namespace

GoodsCartHandOff::GoodsCartHandOff() : state_(std::make_shared<State>()) {}

GoodsCartHandOff::~GoodsCartHandOff() = default;

bool GoodsCartHandOff::isWaiting() const {
    return state_->wait.isWaiting();
}

bool GoodsCartHandOff::add(const TamvoShopCartItem& item, const kit::View& over, Added added) {
    if (!state_->wait.begin(over)) return false;
    const auto tap = ++state_->tap;
    std::weak_ptr<State> weak = state_;
    // The device cart needs no look-up.
    if (!TamvoLoginManager::shareManager()->isLogin()) {
        sendAdd(weak, tap, item, std::nullopt, std::move(added));
        return true;
    }
    auto unread = state_->wait.whenFailed(TamvoTapWait::fetchBefore(kDeed), &toldAlready);
    TamvoShopCartManager::shopCartManager()->getShoppingCartList(
        [weak, tap, item, added](const net::Request*, const ShopCartList& cart) {
            sendAdd(weak, tap, item, TamvoShopCartManager::quantityInCart(cart, item.goodsId()), added);
        },
        [weak, tap, item, added, unread](const net::Request* request, const net::Error* error) {
            // Not read for want of an answer: the add was never sent, and is said not done.
            if (error) return unread(request, error);
            // Refused: a session's end was told and took the login with it;
            // otherwise the add goes out all the same, looked up by the goods alone.
            if (TamvoLoginManager::shareManager()->isLogin())
                return sendAdd(weak, tap, item, std::nullopt, added);
            unread(request, error);
        });
    return true;
}

void GoodsCartHandOff::sendAdd(const std::weak_ptr<State>& state, std::uint64_t tap,
                               const TamvoShopCartItem& item, std::optional<int> inCartBefore, Added added) {
    auto live = state.lock();
    // The failure's words reach the person even once the detail has gone.
    TamvoShopCartManager::Failure failed =
        live ? TamvoShopCartManager::Failure(live->wait.whenFailed(TamvoTapWait::send(kDeed), &toldAlready))
             : [](const net::Request*, const net::Error* error) {
                   TamvoTapWait::tell(TamvoTapWait::send(kDeed), error);
               };
    TamvoShopCartManager::shopCartManager()->addGoodsToShopCart(
        item, 1,
        [state, tap, added](const net::Request*) {
            auto live = state.lock();
            // Whoever still waits for this very add goes on; a later look-up
            // finding it done leaves the person where she is.
            if (!live || live->tap != tap || !live->wait.isWaiting()) return;
            live->wait.end();
            if (added) added();
        },
        std::move(failed), inCartBefore);
}
