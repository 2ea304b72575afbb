/*
 * Lists, one row per operation, each manager call that needs a logged-in member, whether on the
 * shop API or the forum API. Each row records the HTTP method and action the request should carry,
 * plus a call that issues the request through a BlockProbe's callbacks. Some rows also name a read
 * the operation makes first on the same API. The rows are data only: tests loop over
 * memberOperations(), answer each row's request, and check that every operation ends the same way.
 */
#pragma once
// Every manager operation of either API whose request needs a member, as the
// screens call them, each with its method and action: the rows of the tests
// that hold every such operation to one way of ending.

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "BlockProbe.h"
#include "services/TamvoAddressItem.h"
#include "services/TamvoForumManager.h"
#include "services/TamvoFriendManager.h"
#include "services/TamvoHomeManager.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoProductManager.h"
#include "services/TamvoShopCartItem.h"
#include "services/TamvoShopCartManager.h"

namespace member_operations {

using testing_support::BlockProbe;

// The accessors fetch the shared manager at each call rather than capture it, so a row's lambda
// reaches whatever instance the accessor returns at the moment the row runs.
inline auto shop() {
    return TamvoShopCartManager::shopCartManager();
}
inline auto forum() {
    return TamvoForumManager::shareManager();
}
inline auto friends() {
    return TamvoFriendManager::shareManager();
}
inline auto products() {
    return TamvoProductManager::shareManager();
}
inline auto login() {
    return TamvoLoginManager::shareManager();
}

// One line of goods 12 with quantity 1, shared by the add-to-cart and delete-from-cart rows.
inline TamvoShopCartItem cartLine() {
    TamvoShopCartItem line;
    line.setGoodsId("12");
    line.setGoodsNum(1);
    return line;
}

// The length argument keeps the embedded zero byte; building from the bare literal would stop the
// string at that byte. Used as the upload payload in the package, show-order, reply and
// profile-picture rows.
inline const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10);

// Which of the two APIs a row's request goes to.
enum class Api { shop, forum };

// One row: a readable name, where and how the request is sent, and how to issue it.
struct MemberOperation {
    // Shown in test output to tell rows apart.
    std::string name;
    Api api;
    // The HTTP method the request is expected to use, as text such as "GET" or "POST".
    std::string method;
    // The action path expected on the chosen API; several rows share one action, for example the
    // two favourite deletions and the two coupon lists.
    std::string action;
    // Issues the operation with callbacks taken from the probe, so the probe records whichever
    // callback fires.
    std::function<void(BlockProbe&)> call;
    // What it asks (of the same API) before its own request.
    std::vector<testing_support::ReadFirst> readsFirst = {};
};

// Every operation family whose request needs a member, as the screens call them.
inline std::vector<MemberOperation> memberOperations() {
    // Paging parameters for the rows that send a page; those rows capture `page` by value, so the
    // lambdas stay valid after this function returns.
    const net::Params page{{"pageSize", "10"}, {"pageNo", "1"}};
    // The rows are grouped by the screen area that calls them, shop rows first and forum rows
    // after.
    return {
        // The shop's cart, orders and payment.
        {"cart", Api::shop, "GET", "cart_item!list.action",
         [](BlockProbe& p) { shop()->getShoppingCartList(p.success<ShopCartList>(), p.failure()); }},
        {"add to cart", Api::shop, "GET", "cart_item!add.action",
         [](BlockProbe& p) { shop()->addGoodsToShopCart(cartLine(), 1, p.done(), p.failure()); }},
        {"delete from cart", Api::shop, "GET", "cart_item!delete.action",
         [](BlockProbe& p) { shop()->deleteGoods(cartLine(), "c7", p.done(), p.failure()); }},
        {"quantity", Api::shop, "GET", "cart_item!edit.action",
         [](BlockProbe& p) { shop()->modifyGoodsNum("12", "c7", 2, p.done(), p.failure()); }},
        {"merge", Api::shop, "POST", "cart_item!merger.action",
         [](BlockProbe& p) { shop()->putIntoCart({}, p.done(), p.failure()); }},
        {"orders", Api::shop, "GET", "order!listForOrder.action",
         [](BlockProbe& p) {
             // An order type is passed because the order list call takes its query as parameters.
             shop()->getOrderList({{"orderType", "0"}}, p.success<TamvoShopCartManager::Lines>(),
                                  p.failure());
         }},
        {"cancel order", Api::shop, "POST", "order!invalid.action",
         [](BlockProbe& p) { shop()->deleteOrder("7", p.done(), p.failure()); }},
        {"save order", Api::shop, "POST", "order!save.action",
         [](BlockProbe& p) {
             // The success callback receives a string, the order id, as in the order tests.
             shop()->saveOrder({{"cartItemIds", "1"}}, p.success<std::string>(), p.failure());
         }},
        {"pre-order",
         Api::shop,
         "POST",
         "order!savePreOrder.action",
         [](BlockProbe& p) {
             // savePreOrder takes a second failure callback, for when nothing is sent. Both are
             // plain failures here, so either path is recorded under the same label. The row's
             // readsFirst entry answers the unpaid-orders read this save makes first.
             shop()->savePreOrder({{"goodsId", "1"}}, p.success<std::string>(), p.failure(), p.failure());
         },
         {testing_support::kNoUnpaidOrders}},
        {"package order",
         Api::shop,
         "POST",
         "order!saveCombo.action",
         [](BlockProbe& p) {
             // Two images are passed, so the upload is a multipart request. Like the pre-order, it
             // reads the unpaid orders first and takes two failure callbacks.
             shop()->saveCombo({{"name", "王"}}, {kJpeg, kJpeg}, p.success<std::string>(), p.failure(),
                               p.failure());
         },
         {testing_support::kNoUnpaidOrders}},
        {"pay", Api::shop, "POST", "order!pay.action",
         [](BlockProbe& p) {
             // The payment answer is delivered as raw JSON.
             shop()->payOrder({{"id", "7"}}, p.success<nlohmann::json>(), p.failure());
         }},
        {"order counts", Api::shop, "GET", "order!getOrderNumber.action",
         [](BlockProbe& p) { shop()->getUnreadNum(p.success<nlohmann::json>(), p.failure()); }},
        {"shipments", Api::shop, "GET", "shipping!getShippingList.action",
         [](BlockProbe& p) { shop()->getLogistList({}, p.success<nlohmann::json>(), p.failure()); }},
        {"route", Api::shop, "GET", "order!routeQuery.action",
         [](BlockProbe& p) {
             // Same order id as the other order rows.
             shop()->getlogistInfo({{"id", "7"}}, p.success<nlohmann::json>(), p.failure());
         }},
        // Addresses, account and the member's lists.
        {"addresses", Api::shop, "GET", "receiver!list.action",
         [](BlockProbe& p) {
             // The address list comes back as the manager's Addresses type.
             shop()->getAddressList(p.success<TamvoShopCartManager::Addresses>(), p.failure());
         }},
        {"add address", Api::shop, "POST", "receiver!add.action",
         [](BlockProbe& p) {
             // The key "userNmae" is what addAddress is called with here.
             shop()->addAddress({{"userNmae", "王"}}, p.done(), p.failure());
         }},
        {"edit address", Api::shop, "POST", "receiver!edit.action",
         [](BlockProbe& p) { shop()->modifyAddress(TamvoAddressItem(), p.done(), p.failure()); }},
        {"delete address", Api::shop, "GET", "receiver!delete.action",
         [](BlockProbe& p) { shop()->deleteAddress("3", p.done(), p.failure()); }},
        {"default address", Api::shop, "POST", "receiver!def.action",
         [](BlockProbe& p) { shop()->setDefultAddress(TamvoAddressItem(), p.done(), p.failure()); }},
        {"password", Api::shop, "POST", "member!modPassword.action",
         [](BlockProbe& p) {
             // Only one field is sent; the row tests how the call ends, not what the form holds.
             shop()->modifyPassWord({{"oldPassword", "a"}}, p.done(), p.failure());
         }},
        {"comment", Api::shop, "POST", "comment!save.action",
         [](BlockProbe& p) {
             // The key uses the dotted form that the comment action takes.
             shop()->comment({{"comment.content", "好"}}, p.done(), p.failure());
         }},
        {"show order", Api::shop, "POST", "show_order!save.action",
         [](BlockProbe& p) {
             // A single image goes with the show-order text.
             shop()->baskOrder({{"showOrder.content", "好"}}, {kJpeg}, p.done(), p.failure());
         }},
        {"coupons", Api::shop, "GET", "coupon!getCouponList.action",
         [](BlockProbe& p) {
             // This row calls the shop manager; the next row reaches the same action through the
             // login manager.
             shop()->getCouponList({{"status", "0"}}, p.success<nlohmann::json>(), p.failure());
         }},
        {"checkout coupons", Api::shop, "GET", "coupon!getCouponList.action",
         [](BlockProbe& p) {
             // Same action as "coupons" but through the login manager, whose callback is complete
             // rather than success.
             login()->getCouponList({{"status", "0"}}, p.complete<TamvoLoginManager::Coupons>(), p.failure());
         }},
        {"favourites", Api::shop, "GET", "favourite!list.action",
         [](BlockProbe& p) { shop()->getAttentionLis(p.success<nlohmann::json>(), p.failure()); }},
        {"shop messages", Api::shop, "POST", "message_center!getMessagePage.action",
         [](BlockProbe& p) {
             // Shop messages go by POST, unlike most shop reads.
             shop()->getSysMessage({}, p.success<TamvoShopCartManager::Messages>(), p.failure());
         }},
        {"points", Api::shop, "GET", "member!getPoint.action",
         [](BlockProbe& p) { login()->getGradeInfo(p.done(), p.failure()); }},
        {"sign-in", Api::shop, "GET", "registr.action",
         [](BlockProbe& p) {
             // The home manager's sign-in call, with a finish callback in place of done.
             TamvoHomeManager::shareManager()->getSignEveryDayInfo(p.finish(), p.failure());
         }},
        // The catalogue's member parts.
        {"mark favourite", Api::shop, "GET", "favourite!add.action",
         [](BlockProbe& p) { products()->addItemToFavorProductArray("12", p.done(), p.failure()); }},
        {"unmark favourite", Api::shop, "GET", "favourite!delete.action",
         [](BlockProbe& p) { products()->removeItemFromFavorProductArray("12", p.done(), p.failure()); }},
        {"is favourite", Api::shop, "GET", "favourite!isFavourite.action",
         [](BlockProbe& p) {
             // getIslike answers through complete rather than success.
             products()->getIslike({{"id", "12"}}, p.complete(), p.failure());
         }},
        {"remove favourite", Api::shop, "GET", "favourite!delete.action",
         [](BlockProbe& p) {
             // removeLike sends the same action as "unmark favourite", but with parameters rather
             // than a bare id.
             products()->removeLike({{"id", "12"}}, p.done(), p.failure());
         }},
        {"show-order reply", Api::shop, "POST", "show_order!reply.action",
         [](BlockProbe& p) {
             // The show-order reply ends with finish.
             products()->replyShowOrderItemWith({{"id", "4"}}, p.finish(), p.failure());
         }},
        // The forum's member actions.
        {"collect", Api::forum, "GET", "addColl.action",
         [](BlockProbe& p) { forum()->postCollect(9, p.done(), p.failure()); }},
        {"uncollect", Api::forum, "GET", "delColl.action",
         [](BlockProbe& p) { forum()->cancelPostCollect(9, p.done(), p.failure()); }},
        {"is collected", Api::forum, "GET", "isExistsColl.action",
         [](BlockProbe& p) {
             // The forum's collected-check answers through complete.
             forum()->getPostCollect({{"topicid", "9"}}, p.complete(), p.failure());
         }},
        {"vote", Api::forum, "GET", "vote.action",
         [](BlockProbe& p) { forum()->postVote(9, 1, 0, p.done(), p.failure()); }},
        {"new thread", Api::forum, "POST", "saveTopic.action",
         [](BlockProbe& p) {
             // An empty image list: a thread posted with no pictures.
             forum()->postNewPost({{"title", "标题"}}, {}, p.done(), p.failure());
         }},
        {"reply", Api::forum, "POST", "replyTopic.action",
         [](BlockProbe& p) {
             // The reply carries one image.
             forum()->replayPost({{"topicId", "9"}}, {kJpeg}, p.done(), p.failure());
         }},
        {"ask a friend", Api::forum, "GET", "applyFrind.action",
         [](BlockProbe& p) {
             // A friend request goes through the forum manager, not the friend manager.
             forum()->applyFriend({{"userid", "3"}}, p.done(), p.failure());
         }},
        {"forum messages", Api::forum, "POST", "message.action",
         [page](BlockProbe& p) {
             // Sends the captured page parameters, and gets the forum manager's Messages type
             // back.
             forum()->getMessage(page, p.complete<TamvoForumManager::Messages>(), p.failure());
         }},
        {"unread counts", Api::forum, "POST", "getCount.action",
         [](BlockProbe& p) { forum()->getUnreadNum(p.complete(), p.failure()); }},
        {"message read", Api::forum, "POST", "read.action",
         [](BlockProbe& p) {
             // Marks one message read; complete receives the answer.
             forum()->updataReadStatue({{"messageId", "5"}}, p.complete(), p.failure());
         }},
        {"profile", Api::forum, "POST", "getMemberInfo.action",
         [](BlockProbe& p) { forum()->getPersonInfo(p.complete(), p.failure()); }},
        {"profile with picture", Api::forum, "POST", "updateMember.action",
         [](BlockProbe& p) {
             // postPicture and the next row share updateMember.action: one sends an image with the
             // fields, the other sends the fields alone.
             forum()->postPicture(kJpeg, {{"name", "小明"}}, p.complete(), p.failure());
         }},
        {"profile fields", Api::forum, "POST", "updateMember.action",
         [](BlockProbe& p) {
             // Only the fields, ending in done.
             forum()->postPersonInfo({{"name", "小明"}}, p.done(), p.failure());
         }},
        // The forum's friends, messages and the member's lists.
        {"friends", Api::forum, "GET", "listFrind.action",
         [](BlockProbe& p) { friends()->getFriendList({}, p.finished(), p.error()); }},
        {"collected threads", Api::forum, "GET", "collList.action",
         [page](BlockProbe& p) { friends()->getMineCollectList(page, p.finished(), p.error()); }},
        {"my threads", Api::forum, "GET", "myTopic.action",
         [page](BlockProbe& p) { friends()->getMyPostList(page, p.finished(), p.error()); }},
        {"my replies", Api::forum, "GET", "myReplyTopic.action",
         [page](BlockProbe& p) { friends()->getMyReplyList(page, p.finished(), p.error()); }},
        {"add group", Api::forum, "POST", "addFrindGroup.action",
         [](BlockProbe& p) { friends()->addGroupWithGroupName("同事", p.finished(), p.error()); }},
        {"delete group", Api::forum, "GET", "delFrindGroup.action",
         [](BlockProbe& p) { friends()->deleteGroupWithGroupId(2, p.finished(), p.error()); }},
        {"rename group", Api::forum, "POST", "modFrindGroup.action",
         [](BlockProbe& p) { friends()->modifyGroupNameWithGroupId(2, "家人", p.finished(), p.error()); }},
        {"delete friend", Api::forum, "GET", "delFrind.action",
         [](BlockProbe& p) { friends()->deleFriendWithFriendId(3, p.finished(), p.error()); }},
        {"friend requests", Api::forum, "GET", "listApplyFrind.action",
         [](BlockProbe& p) { friends()->getUnVerifyFriendList({}, p.finished(), p.error()); }},
        {"refuse friend", Api::forum, "GET", "refuseFrind.action",
         [](BlockProbe& p) {
             // The friend manager's calls end in finished or error rather than success or failure.
             friends()->rejectAddFriend({{"frindid", "3"}}, p.finished(), p.error());
         }},
        {"accept friend", Api::forum, "GET", "acceptFrind.action",
         [](BlockProbe& p) {
             // Same parameter key as the refusal, on the accept action.
             friends()->acceptAddFriend({{"frindid", "3"}}, p.finished(), p.error());
         }},
        {"private message", Api::forum, "POST", "sendSms.action",
         [](BlockProbe& p) {
             // A private message goes by POST with its text in "msg".
             friends()->sendMsgToFriendWith({{"msg", "你好"}}, p.finished(), p.error());
         }},
        {"move friend", Api::forum, "POST", "moveFrind.action",
         [](BlockProbe& p) {
             // Unlike the other friend manager rows, moveFriendGroup takes complete and failure.
             friends()->moveFriendGroup({{"friendId", "3"}}, p.complete(), p.failure());
         }},
    };
}

}  // namespace member_operations
