#pragma once
// The client of the shop API's member operations: the cart (on the server
// while a member is logged in, on the device otherwise), orders and payment,
// delivery addresses, account and service requests. One instance, created
// on first use on the main thread; every block runs on the main thread.
//
// Every call reaches one of its two blocks, whatever the server answers, so
// a screen can always stop its waiting display (the cached lists may reach
// both: the cache at once, then a refresh that failed). The first value of a
// block is the request as it was sent, or nullptr where the operation hands
// none.
//
// Status 401 to any of its requests sent while logged in ends the login
// (TamvoSessionEnd); the operation then fails with no message of its own.

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kit/AlertView.h"
#include "net/Params.h"
#include "services/ServiceRequest.h"
#include "services/TamvoUnsettledSends.h"

namespace net {
class HttpClient;
struct Request;
struct Error;
}  // namespace net

class TamvoShopCartItem;
class TamvoAddressItem;
class TamvoMapItem;
class TamvoMessageItem;
class ShopCartStore;

// The cart as a list operation found it: the device cart while logged out,
// the server cart while logged in. One type for both, so a login that
// changes while a request is under way cannot be mistaken for the other.
struct ShopCartList {
    enum class Source { device, server };
    Source source = Source::device;
    // The lines, in the order of the device store or the server reply.
    std::vector<std::shared_ptr<TamvoShopCartItem>> lines;
    // The whole server reply ("cartitem" holds the lines); null for the device cart.
    std::shared_ptr<const nlohmann::json> reply;
};

class TamvoShopCartManager : public std::enable_shared_from_this<TamvoShopCartManager> {
  public:
    static constexpr int kPaymentClientMissingAlertTag = 123;
    static constexpr const char* kPaymentClientMissingMessage = "您还没有安装支付宝快捷支付，请先安装。";
    static constexpr const char* kPaymentRefusedMessage = "无法发起支付，请稍后再试";
    // The feedback's deed, in the words at the end of its wait.
    static constexpr const char* kFeedbackDeed = "提交反馈";
    static constexpr const char* kPaymentFileName = "payment.plist";
    static constexpr const char* kRegionFileName = "phoneAddress.plist";
    static constexpr int kOutOfStockStatus = 601;
    // Posted when an address add that got no answer turns out to have been
    // saved: the screens that show the book ask for it again.
    static constexpr const char* kAddressBookChanged = "addressBookChanged";

    using Done = std::function<void(const net::Request*)>;
    template <class Value>
    using Success = std::function<void(const net::Request*, const Value&)>;
    using Failure = std::function<void(const net::Request*, const net::Error*)>;
    using Lines = std::vector<std::shared_ptr<TamvoShopCartItem>>;
    using Addresses = std::vector<std::shared_ptr<TamvoAddressItem>>;
    using Stores = std::vector<std::shared_ptr<TamvoMapItem>>;
    using Messages = std::vector<std::shared_ptr<TamvoMessageItem>>;

    static std::shared_ptr<TamvoShopCartManager> shopCartManager();
    static void resetForTesting();

    const std::shared_ptr<net::HttpClient>& shopClient() const { return shopClient_; }
    void setShopClient(std::shared_ptr<net::HttpClient> client) { shopClient_ = std::move(client); }

    // ---- Cart ---------------------------------------------------------------

    // Logged out: the device cart at once. Logged in: GET cart_item!list.action.
    void getShoppingCartList(Success<ShopCartList> success, Failure failure);
    // Logged in: GET cart_item!add.action (id, quantity = goodNum). An add
    // that got no answer in time is looked up in the cart once the server
    // answers (services/TamvoUnsettledSends), and a retry of it is looked up
    // before it is sent: carried out when the cart holds more of the goods
    // than `inCartBefore` (what it held before the add, when the caller read
    // it), or any of them when that is not known. A refusal is told in the
    // server's words. Logged out: the line's own goodsNum is added to the
    // device row of its goods.
    void addGoodsToShopCart(const TamvoShopCartItem& line, int goodNum, Done success, Failure failure,
                            std::optional<int> inCartBefore = std::nullopt);
    // How many of the goods (a product id) a cart list holds.
    static int quantityInCart(const ShopCartList& cart, const std::string& goodsId);
    // The refusal the server gives a member for a variant it has none of
    // ("商品库存不足"). The device cart cannot ask the server, and the merge at
    // login drops such a line, so the detail refuses it with this first.
    static void refuseOutOfStock();
    // Logged in: GET cart_item!delete.action (id = shopCartId). Logged out:
    // the device row of the line's goods; no such row is a failure.
    void deleteGoods(const TamvoShopCartItem& line, const std::string& shopCartId, Done success,
                     Failure failure);
    // Logged in: GET cart_item!edit.action (id = shopCartId, quantity); a
    // refusal is told in the server's words. Logged out: the device row of goodsId.
    //
    // A server cart line's edit or delete that got no answer is looked up
    // in the cart once the server answers (the line at that quantity, or
    // gone), and a later change of that line (a retry, another quantity,
    // its delete) is looked up before it is sent: found carried out,
    // "reloadShopChart" is posted and its success block runs; found not,
    // "reloadShopChart" too, so a screen that showed the cart as unknown
    // shows it again. A retry whose look-up got no answer either ends in the
    // failure block with TamvoUnsettledSends::timedOut().
    void modifyGoodsNum(const std::string& goodsId, const std::string& shopCartId, int goodNum, Done success,
                        Failure failure);
    static constexpr const char* kQuantityDeed = "修改数量";
    static constexpr const char* kDeleteDeed = "删除商品";
    // Whether a change of any of these server cart lines got no answer and
    // is not looked up yet: what an order of them would bill is not known.
    // Their look-ups are asked now.
    bool cartLinesUnknown(const Lines& lines) const;
    static constexpr const char* kCartLinesUnknownMessage = "正在为您核对购物车商品的数量，请稍后再结算";
    // POST cart_item!merger.action: cartItems = [{"id", "quantity"}] of the
    // lines, in their order. 200 posts "reloadShopChart" first.
    void putIntoCart(const Lines& lines, Done success, Failure failure);

    // The device cart, as the list and the merge at login read it.
    ShopCartStore deviceCart() const;

    // ---- Orders and payment -------------------------------------------------

    // GET order!listForOrder.action; one record per order.
    void getOrderList(const net::Params& params, Success<Lines> success, Failure failure);
    //
    // The sends below pass a transport failure on to the failure block with
    // its error (the caller tells it); a refusal the server answered is told
    // here, in the server's words where the status has no text of its own,
    // and reaches the failure block with no error. A send that got no answer
    // in time is looked up once the server answers again, and a retry of it
    // is looked up before it is sent (services/TamvoUnsettledSends,
    // services/TamvoOrderLookUps): found carried out, its success block runs
    // as the answer's would have (null request); the look-up of a retry that
    // gets no answer either ends in the failure block with the look-up's
    // failure (TamvoUnsettledSends::heldBackBy).
    //
    // POST order!invalid.action (id).
    void deleteOrder(const std::string& orderId, Done success, Failure failure);
    // What the caller of a save goes on to do once the order is stored.
    enum class AfterSave { nothing, pay };
    // POST order!save.action; success gets the new order's id.
    //
    // A save (of any kind) the caller meant to pay (AfterSave::pay), stored,
    // answered or found, that nothing went on to pay (payOrder of it, from
    // its success block: the settlement that asked was gone by then) is
    // told to the member who made it: the order is stored and not yet paid,
    // with 去支付 to her unpaid orders (TamvoOrdersOpener::kShowUnpaidOrders).
    // The program does not pay it by itself. Cart lines an order took are
    // posted (TamvoOrderSettlement::kCartLinesOrdered) and remembered: a
    // save of any of them again is not sent (the server no longer holds
    // them in the cart) but names that order, and posts them again.
    void saveOrder(const net::Params& form, Success<std::string> success, Failure failure,
                   AfterSave afterSave = AfterSave::nothing);
    // An order of one goods (a pre-order, a contract package) is saved only
    // once the member's unpaid orders of its kind and goods were read: its
    // look-up takes none of those for the order it stored (an order of the
    // same goods left unpaid before is not this one). When they could not
    // be read, nothing is sent and `notSent` gets the failure (a refusal
    // told here, with a null error).
    //
    // POST order!savePreOrder.action.
    void savePreOrder(const net::Params& form, Success<std::string> success, Failure failure, Failure notSent,
                      AfterSave afterSave = AfterSave::nothing);
    // Multipart POST order!saveCombo.action: the form (a key "pic" is left
    // out) and the ID card's front ("cardImg") and back ("backImg"). The
    // upload runs off the main thread; the caller shows its own wait.
    void saveCombo(const net::Params& form, const std::vector<std::string>& imageData,
                   Success<std::string> success, Failure failure, Failure notSent,
                   AfterSave afterSave = AfterSave::nothing);
    // POST order!pay.action; success gets the whole reply. An order's
    // payment ("id") is looked up in `waitingIn`, the order list it waits
    // for this payment in (0 unpaid, 1 a pre-order's rest); found paid,
    // success gets the reply of a payment from the balance. Without "id",
    // a top-up that pays at once.
    void payOrder(const net::Params& params, Success<nlohmann::json> success, Failure failure,
                  int waitingIn = 0);
    // How a top-up's way of paying pays: at once (the balance), or only once
    // the payment client is handed the trade the answer carries.
    enum class TopUpPays { atOnce, inClient };
    // How a payment method of getPayList pays ("type" "mobile": in the
    // client; any other, or none, at once: the careful reading).
    static TopUpPays topUpPaysOf(const nlohmann::json& method);
    // POST order!pay.action for a phone top-up ("phone", "price",
    // "paymentConfig.id"); its blocks as payOrder's. Nothing the member's API
    // reads shows a top-up or the balance, so one without an answer cannot
    // be looked up. Through the client it was not paid (the client never
    // got the trade), and a new one may go. One that pays at once may have
    // been paid: until the same member's top-up of that number and amount
    // is sent again, topUpMayHaveBeenPaid says so, and the screen sends it
    // only when she chose to, knowing that.
    void topUp(const net::Params& params, TopUpPays pays, Success<nlohmann::json> success, Failure failure);
    bool topUpMayHaveBeenPaid(const net::Params& params) const;
    // The payment methods: a cached list (payment.plist) at once when there
    // is one, else the fresh one; a fresh non-empty list replaces the cache.
    void getPayList(Success<nlohmann::json> success, Failure failure);
    // GET order!getOrderNumber.action; success gets the whole reply.
    void getUnreadNum(Success<nlohmann::json> success, Failure failure);
    // The order counts the server gave last, while the member they were read
    // for is still logged in: what a screen that asks them again shows until
    // its answer comes (none: not read yet for her).
    struct OrderNumbers {
        int unpaid = 0;
        int preOrders = 0;
    };
    std::optional<OrderNumbers> lastOrderNumbers() const;
    // GET shipping!getShippingList.action (the argument is not sent).
    void getLogistList(const net::Params& unused, Success<nlohmann::json> success, Failure failure);
    // GET order!routeQuery.action (id).
    void getlogistInfo(const net::Params& params, Success<nlohmann::json> success, Failure failure);

    // What a successful pay reply asks for: "paymentType"/"paymentStatus"
    // "deposit"/"success" is paid from the balance, "mobile"/"ready" goes to
    // the payment client with the reply's "paymentParams"; anything else is unknown.
    enum class PayAnswer { paidFromBalance, payInClient, unknown };
    static PayAnswer readPayAnswer(const nlohmann::json& payReply);

    // How a hand-off to the payment client ended.
    enum class HandOff { handedOff, noClient, refused };
    // Hands the pay reply's "paymentParams" to the payment client as a signed
    // order. No client installed: the alert tagged 123 goes to `caller`.
    // Refused (the merchant key cannot sign, or a value holds a double quote
    // that would break the order string): the error HUD "无法发起支付，请稍后再试".
    HandOff payFromAlipayByDict(const nlohmann::json& paymentParams,
                                std::weak_ptr<kit::AlertViewDelegate> caller);
    // For the paying screens' alert handler: the alert tagged 123 opens the
    // payment client's page in the application store (a setting); true when
    // it was that alert.
    static bool openPaymentClientStorePage(const kit::AlertView& alertView);

    // ---- Addresses, account and services ------------------------------------

    // GET receiver!list.action.
    void getAddressList(Success<Addresses> success, Failure failure);
    // POST receiver!add.action from the form keys userNmae, telPhone,
    // postCode, address (the region id) and addressDetail.
    void addAddress(const net::Params& form, Done success, Failure failure);
    // POST receiver!edit.action from the record.
    void modifyAddress(const TamvoAddressItem& address, Done success, Failure failure);
    // GET receiver!delete.action (id).
    void deleteAddress(const std::string& addressId, Done success, Failure failure);
    // POST receiver!def.action (id = opertionId).
    void setDefultAddress(const TamvoAddressItem& address, Done success, Failure failure);
    // The region tree: a cached tree (phoneAddress.plist) at once when there
    // is one, else the fresh one; a fresh non-empty tree replaces the cache.
    void getAllAddressList(Success<nlohmann::json> success, Failure failure);
    // POST member!modPassword.action (oldPassword, newPassword). A refusal
    // is told in the server's words; a change whose answer did not come is
    // looked up (TamvoUnsettledSends) by changing the new password to itself,
    // which the server takes only when the first change was carried out.
    void modifyPassWord(const net::Params& params, Done success, Failure failure);
    // POST findpassword!findSmsCode.action; success gets "editpasswordParams".
    void comfirmPassWord(const net::Params& params, Success<nlohmann::json> success, Failure failure);
    // POST findpassword!editPassWord.action.
    void findPassword(const net::Params& params, Done success, Failure failure);
    // POST leave_message!save.action (msg.content). A refusal is told in the
    // server's words. No answer in time: the server may have stored it, and
    // nothing shows it, so once the server answers again the person chooses
    // whether it goes again (TamvoUnsettledSends); the same text sent again
    // meanwhile asks her too. Declined: failure(nullptr, nullptr).
    void postFeeBack(const net::Params& params, Done success, Failure failure);
    // POST store_manager!list.action; one record per store.
    void searchPhone(const net::Params& params, Success<Stores> success, Failure failure);
    // POST comment!save.action; sent, told and looked up (the order's line
    // marked "iscomment") as the order sends above.
    void comment(const net::Params& params, Done success, Failure failure);
    // Multipart POST show_order!save.action: the fields (a key "pic" is left
    // out) and each picture as a part "files"; sent, told and looked up (the
    // order's line marked "isshoworder", or without "order.id" a post of that
    // title and text among the goods' newest) as the order sends above.
    void baskOrder(const net::Params& params, const std::vector<std::string>& pictures, Done success,
                   Failure failure);
    // GET coupon!getCouponList.action; success gets the whole reply.
    void getCouponList(const net::Params& params, Success<nlohmann::json> success, Failure failure);
    // GET favourite!list.action; success gets the whole reply.
    void getAttentionLis(Success<nlohmann::json> success, Failure failure);
    // POST message_center!getMessagePage.action; one record per message.
    void getSysMessage(const net::Params& params, Success<Messages> success, Failure failure);

    using Answer = ServiceRequest::Answer;

  private:
    struct Passkey {};

  public:
    explicit TamvoShopCartManager(Passkey);

  private:
    using Verb = ServiceRequest::Verb;
    using AnswerHandler = ServiceRequest::Handler;

    void send(Verb verb, const std::string& path, const net::Params& params, AnswerHandler handler);
    // Pictures as (part name, bytes), named "image1.jpg", "image2.jpg", ...
    using Picture = std::pair<std::string, std::string>;
    void upload(const std::string& path, const net::Params& fields, const std::vector<Picture>& pictures,
                AnswerHandler handler);
    // A refusal the member hears of: a session's end was told already, any
    // other status shows its alert; then the failure block.
    static void refused(const Answer& answer, const Failure& failure);
    // Sends a change of an address in the book (edit, delete, default) once;
    // `carriedOut` reads the book when its answer did not come.
    void changeBook(Verb verb, const char* path, const net::Params& params, const char* deed,
                    std::function<bool(const Addresses&)> carriedOut, Done success, Failure failure);
    // Looks in the book for an address with every field an add sent.
    std::function<void(TamvoUnsettledSends::LookedUp)> lookUpAddress(const net::Params& sent);
    // Reads the unpaid orders of `kind` and the form's goods, then sends the
    // save with `sendIt` (a retry while one is unsettled keeps the first's reading).
    void saveOrderOfOneGoods(const char* path, const net::Params& form, const char* kind,
                             std::function<void(AnswerHandler)> sendIt, AnswerHandler answered,
                             Success<std::string> success, Failure failure, Failure notSent,
                             AfterSave afterSave);
    // An order's save: what its trace looks up (the order among the unpaid
    // ones, none of `before`) and, found, does and tells as its answer would have.
    TamvoUnsettledSends::Trace orderSaveTrace(const char* path, const net::Params& form, std::string kind,
                                              std::set<std::string> before,
                                              const Success<std::string>& success, AfterSave afterSave);
    // The answer to a save of an order: the order's id to `success` (with the
    // request when `withRequest`), then what its being stored leaves to do.
    struct OrderSaveRefusal {
        int status;
        const char* words;
        bool asAlert = false;
    };
    AnswerHandler orderSaveAnswer(const net::Params& form, const Success<std::string>& success,
                                  const Failure& failure, std::vector<OrderSaveRefusal> refusals,
                                  AfterSave afterSave, bool withRequest = false);
    // The order `orderId` (number `orderSn`) took the cart lines `cartIds`:
    // they are remembered and posted.
    void cartLinesOrdered(const std::set<std::string>& cartIds, const std::string& orderId,
                          const std::string& orderSn);
    // What is left of a stored order nothing went on to pay: words after
    // the finding and the way to the unpaid orders; none once its payment was asked.
    std::optional<TamvoTapWait::FollowUp> leftUnpaid(const std::string& orderId,
                                                     const std::string& orderSn) const;
    // An order stored already that took cart lines a save of `form` names:
    // its id and number, and those of the lines it took.
    struct TakenLines {
        std::string orderId;
        std::string orderSn;
        std::set<std::string> cartIds;
    };
    std::optional<TakenLines> orderThatTook(const net::Params& form) const;
    // Looks in the cart for more of the goods than it held before the add.
    std::function<void(TamvoUnsettledSends::LookedUp)> lookUpCartLine(const std::string& goodsId,
                                                                      std::optional<int> before);
    // Sends a change of the server cart line params["id"] once: a change of
    // a line whose last one is unsettled is looked up first (`carriedOut`
    // reads the cart), and `answered` gets every answer.
    void changeCartLine(const char* path, const net::Params& params, const char* deed,
                        std::function<bool(const nlohmann::json&)> carriedOut, const Done& success,
                        const Failure& failure, AnswerHandler answered);
    // Reads the server cart: carried out when `carriedOut` holds of its reply.
    std::function<void(TamvoUnsettledSends::LookedUp)> lookUpInCart(
        std::function<bool(const nlohmann::json&)> carriedOut);

    std::shared_ptr<net::HttpClient> shopClient_;
    // Member, number and amount of the top-ups paying at once that got no answer.
    std::set<std::string> unknownTopUps_;
    // By the key of an order's save of one goods: the unpaid orders of that
    // goods read before its last first try.
    std::map<std::string, std::set<std::string>> unpaidBeforeSave_;
    // The orders whose payment was asked (payOrder with an id).
    std::set<std::string> paymentsAsked_;
    // By cart line id: the order (id, number) that took the line, until a
    // read of the cart holds that id again.
    std::map<std::string, std::pair<std::string, std::string>> orderedCartLines_;
    // The last order counts read, and the member they were read for.
    OrderNumbers lastOrderNumbers_;
    std::string orderNumbersMember_;
};
