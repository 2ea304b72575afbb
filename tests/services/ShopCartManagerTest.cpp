// The cart operations: the server roads while logged in, the device cart
// while logged out (kept across a restart), the merge at login, and the login
// time-out that any of them can end in.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ShopCartRoads.h"
#include "base/Folders.h"
#include "base/NotificationCenter.h"
#include "services/ShopCartStore.h"
#include "services/TamvoAddressItem.h"
#include "services/TamvoNetManager.h"
#include "services/TamvoSessionEnd.h"
#include "services/TamvoShopCartItem.h"
#include "store/ObjectStore.h"

namespace shop_cart_manager_test {

using namespace testing_support;
using Manager = TamvoShopCartManager;

namespace {

// Builds a cart item whose name and image follow from the goods id ("商品9", "img/9.jpg" for "9")
// and whose total is price times quantity, so line("10", 0.1, 3) holds 3 pieces totalling 0.1 * 3;
// the device-cart tests compare these fields with the rows read back.
TamvoShopCartItem line(const std::string& goodsId, double price, int quantity = 1) {
    TamvoShopCartItem item;
    item.setGoodsId(goodsId);
    item.setGoodsName("商品" + goodsId);
    item.setGoodsImage("img/" + goodsId + ".jpg");
    item.setGoodsPrice(price);
    item.setGoodsNum(quantity);
    item.setTotalPrice(price * quantity);
    return item;
}

// The merge and the operation table take lines as shared pointers; make_shared copy-constructs a
// new item from the one given.
std::shared_ptr<TamvoShopCartItem> shared(const TamvoShopCartItem& item) {
    return std::make_shared<TamvoShopCartItem>(item);
}

// A list reply with status 200 and two lines; the first line's fields (goods "12", cart id "c1",
// 19.9 each, 2 pieces, 39.8) and the second line's sign are read back below, and "list 200"
// expects a success carrying two server lines.
const std::string kTwoLines =
    R"({"ResultStatus":200,"cartitem":[)"
    R"({"productid":"12","cartid":"c1","price":19.9,"quantity":2,"totalprice":39.8,"productname":"手机","sign":"phone"},)"
    R"({"productid":"30","cartid":"c2","price":5,"quantity":1,"totalprice":5,"productname":"贴膜","sign":"accessories"}]})";

// The session-end alert's message: each 401 road expects its failure block to run with this alert
// already up, the alert tagged 401, the login ended and "orderNumChange" then "userLogout" posted.
constexpr const char* kTimeOut = TamvoSessionEnd::kMessage;

}  // namespace

// Each road names an operation, its method and action, the parameters the server must have
// decoded, the scripted answer, the blocks the caller sees and what is left on screen; every road
// here expects exactly one block.
TEST_F(ShopCartTest, ServerCartRoads) {
    auto list = [](BlockProbe& p) { shop()->getShoppingCartList(p.success<ShopCartList>(), p.failure()); };
    // The count 3 is sent as the quantity, not the item's own quantity of 1, which is why kAdd
    // carries "3".
    auto add = [](BlockProbe& p) { shop()->addGoodsToShopCart(line("12", 19.9), 3, p.done(), p.failure()); };
    // Deleting names the line by its cart id "c7", so the request's only parameter is id=c7 and
    // the goods id "12" is not sent.
    auto remove = [](BlockProbe& p) { shop()->deleteGoods(line("12", 19.9), "c7", p.done(), p.failure()); };
    auto edit = [](BlockProbe& p) { shop()->modifyGoodsNum("12", "c7", 4, p.done(), p.failure()); };
    const TextPairs kAdd{{"id", "12"}, {"quantity", "3"}};
    const TextPairs kDelete{{"id", "c7"}};
    const TextPairs kEdit{{"id", "c7"}, {"quantity", "4"}};

    // Fields in order: name, method, action, params, call, answer, events, outcome. "fail(-,-)" is
    // a failure block given no request and no error; "fail(request,error)" is one given both, as
    // when the connection drops. A body that is no JSON ("<html>") ends in failure with no alert.
    // For "edit 999" and the server's own message, the failure block runs before the alert is up,
    // yet the alert is what stays on screen; a message field in the answer is shown in place of
    // the table's text.
    runRoads({
        {"list 200", "GET", "cart_item!list.action", {}, list, kTwoLines, {"success(request,server 2)"}},
        {"list 401",
         "GET",
         "cart_item!list.action",
         {},
         list,
         status(401),
         {"fail(-,-) after " + std::string(kTimeOut)},
         {.alert = kTimeOut, .tag = 401, .endsLogin = true, .posted = {"orderNumChange", "userLogout"}}},
        {"list other",
         "GET",
         "cart_item!list.action",
         {},
         list,
         status(500),
         {"fail(-,-) after #500"},
         {.alert = "#500"}},
        {"list not JSON", "GET", "cart_item!list.action", {}, list, "<html>", {"fail(-,-)"}},
        {"list no answer", "GET", "cart_item!list.action", {}, list, kDrop, {"fail(request,error)"}},

        {"add 200", "GET", "cart_item!add.action", kAdd, add, status(200), {"done(-)"}},
        {"add 401",
         "GET",
         "cart_item!add.action",
         kAdd,
         add,
         status(401),
         {"fail(-,-) after " + std::string(kTimeOut)},
         {.alert = kTimeOut, .tag = 401, .endsLogin = true, .posted = {"orderNumChange", "userLogout"}}},
        {"add other",
         "GET",
         "cart_item!add.action",
         kAdd,
         add,
         status(500),
         {"fail(-,-) after #500"},
         {.alert = "#500"}},
        {"add no answer", "GET", "cart_item!add.action", kAdd, add, kDrop, {"fail(request,error)"}},

        {"delete 200", "GET", "cart_item!delete.action", kDelete, remove, status(200), {"done(-)"}},
        {"delete 401",
         "GET",
         "cart_item!delete.action",
         kDelete,
         remove,
         status(401),
         {"fail(-,-) after " + std::string(kTimeOut)},
         {.alert = kTimeOut, .tag = 401, .endsLogin = true, .posted = {"orderNumChange", "userLogout"}}},
        {"delete other",
         "GET",
         "cart_item!delete.action",
         kDelete,
         remove,
         status(999),
         {"fail(-,-) after #999"},
         {.alert = "#999"}},
        {"delete no answer",
         "GET",
         "cart_item!delete.action",
         kDelete,
         remove,
         kDrop,
         {"fail(request,error)"}},

        // The cart screens change the line themselves: refusals show nothing,
        // but every one of them ends the caller's wait.
        {"edit 200", "GET", "cart_item!edit.action", kEdit, edit, status(200), {"done(-)"}},
        {"edit 401",
         "GET",
         "cart_item!edit.action",
         kEdit,
         edit,
         status(401),
         {"fail(-,-) after " + std::string(kTimeOut)},
         {.alert = kTimeOut, .tag = 401, .endsLogin = true, .posted = {"orderNumChange", "userLogout"}}},
        // A refusal is told, in the server's words where it gives them.
        {"edit 999",
         "GET",
         "cart_item!edit.action",
         kEdit,
         edit,
         status(999),
         {"fail(-,-)"},
         {.alert = "#999"}},
        {"edit in the server's words",
         "GET",
         "cart_item!edit.action",
         kEdit,
         edit,
         R"({"ResultStatus":601,"message":"商品库存不足"})",
         {"fail(-,-)"},
         {.alert = "商品库存不足"}},
        {"edit no answer", "GET", "cart_item!edit.action", kEdit, edit, kDrop, {"fail(request,error)"}},
    });
    // Logged in, nothing was written to the device cart.
    EXPECT_TRUE(shop()->deviceCart().lines().empty());
}

// The first read is answered after its member has left, and must neither succeed nor fill the
// device cart; the second, with a member logged in again, shows how the server lines are read.
TEST_F(ShopCartTest, ServerLinesAreReadAndAReadWhoseMemberLeftMeanwhileReachesNobody) {
    replyShop("GET", "cart_item!list.action", kTwoLines);
    logIn();
    // The member logs out before the answer arrives: her lines are nobody's
    // now, neither the next member's nor the device cart's.
    BlockProbe left;
    shop()->getShoppingCartList(left.success<ShopCartList>(), left.failure());
    left.issued();
    // The request is already issued at this point, so the clearing happens between the send and
    // the answer.
    TamvoLoginManager::shareManager()->clearMember();
    ASSERT_TRUE(runUntil([&] { return left.settled(); }));
    EXPECT_EQ(left.events, std::vector<std::string>{"fail(-,-)"});
    EXPECT_TRUE(shop()->deviceCart().lines().empty());

    logIn();
    // Plain callbacks instead of a probe, so that the parsed list itself can be inspected; any
    // failure fails the test.
    std::optional<ShopCartList> received;
    shop()->getShoppingCartList([&](const net::Request*, const ShopCartList& list) { received = list; },
                                [](const net::Request*, const net::Error*) { ADD_FAILURE(); });
    ASSERT_TRUE(runUntil([&] { return received.has_value(); }));

    // The server reply's keys map onto the item fields: productid to goodsId, cartid, price to
    // goodsPrice, quantity to goodsNum, totalprice to totalPrice; the raw reply is kept beside the
    // lines.
    EXPECT_EQ(received->source, ShopCartList::Source::server);
    ASSERT_EQ(received->lines.size(), 2u);
    const auto& first = *received->lines[0];
    EXPECT_EQ(first.goodsId(), "12");
    EXPECT_EQ(first.cartid(), "c1");
    EXPECT_EQ(first.goodsPrice(), 19.9);
    EXPECT_EQ(first.goodsNum(), 2);
    EXPECT_EQ(first.totalPrice(), 39.8);
    EXPECT_EQ(received->lines[1]->sign(), "accessories");
    ASSERT_TRUE(received->reply);
    EXPECT_EQ((*received->reply)["cartitem"].size(), 2u);
}

// Nobody is logged in here, so every change goes to the device cart, whose blocks run before the
// call returns: the four events are already recorded without waiting.
TEST_F(ShopCartTest, DeviceCartKeepsOneRowPerGoodsWithExactTotals) {
    BlockProbe probe;
    shop()->addGoodsToShopCart(line("9", 19.9), 1, probe.done(), probe.failure());
    shop()->addGoodsToShopCart(line("9", 19.9), 1, probe.done(), probe.failure());
    // Row "10" ends with 5 pieces, the items' own quantities 2 and 3 added. Its total must be
    // exactly 0.1 * 5; adding the stored totals 0.1 * 2 and 0.1 * 3 in doubles need not give the
    // same value.
    shop()->addGoodsToShopCart(line("10", 0.1, 2), 1, probe.done(), probe.failure());
    // Three more of an existing row: the total follows the unit price.
    shop()->addGoodsToShopCart(line("10", 0.1, 3), 1, probe.done(), probe.failure());
    EXPECT_EQ(probe.events, (std::vector<std::string>{"done(-)", "done(-)", "done(-)", "done(-)"}));

    std::optional<ShopCartList> cart;
    // A device read answers synchronously, with no request (null) and no server reply, so the
    // optional is set by the time the call returns.
    shop()->getShoppingCartList(
        [&](const net::Request* request, const ShopCartList& list) {
            EXPECT_EQ(request, nullptr);
            cart = list;
        },
        probe.failure());
    ASSERT_TRUE(cart);
    EXPECT_EQ(cart->source, ShopCartList::Source::device);
    EXPECT_FALSE(cart->reply);
    ASSERT_EQ(cart->lines.size(), 2u);
    // Ids sort as text: "10" before "9".
    const auto& ten = *cart->lines[0];
    const auto& nine = *cart->lines[1];
    EXPECT_EQ(ten.goodsId(), "10");
    EXPECT_EQ(ten.goodsNum(), 5);
    EXPECT_EQ(ten.totalPrice(), 0.1 * 5);
    EXPECT_EQ(nine.goodsId(), "9");
    EXPECT_EQ(nine.goodsNum(), 2);
    EXPECT_EQ(nine.totalPrice(), 19.9 * 2);
    EXPECT_EQ(nine.goodsPrice(), 19.9);
    EXPECT_EQ(nine.goodsName(), "商品9");
    EXPECT_EQ(nine.goodsImage(), "img/9.jpg");
    // Device rows come back selected and without a cart id, since the server never saw them.
    EXPECT_TRUE(nine.isSelect());
    EXPECT_TRUE(nine.cartid().empty());
    // The device road never asks the server.
    EXPECT_EQ(server().requestCount(), 0u);
}

// Two rows are put in first; the cases run in order on the same cart, so the second delete of "7"
// fails because the first removed it.
TEST_F(ShopCartTest, DeviceCartChangesReportWhetherTheyHappened) {
    auto ignore = [](const net::Request*) {};
    auto ignoreFailure = [](const net::Request*, const net::Error*) {};
    shop()->addGoodsToShopCart(line("9", 19.9), 1, ignore, ignoreFailure);
    shop()->addGoodsToShopCart(line("7", 3.5), 1, ignore, ignoreFailure);

    struct Case {
        std::string name;
        std::function<void(BlockProbe&)> call;
        std::string event;
    };
    // A change that finds no row for its goods id ends in the failure block with no request and no
    // error, rather than in done.
    const std::vector<Case> cases = {
        {"quantity of a row",
         [](BlockProbe& p) { shop()->modifyGoodsNum("9", "", 3, p.done(), p.failure()); }, "done(-)"},
        {"quantity without a row",
         [](BlockProbe& p) { shop()->modifyGoodsNum("404", "", 3, p.done(), p.failure()); }, "fail(-,-)"},
        {"delete a row",
         [](BlockProbe& p) { shop()->deleteGoods(line("7", 3.5), "", p.done(), p.failure()); }, "done(-)"},
        {"delete without a row",
         [](BlockProbe& p) { shop()->deleteGoods(line("7", 3.5), "", p.done(), p.failure()); }, "fail(-,-)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BlockProbe probe;
        c.call(probe);
        probe.issued();
        // Device changes settle during the call itself, with nothing run in between.
        EXPECT_TRUE(probe.settled());
        EXPECT_EQ(probe.events, std::vector<std::string>{c.event});
    }

    // Of the two rows only "9" remains, its quantity set to 3 and its total recomputed as 19.9 *
    // 3.
    const auto lines = shop()->deviceCart().lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->goodsId(), "9");
    EXPECT_EQ(lines[0]->goodsNum(), 3);
    EXPECT_EQ(lines[0]->totalPrice(), 19.9 * 3);

    // After a merge, the merged rows leave together.
    EXPECT_EQ(shop()->deviceCart().removeAll({"404"}), ShopCartStore::Result::noSuchRow);
    EXPECT_EQ(shop()->deviceCart().removeAll({"404", "9"}), ShopCartStore::Result::saved);
    EXPECT_TRUE(shop()->deviceCart().lines().empty());
}

// The rows are kept in the object store's file under the documents folder, so a store opened on
// that file sees row "9" with its 2 pieces.
TEST_F(ShopCartTest, DeviceCartSurvivesAProgramRestart) {
    shop()->addGoodsToShopCart(line("9", 19.9), 1, {}, {});
    shop()->addGoodsToShopCart(line("9", 19.9), 1, {}, {});

    // A second process opens the same file on its own.
    auto reopened = std::make_shared<store::ObjectStore>(
        base::documentsDir() / TamvoNetManager::kStoreFileName, TamvoNetManager::objectModel());
    // The reopened store is read through a fresh ShopCartStore, apart from the manager's own
    // instance.
    const auto lines = ShopCartStore(reopened).lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->goodsId(), "9");
    EXPECT_EQ(lines[0]->goodsNum(), 2);
    EXPECT_EQ(lines[0]->totalPrice(), 19.9 * 2);
}

// With a folder in the store file's place, the three changes each end in fail(-,-), while the list
// still succeeds with an empty device cart ("device 0").
TEST_F(ShopCartTest, AStoreThatCannotBeOpenedFailsEveryChange) {
    // A folder where the store file should be.
    std::filesystem::create_directories(base::documentsDir() / TamvoNetManager::kStoreFileName);
    BlockProbe probe;
    shop()->addGoodsToShopCart(line("9", 19.9), 1, probe.done(), probe.failure());
    shop()->modifyGoodsNum("9", "", 2, probe.done(), probe.failure());
    shop()->deleteGoods(line("9", 19.9), "", probe.done(), probe.failure());
    shop()->getShoppingCartList(probe.success<ShopCartList>(), probe.failure());
    EXPECT_EQ(probe.events,
              (std::vector<std::string>{"fail(-,-)", "fail(-,-)", "fail(-,-)", "success(-,device 0)"}));
}

// The merge posts the lines as a JSON array of goods id and quantity in the order given, in the
// form field cartItems. Only the 200 road posts "reloadShopChart"; a refusal, a 500 or a drop
// fails with nothing on screen.
TEST_F(ShopCartTest, MergeRoads) {
    const std::vector<std::shared_ptr<TamvoShopCartItem>> lines = {shared(line("10", 1.0, 1)),
                                                                   shared(line("9", 2.0, 2))};
    auto merge = [lines](BlockProbe& p) { shop()->putIntoCart(lines, p.done(), p.failure()); };
    const std::string kItems = R"([{"id":"10","quantity":1},{"id":"9","quantity":2}])";
    const TextPairs kForm{{"cartItems", kItems}};

    runRoads({
        {"merge 200",
         "POST",
         "cart_item!merger.action",
         kForm,
         merge,
         status(200),
         {"done(-)"},
         {.posted = {"reloadShopChart"}}},
        {"merge 999", "POST", "cart_item!merger.action", kForm, merge, status(999), {"fail(-,-)"}},
        {"merge other", "POST", "cart_item!merger.action", kForm, merge, status(500), {"fail(-,-)"}},
        {"merge no answer", "POST", "cart_item!merger.action", kForm, merge, kDrop, {"fail(request,error)"}},
    });
    // Counted over the whole test, so the refused and dropped merges posted no reload of their
    // own.
    EXPECT_EQ(postCount("reloadShopChart"), 1);
}

// An empty cart is still sent, as an empty JSON array, and the reload is already posted when the
// success block runs: the count read inside the block is 1, not 0.
TEST_F(ShopCartTest, MergeOfAnEmptyCartSendsAnEmptyListAndAnnouncesTheReloadFirst) {
    replyShopStatus("POST", "cart_item!merger.action", 200);
    logIn();
    int reloadsAtSuccess = -1;
    shop()->putIntoCart({}, [&](const net::Request*) { reloadsAtSuccess = postCount("reloadShopChart"); },
                        {});
    ASSERT_TRUE(runUntil([&] { return reloadsAtSuccess >= 0; }));
    EXPECT_EQ(reloadsAtSuccess, 1);
    const auto requests = shopRequests("POST", "cart_item!merger.action");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(requests[0].formValue("cartItems")), nlohmann::json::array());
}

// Three requests refused with 401 at once end the login once: one alert, one pair of notifications
// and the member's fields cleared.
TEST_F(ShopCartTest, ThreeTimedOutRequestsEndTheLoginOnceAndClearTheMember) {
    replyShopStatus("GET", "cart_item!list.action", 401);
    replyShopStatus("GET", "cart_item!add.action", 401);
    replyShopStatus("GET", "receiver!list.action", 401);
    logIn("1001", 501);
    // These fields are set so that the checks below can show the session's end cleared every one
    // of them.
    auto login = TamvoLoginManager::shareManager();
    login->setIsAdmin(true);
    login->setUserNickName("老王");
    login->setImagePath("http://host/a.png");
    login->setCredits("120");
    login->setCredits1("7");
    login->setEmailString("w@example.com");

    std::vector<std::string> failures;
    // Records whether the block was given a request or an error, and whether the member was still
    // logged in when it ran.
    auto failed = [&](const net::Request* request, const net::Error* error) {
        failures.push_back(std::string(request || error ? "with values" : "(-,-)") +
                           (login->isLogin() ? " logged in" : " logged out"));
    };
    // A screen that hears of the logout and asks again must find no member to ask for,
    // or its own 401 brings a second alert.
    auto heard = std::make_shared<std::vector<std::string>>();
    // Observers note whether a member is still logged in when each notification arrives: the
    // member must already be cleared by then.
    for (const char* name : {"orderNumChange", "userLogout"})
        base::NotificationCenter::defaultCenter().addObserver(
            this, name, [heard, login](const base::Notification& n) {
                heard->push_back(n.name + (login->isLogin() ? " logged in" : " logged out"));
            });
    shop()->getShoppingCartList({}, failed);
    shop()->addGoodsToShopCart(line("9", 1), 1, {}, failed);
    shop()->getAddressList({}, failed);
    ASSERT_TRUE(runUntil([&] { return failures.size() == 3; }));
    settle();

    // All three failures get neither request nor error, and each runs after the logout.
    EXPECT_EQ(failures, std::vector<std::string>(3, "(-,-) logged out"));
    EXPECT_EQ(shopNotifications(), (std::vector<std::string>{"orderNumChange", "userLogout"}));
    // The first notification posted carries an int object whose value is 0.
    ASSERT_NE(posted()[0].objectAs<int>(), nullptr);
    EXPECT_EQ(*posted()[0].objectAs<int>(), 0);
    EXPECT_EQ(*heard, (std::vector<std::string>{"orderNumChange logged out", "userLogout logged out"}));

    // Three refusals still leave a single alert on screen and none waiting behind it.
    const auto alert = visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "提示");
    EXPECT_EQ(alert->message, "登录超时，请重新登录");
    EXPECT_EQ(alert->buttons, std::vector<std::string>{"确定"});
    EXPECT_EQ(alert->tag, 401);
    EXPECT_EQ(waitingAlertCount(), 0u);

    EXPECT_FALSE(login->isLogin());
    EXPECT_FALSE(login->isAdmin());
    EXPECT_EQ(login->userID(), "");
    EXPECT_EQ(login->bbsId(), 0);
    EXPECT_EQ(login->userNickName(), "");
    EXPECT_EQ(login->imagePath(), "");
    EXPECT_EQ(login->credits(), "");
    EXPECT_EQ(login->credits1(), "");
    EXPECT_EQ(login->emailString(), "");

    // Its button leads to the login screen.
    ASSERT_TRUE(pressAlertButton(0));
    EXPECT_EQ(shopNotifications().back(), "pushToLogin");
}

// Every shop operation is run logged in against four answers: a body that is no JSON, an HTML 500
// page, status 777 and a dropped connection. Each must send its request once and end in exactly
// one block.
TEST_F(ShopCartTest, EveryOperationEndsInOneBlockWhateverTheAnswer) {
    using Json = nlohmann::json;
    // Builds a call for operations that take a parameter object first:
    // withParams(&Manager::addAddress, done) calls addAddress with empty parameters, the probe's
    // done block and its failure block.
    auto withParams = [](auto operation, auto success) {
        return [operation, success](BlockProbe& p) { (*shop().*operation)({}, (p.*success)(), p.failure()); };
    };
    auto done = &BlockProbe::done;
    auto json = &BlockProbe::success<Json>;
    // Saving a pre-order or a package takes a second failure block, tagged "notSent", besides the
    // usual one.
    auto preOrder = [](BlockProbe& p) {
        shop()->savePreOrder({}, p.success<std::string>(), p.failure(), p.failure("notSent"));
    };
    auto package = [](BlockProbe& p) {
        shop()->saveCombo({}, {"front", "back"}, p.success<std::string>(), p.failure(), p.failure("notSent"));
    };
    // Pre-order and package are listed twice: once with the unpaid-orders read answered with none
    // and the bad answer on the save, once with the bad answer on the read itself, which must
    // still end the call in one block.
    expectEveryAnswerEndsInOneBlock(
        {
            {"cart", "GET", "cart_item!list.action",
             [](BlockProbe& p) { shop()->getShoppingCartList(p.success<ShopCartList>(), p.failure()); }},
            {"add to cart", "GET", "cart_item!add.action",
             [](BlockProbe& p) { shop()->addGoodsToShopCart(line("12", 19.9), 3, p.done(), p.failure()); }},
            {"delete from cart", "GET", "cart_item!delete.action",
             [](BlockProbe& p) { shop()->deleteGoods(line("12", 19.9), "c7", p.done(), p.failure()); }},
            {"quantity", "GET", "cart_item!edit.action",
             [](BlockProbe& p) { shop()->modifyGoodsNum("12", "c7", 4, p.done(), p.failure()); }},
            {"merge", "POST", "cart_item!merger.action",
             [](BlockProbe& p) { shop()->putIntoCart({shared(line("9", 2.0))}, p.done(), p.failure()); }},
            {"orders", "GET", "order!listForOrder.action",
             [](BlockProbe& p) { shop()->getOrderList({}, p.success<Manager::Lines>(), p.failure()); }},
            {"cancel order", "POST", "order!invalid.action",
             [](BlockProbe& p) { shop()->deleteOrder("88", p.done(), p.failure()); }},
            {"save order", "POST", "order!save.action",
             [](BlockProbe& p) { shop()->saveOrder({}, p.success<std::string>(), p.failure()); }},
            {"save pre-order", "POST", "order!savePreOrder.action", preOrder, {kNoUnpaidOrders}},
            {"save package", "POST", "order!saveCombo.action", package, {kNoUnpaidOrders}},
            // The unpaid orders they read first.
            {"save pre-order's read", "GET", "order!listForOrder.action", preOrder},
            {"save package's read", "GET", "order!listForOrder.action", package},
            {"pay", "POST", "order!pay.action",
             [](BlockProbe& p) { shop()->payOrder({}, p.success<Json>(), p.failure()); }},
            {"payment methods", "GET", "payment_config!list.action",
             [](BlockProbe& p) { shop()->getPayList(p.success<Json>(), p.failure()); }},
            {"order counts", "GET", "order!getOrderNumber.action",
             [](BlockProbe& p) { shop()->getUnreadNum(p.success<Json>(), p.failure()); }},
            {"shipments", "GET", "shipping!getShippingList.action",
             withParams(&Manager::getLogistList, json)},
            {"route", "GET", "order!routeQuery.action", withParams(&Manager::getlogistInfo, json)},
            {"addresses", "GET", "receiver!list.action",
             [](BlockProbe& p) { shop()->getAddressList(p.success<Manager::Addresses>(), p.failure()); }},
            {"add address", "POST", "receiver!add.action", withParams(&Manager::addAddress, done)},
            {"edit address", "POST", "receiver!edit.action",
             [](BlockProbe& p) { shop()->modifyAddress(TamvoAddressItem{}, p.done(), p.failure()); }},
            {"delete address", "GET", "receiver!delete.action",
             [](BlockProbe& p) { shop()->deleteAddress("5", p.done(), p.failure()); }},
            {"default address", "POST", "receiver!def.action",
             [](BlockProbe& p) { shop()->setDefultAddress(TamvoAddressItem{}, p.done(), p.failure()); }},
            {"regions", "GET", "area!all.action",
             [](BlockProbe& p) { shop()->getAllAddressList(p.success<Json>(), p.failure()); }},
            {"password", "POST", "member!modPassword.action", withParams(&Manager::modifyPassWord, done)},
            {"retrieval code", "POST", "findpassword!findSmsCode.action",
             withParams(&Manager::comfirmPassWord, json)},
            {"new password", "POST", "findpassword!editPassWord.action",
             withParams(&Manager::findPassword, done)},
            {"feedback", "POST", "leave_message!save.action", withParams(&Manager::postFeeBack, done)},
            {"stores", "POST", "store_manager!list.action",
             [](BlockProbe& p) { shop()->searchPhone({}, p.success<Manager::Stores>(), p.failure()); }},
            {"comment", "POST", "comment!save.action", withParams(&Manager::comment, done)},
            {"show order", "POST", "show_order!save.action",
             [](BlockProbe& p) { shop()->baskOrder({}, {"picture"}, p.done(), p.failure()); }},
            {"coupons", "GET", "coupon!getCouponList.action", withParams(&Manager::getCouponList, json)},
            {"favourites", "GET", "favourite!list.action",
             [](BlockProbe& p) { shop()->getAttentionLis(p.success<Json>(), p.failure()); }},
            {"messages", "POST", "message_center!getMessagePage.action",
             [](BlockProbe& p) { shop()->getSysMessage({}, p.success<Manager::Messages>(), p.failure()); }},
        },
        Api::shop, true);
}

}  // namespace shop_cart_manager_test
