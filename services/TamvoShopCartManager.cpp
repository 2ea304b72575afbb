#include "services/TamvoShopCartManager.h"

#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "net/HttpClient.h"
#include "net/MultipartBody.h"
#include "services/ShopCartStore.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoNetManager.h"
#include "services/TamvoNotiCenter.h"
#include "services/TamvoShopCartItem.h"
#include "services/TamvoShopCartManagerRoads.h"
#include "services/TamvoSingletonRegistry.h"
#include "services/TamvoUnsettledSends.h"

using namespace shop_roads;

namespace {

std::shared_ptr<TamvoShopCartManager>& shopCartManagerInstance() {
    static std::shared_ptr<TamvoShopCartManager> manager;
    return manager;
}

[[maybe_unused]] const bool shopCartManagerRegistered =
    TamvoSingletonRegistry::add(&TamvoShopCartManager::resetForTesting);

bool isLogin() {
    return TamvoLoginManager::shareManager()->isLogin();
}

constexpr const char* kCartAddPath = "cart_item!add.action";
constexpr const char* kCartAddDeed = "加入购物车";

constexpr const char* kCartListPath = "cart_item!list.action";

// The line of a cart list reply whose `field` is `value`; null when it has none.
const nlohmann::json* cartLineWith(const nlohmann::json& reply, const char* field, const std::string& value) {
    for (const auto& line : base::json::arrayValue(reply, "cartitem"))
        if (base::json::stringValue(line, field) == value) return &line;
    return nullptr;
}

// The quantity of the goods (a product id) in a cart list reply; 0 when it has no line.
int cartQuantityOf(const nlohmann::json& reply, const std::string& goodsId) {
    const auto* line = cartLineWith(reply, "productid", goodsId);
    return line ? base::json::intValue(*line, "quantity") : 0;
}

// Every change of one cart line (a quantity, a delete) shares a key: a
// change of a line whose last change is unsettled, whatever it asks, is
// sent only once that one is known not to have been carried out.
std::string cartLineKey(const std::string& cartId) {
    return TamvoUnsettledSends::keyOf("cart_item!line",
                                      std::vector<std::pair<std::string, std::string>>{{"id", cartId}});
}

// What the answer of a change of the cart would have done, for one found
// carried out later: the cart screens read the cart again, the caller goes on.
std::function<void()> cartChanged(const TamvoShopCartManager::Done& success) {
    return [success] {
        base::NotificationCenter::defaultCenter().post("reloadShopChart");
        call(success, nullptr);
    };
}

// A change found not carried out: the cart screens show the server's cart
// again (one may have shown it as unknown meanwhile).
void showCartAgain() {
    base::NotificationCenter::defaultCenter().post("reloadShopChart");
}

}  // namespace

TamvoShopCartManager::TamvoShopCartManager(Passkey) {}

std::shared_ptr<TamvoShopCartManager> TamvoShopCartManager::shopCartManager() {
    auto& manager = shopCartManagerInstance();
    if (!manager) {
        manager = std::make_shared<TamvoShopCartManager>(Passkey{});
        manager->setShopClient(TamvoNetManager::shareManager()->shopClient());
    }
    return manager;
}

void TamvoShopCartManager::resetForTesting() {
    shopCartManagerInstance().reset();
}

// ---- Requests ----------------------------------------------------------------

void TamvoShopCartManager::send(Verb verb, const std::string& path, const net::Params& params,
                                AnswerHandler handler) {
    ServiceRequest::send(*shopClient_, verb, path, params, std::move(handler));
}

void TamvoShopCartManager::upload(const std::string& path, const net::Params& fields,
                                  const std::vector<Picture>& pictures, AnswerHandler handler) {
    net::MultipartBody body;
    for (const auto& [key, value] : fields.items()) {
        // "pic" only marks that pictures come along; it is not a field.
        if (key != "pic") body.addText(key, value);
    }
    int number = 1;
    for (const auto& [partName, bytes] : pictures) {
        // The part's own content type is read from the bytes (the pictures are JPEG).
        body.addFile(partName, "image" + std::to_string(number++) + ".jpg", bytes);
    }
    ServiceRequest::upload(*shopClient_, path, body, std::move(handler));
}

// ---- Refusals ---------------------------------------------------------------

void TamvoShopCartManager::refused(const Answer& answer, const Failure& failure) {
    if (!answer.sessionEnded) showStatusAlert(answer.status);
    fail(failure);
}

// ---- Cart --------------------------------------------------------------------

ShopCartStore TamvoShopCartManager::deviceCart() const {
    return ShopCartStore(TamvoNetManager::shareManager()->getManagedObjectStore());
}

void TamvoShopCartManager::getShoppingCartList(Success<ShopCartList> success, Failure failure) {
    if (!isLogin()) {
        ShopCartList list;
        list.source = ShopCartList::Source::device;
        list.lines = deviceCart().lines();
        call(success, nullptr, list);
        return;
    }
    std::weak_ptr<TamvoShopCartManager> weak = weak_from_this();
    send(Verb::get, kCartListPath, {}, [weak, success, failure](const Answer& a) {
        if (a.failed()) return call(failure, a.request, a.error);
        if (a.status == 200) {
            ShopCartList list;
            list.source = ShopCartList::Source::server;
            for (const auto& line : base::json::arrayValue(*a.reply, "cartitem")) {
                list.lines.push_back(TamvoShopCartItem::fromCartLine(line));
            }
            // A line the cart holds now is no order's (the server may give a
            // new line the id of one an order took).
            if (auto self = weak.lock())
                for (const auto& line : list.lines) self->orderedCartLines_.erase(line->cartid());
            list.reply = std::make_shared<const nlohmann::json>(*a.reply);
            return call(success, a.request, list);
        }
        refused(a, failure);
    });
}

void TamvoShopCartManager::addGoodsToShopCart(const TamvoShopCartItem& line, int goodNum, Done success,
                                              Failure failure, std::optional<int> inCartBefore) {
    if (!isLogin()) {
        if (deviceCart().add(line) == ShopCartStore::Result::saved) return call(success, nullptr);
        return fail(failure);
    }
    net::Params params;
    params.add("id", line.goodsId()).add("quantity", goodNum);
    const auto key = TamvoUnsettledSends::keyOf(kCartAddPath, params.items());
    // A retry of an add still unsettled is judged against what the cart held
    // before the first try: the cart read before the retry may hold it already.
    auto lookUp = TamvoUnsettledSends::shared().lookUpOf(key);
    if (!lookUp) lookUp = lookUpCartLine(line.goodsId(), inCartBefore);
    TamvoUnsettledSends::Trace trace{key, kCartAddDeed, std::move(lookUp), cartChanged(success)};
    std::weak_ptr<TamvoShopCartManager> weak = shared_from_this();
    TamvoUnsettledSends::shared().sendOnce(
        trace,
        [weak, params](AnswerHandler handler) {
            if (auto self = weak.lock()) self->send(Verb::get, kCartAddPath, params, std::move(handler));
        },
        [success, failure](const Answer& a) {
            if (a.failed()) return call(failure, a.request, a.error);
            if (a.status == 200) return call(success, nullptr);
            // In the server's words ("商品库存不足"), else the status table's.
            if (auto words = serverWords(a); words && !a.sessionEnded) {
                showPrompt(*words);
                return fail(failure);
            }
            refused(a, failure);
        },
        TamvoUnsettledSends::failing(failure));
}

int TamvoShopCartManager::quantityInCart(const ShopCartList& cart, const std::string& goodsId) {
    for (const auto& line : cart.lines)
        if (line && line->goodsId() == goodsId) return line->goodsNum();
    return 0;
}

// Whether the cart holds more of the goods than `before` (any of it, when
// what it held before is not known).
std::function<void(TamvoUnsettledSends::LookedUp)> TamvoShopCartManager::lookUpCartLine(
    const std::string& goodsId, std::optional<int> before) {
    return lookUpInCart([goodsId, before](const nlohmann::json& cart) {
        const int now = cartQuantityOf(cart, goodsId);
        return before ? now > *before : now > 0;
    });
}

std::function<void(TamvoUnsettledSends::LookedUp)> TamvoShopCartManager::lookUpInCart(
    std::function<bool(const nlohmann::json&)> carriedOut) {
    std::weak_ptr<TamvoShopCartManager> weak = shared_from_this();
    return [weak, carriedOut](TamvoUnsettledSends::LookedUp lookedUp) {
        auto self = weak.lock();
        if (!self) return lookedUp(TamvoUnsettledSends::Outcome::unknown);
        self->send(Verb::get, kCartListPath, {}, [carriedOut, lookedUp](const Answer& a) {
            if (a.failed() || !a.decoded() || a.status != 200)
                return lookedUp(TamvoUnsettledSends::Outcome::unknown, a.error);
            lookedUp(carriedOut(*a.reply) ? TamvoUnsettledSends::Outcome::carriedOut
                                          : TamvoUnsettledSends::Outcome::notCarriedOut);
        });
    };
}

bool TamvoShopCartManager::cartLinesUnknown(const Lines& lines) const {
    bool unknown = false;
    for (const auto& line : lines) {
        if (!line || line->cartid().empty()) continue;
        const auto key = cartLineKey(line->cartid());
        if (!TamvoUnsettledSends::shared().isUnsettled(key)) continue;
        // Someone waits for it now.
        TamvoUnsettledSends::shared().lookUpSoon(key);
        unknown = true;
    }
    return unknown;
}

void TamvoShopCartManager::refuseOutOfStock() {
    showStatusAlert(kOutOfStockStatus);
}

void TamvoShopCartManager::deleteGoods(const TamvoShopCartItem& line, const std::string& shopCartId,
                                       Done success, Failure failure) {
    if (!isLogin()) {
        if (deviceCart().remove(line.goodsId()) == ShopCartStore::Result::saved)
            return call(success, nullptr);
        return fail(failure);
    }
    // Carried out: the cart holds the line no more.
    auto gone = [shopCartId](const nlohmann::json& cart) {
        return !cartLineWith(cart, "cartid", shopCartId);
    };
    changeCartLine("cart_item!delete.action", net::Params{{"id", shopCartId}}, kDeleteDeed, gone, success,
                   failure, [success, failure](const Answer& a) {
                       if (a.failed()) return call(failure, a.request, a.error);
                       if (a.status == 200) return call(success, nullptr);
                       refused(a, failure);
                   });
}

void TamvoShopCartManager::modifyGoodsNum(const std::string& goodsId, const std::string& shopCartId,
                                          int goodNum, Done success, Failure failure) {
    if (!isLogin()) {
        if (deviceCart().setQuantity(goodsId, goodNum) == ShopCartStore::Result::saved) {
            return call(success, nullptr);
        }
        return fail(failure);
    }
    net::Params params;
    params.add("id", shopCartId).add("quantity", goodNum);
    // Carried out: the line holds the quantity asked.
    auto taken = [shopCartId, goodNum](const nlohmann::json& cart) {
        const auto* line = cartLineWith(cart, "cartid", shopCartId);
        return line && base::json::intValue(*line, "quantity") == goodNum;
    };
    changeCartLine("cart_item!edit.action", params, kQuantityDeed, taken, success, failure,
                   [success, failure](const Answer& a) {
                       if (a.failed()) return call(failure, a.request, a.error);
                       if (a.status == 200) return call(success, nullptr);
                       // The cart screens show the line as the cart has it again; the refusal is told.
                       fail(failure);
                       if (!a.sessionEnded) showPrompt(refusalWords(a));
                   });
}

void TamvoShopCartManager::changeCartLine(const char* path, const net::Params& params, const char* deed,
                                          std::function<bool(const nlohmann::json&)> carriedOut,
                                          const Done& success, const Failure& failure,
                                          AnswerHandler answered) {
    TamvoUnsettledSends::Trace trace{cartLineKey(params.value("id")), deed,
                                     lookUpInCart(std::move(carriedOut)), cartChanged(success)};
    trace.notCarriedOut = showCartAgain;
    std::weak_ptr<TamvoShopCartManager> weak = shared_from_this();
    TamvoUnsettledSends::shared().sendOnce(
        trace,
        [weak, path, params](AnswerHandler handler) {
            if (auto self = weak.lock()) self->send(Verb::get, path, params, handler);
        },
        std::move(answered), TamvoUnsettledSends::failing(failure));
}

void TamvoShopCartManager::putIntoCart(const Lines& lines, Done success, Failure failure) {
    auto items = nlohmann::json::array();
    for (const auto& line : lines) {
        if (line) items.push_back({{"id", line->goodsId()}, {"quantity", line->goodsNum()}});
    }
    send(Verb::post, "cart_item!merger.action", net::Params{{"cartItems", items.dump()}},
         [success, failure](const Answer& a) {
             if (a.status == 200 && !a.failed()) {
                 base::NotificationCenter::defaultCenter().post("reloadShopChart");
                 return call(success, nullptr);
             }
             // The device rows stay for the next login.
             if (a.failed()) return call(failure, a.request, a.error);
             fail(failure);
         });
}
