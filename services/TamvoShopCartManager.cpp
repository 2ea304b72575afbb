/*
 * Implements the cart half of the shop client. Each operation first checks the login: logged out,
 * it reads or changes the device store (a ShopCartStore over the net manager's managed object
 * store) and answers at once with a null request; logged in, it sends through the shared shop
 * client and ServiceRequest. Answers are sorted into three cases: a transport failure goes to the
 * failure block with its error, status 200 goes to success, and any other status is a refusal that
 * is told to the member. The add runs through TamvoUnsettledSends, which checks the cart with
 * lookUpCartLine when an answer does not come, and every server cart read drops remembered ordered
 * line ids that the cart holds again.
 */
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

// A function-local static, so the instance is created lazily and resetForTesting clears the same
// pointer that shopCartManager reads.
std::shared_ptr<TamvoShopCartManager>& shopCartManagerInstance() {
    static std::shared_ptr<TamvoShopCartManager> manager;
    return manager;
}

// Registers the reset with the registry during static initialisation; the bool exists only so the
// call runs.
[[maybe_unused]] const bool shopCartManagerRegistered =
    TamvoSingletonRegistry::add(&TamvoShopCartManager::resetForTesting);

bool isLogin() {
    return TamvoLoginManager::shareManager()->isLogin();
}

// The same path both sends the add and builds its unsettled key, so a retry with the same id and
// quantity finds the earlier try.
constexpr const char* kCartAddPath = "cart_item!add.action";
constexpr const char* kCartAddDeed = "加入购物车";

// The quantity of the goods (a product id) in a cart list reply; 0 when it has no line.
int cartQuantityOf(const nlohmann::json& reply, const std::string& goodsId) {
    // The first line with that product id wins; for example, lines {productid "7", quantity 2} and
    // {productid "9", quantity 1} give 2 for "7" and 0 for "5".
    for (const auto& line : base::json::arrayValue(reply, "cartitem"))
        if (base::json::stringValue(line, "productid") == goodsId)
            return base::json::intValue(line, "quantity");
    return 0;
}

}  // namespace

// The private Passkey lets only the class's own code construct an instance, while make_shared can
// still reach the public constructor.
TamvoShopCartManager::TamvoShopCartManager(Passkey) {}

std::shared_ptr<TamvoShopCartManager> TamvoShopCartManager::shopCartManager() {
    auto& manager = shopCartManagerInstance();
    if (!manager) {
        manager = std::make_shared<TamvoShopCartManager>(Passkey{});
        // The client is bound only when the instance is created; a later setShopClient replaces it
        // for every request after that.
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
    // Dereferences shopClient_, so a client must be set before any logged-in request.
    ServiceRequest::send(*shopClient_, verb, path, params, std::move(handler));
}

void TamvoShopCartManager::upload(const std::string& path, const net::Params& fields,
                                  const std::vector<Picture>& pictures, AnswerHandler handler) {
    net::MultipartBody body;
    for (const auto& [key, value] : fields.items()) {
        // "pic" only marks that pictures come along; it is not a field.
        if (key != "pic") body.addText(key, value);
    }
    // Numbering restarts at 1 on each upload, so two pictures become image1.jpg and image2.jpg,
    // each under its own part name.
    int number = 1;
    for (const auto& [partName, bytes] : pictures) {
        // The part's own content type is read from the bytes (the pictures are JPEG).
        body.addFile(partName, "image" + std::to_string(number++) + ".jpg", bytes);
    }
    ServiceRequest::upload(*shopClient_, path, body, std::move(handler));
}

// ---- Refusals ---------------------------------------------------------------

void TamvoShopCartManager::refused(const Answer& answer, const Failure& failure) {
    // When the session has ended, that end was already told, so no alert is shown; the failure
    // block runs in either case.
    if (!answer.sessionEnded) showStatusAlert(answer.status);
    fail(failure);
}

// ---- Cart --------------------------------------------------------------------

ShopCartStore TamvoShopCartManager::deviceCart() const {
    // A new store view is built over the managed object store on each call.
    return ShopCartStore(TamvoNetManager::shareManager()->getManagedObjectStore());
}

void TamvoShopCartManager::getShoppingCartList(Success<ShopCartList> success, Failure failure) {
    if (!isLogin()) {
        ShopCartList list;
        list.source = ShopCartList::Source::device;
        list.lines = deviceCart().lines();
        // The logged-out answer is synchronous, and its reply stays null.
        call(success, nullptr, list);
        return;
    }
    // The request holds the manager only weakly; if the manager is gone, the pruning is skipped
    // but the list still reaches success.
    std::weak_ptr<TamvoShopCartManager> weak = weak_from_this();
    send(Verb::get, "cart_item!list.action", {}, [weak, success, failure](const Answer& a) {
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
            // The reply is copied into a shared const json, so the list keeps it after the Answer
            // is gone.
            list.reply = std::make_shared<const nlohmann::json>(*a.reply);
            return call(success, a.request, list);
        }
        refused(a, failure);
    });
}

void TamvoShopCartManager::addGoodsToShopCart(const TamvoShopCartItem& line, int goodNum, Done success,
                                              Failure failure, std::optional<int> inCartBefore) {
    if (!isLogin()) {
        // The device store adds the line with its own goodsNum; goodNum is sent only to the
        // server.
        if (deviceCart().add(line) == ShopCartStore::Result::saved) return call(success, nullptr);
        return fail(failure);
    }
    net::Params params;
    params.add("id", line.goodsId()).add("quantity", goodNum);
    // The key covers both id and quantity, so an add of the same goods with a different quantity
    // counts as a separate send.
    const auto key = TamvoUnsettledSends::keyOf(kCartAddPath, params.items());
    // A retry of an add still unsettled is judged against what the cart held
    // before the first try: the cart read before the retry may hold it already.
    auto lookUp = TamvoUnsettledSends::shared().lookUpOf(key);
    if (!lookUp) lookUp = lookUpCartLine(line.goodsId(), inCartBefore);
    TamvoUnsettledSends::Trace trace{key, kCartAddDeed, std::move(lookUp), [success] {
                                         base::NotificationCenter::defaultCenter().post("reloadShopChart");
                                         call(success, nullptr);
                                     }};
    // shared_from_this requires that the manager is owned by a shared_ptr, which shopCartManager
    // ensures.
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
    std::weak_ptr<TamvoShopCartManager> weak = shared_from_this();
    return [weak, goodsId, before](TamvoUnsettledSends::LookedUp lookedUp) {
        auto self = weak.lock();
        // With the manager gone, the cart cannot be read, so the outcome is unknown.
        if (!self) return lookedUp(TamvoUnsettledSends::Outcome::unknown);
        self->send(Verb::get, "cart_item!list.action", {}, [goodsId, before, lookedUp](const Answer& a) {
            // The decoded check comes before the reply is dereferenced in cartQuantityOf.
            if (a.failed() || !a.decoded() || a.status != 200)
                return lookedUp(TamvoUnsettledSends::Outcome::unknown, a.error);
            const int now = cartQuantityOf(*a.reply, goodsId);
            // For example, before 2 and now 3 gives carriedOut; before 2 and now 2 gives
            // notCarriedOut; before unknown and now 1 gives carriedOut.
            const bool added = before ? now > *before : now > 0;
            lookedUp(added ? TamvoUnsettledSends::Outcome::carriedOut
                           : TamvoUnsettledSends::Outcome::notCarriedOut);
        });
    };
}

void TamvoShopCartManager::refuseOutOfStock() {
    // The 601 alert comes from the same status table that a server refusal would use.
    showStatusAlert(kOutOfStockStatus);
}

void TamvoShopCartManager::deleteGoods(const TamvoShopCartItem& line, const std::string& shopCartId,
                                       Done success, Failure failure) {
    if (!isLogin()) {
        // The device cart is keyed by goods id; shopCartId is used only for the server line.
        if (deviceCart().remove(line.goodsId()) == ShopCartStore::Result::saved)
            return call(success, nullptr);
        return fail(failure);
    }
    send(Verb::get, "cart_item!delete.action", net::Params{{"id", shopCartId}},
         [success, failure](const Answer& a) {
             if (a.failed()) return call(failure, a.request, a.error);
             if (a.status == 200) return call(success, nullptr);
             refused(a, failure);
         });
}

void TamvoShopCartManager::modifyGoodsNum(const std::string& goodsId, const std::string& shopCartId,
                                          int goodNum, Done success, Failure failure) {
    if (!isLogin()) {
        // Logged out, the row is found by goodsId; shopCartId is not used.
        if (deviceCart().setQuantity(goodsId, goodNum) == ShopCartStore::Result::saved) {
            return call(success, nullptr);
        }
        return fail(failure);
    }
    net::Params params;
    params.add("id", shopCartId).add("quantity", goodNum);
    send(Verb::get, "cart_item!edit.action", params, [success, failure](const Answer& a) {
        if (a.failed()) return call(failure, a.request, a.error);
        if (a.status == 200) return call(success, nullptr);
        // The cart screens show the line as the cart has it again; the refusal is told.
        fail(failure);
        if (!a.sessionEnded) showPrompt(refusalWords(a));
    });
}

void TamvoShopCartManager::putIntoCart(const Lines& lines, Done success, Failure failure) {
    // Null lines are skipped and the rest keep their order; the array is sent as one JSON string
    // field, e.g. [{"id":"12","quantity":2}].
    auto items = nlohmann::json::array();
    for (const auto& line : lines) {
        if (line) items.push_back({{"id", line->goodsId()}, {"quantity", line->goodsNum()}});
    }
    send(Verb::post, "cart_item!merger.action", net::Params{{"cartItems", items.dump()}},
         [success, failure](const Answer& a) {
             // The reload notice is posted before success, so observers refresh before the caller
             // goes on.
             if (a.status == 200 && !a.failed()) {
                 base::NotificationCenter::defaultCenter().post("reloadShopChart");
                 return call(success, nullptr);
             }
             // The device rows stay for the next login.
             if (a.failed()) return call(failure, a.request, a.error);
             fail(failure);
         });
}
