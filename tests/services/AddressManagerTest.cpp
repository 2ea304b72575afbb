// Addresses, the region tree, password, feedback, store, comment, coupon,
// favourite and message requests of the shop manager, each road against the
// fake server, and the show-order upload.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "ShopCartRoads.h"
#include "base/Folders.h"
#include "base/PropertyList.h"
#include "services/TamvoAddressItem.h"
#include "services/TamvoSessionEnd.h"

namespace address_manager_test {

using namespace testing_support;
using Manager = TamvoShopCartManager;

namespace {

// The session-end message. It is the expected alert whenever a logged-in member is answered 401.
constexpr const char* kTimeOut = TamvoSessionEnd::kMessage;
// An event written as "X after A" means the block recorded X after alert A was shown. Where an
// alert is expected but the event has no "after", the block ran first.
const std::string kAfterTimeOut = std::string(" after ") + kTimeOut;
// The alert expected for status 999 on add, edit and comment; list and reset answer 999 with a
// failure and no alert.
constexpr const char* kSystemError = "系统错误,请联系管理员";

// The fixed item used by the edit and default roads. It has no street detail and isdefual is true,
// which kEdit expects as receiver.isDefault "1" with no receiver.address field.
TamvoAddressItem address() {
    TamvoAddressItem item;
    item.setOpertionId("a1");
    item.setName("张三");
    item.setPhone("13800138000");
    item.setZipcode("100000");
    item.setAreaid("110101");
    item.setIsdefual(true);
    return item;
}

// A four-byte prefix placed before each picture. The upload check strips exactly kJpeg.size()
// bytes to read back the digit that follows it.
const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4);

}  // namespace

// A road lists, in order: name, HTTP method, path, the form fields the server must receive, the
// call, the fake server's answer, the events the blocks record, and optional effects (alert,
// title, tag, ended login, posted notifications, logged out).
TEST_F(ShopCartTest, AddressRoads) {
    auto list = [](BlockProbe& p) { shop()->getAddressList(p.success<Manager::Addresses>(), p.failure()); };
    // An empty street address is not sent.
    auto add = [](BlockProbe& p) {
        // The manager renames userNmae, telPhone, postCode and address to the receiver.* and
        // areaId fields, and drops the unknown key, as kAdd shows.
        shop()->addAddress({{"userNmae", "张三"},
                            {"telPhone", "13800138000"},
                            {"postCode", "100000"},
                            {"address", "110101"},
                            {"addressDetail", ""},
                            {"unknown", "x"}},
                           p.done(), p.failure());
    };
    // Exactly the four renamed fields. Nothing is sent for the empty addressDetail or for
    // "unknown".
    const TextPairs kAdd{{"receiver.name", "张三"},
                         {"receiver.mobile", "13800138000"},
                         {"receiver.zipCode", "100000"},
                         {"areaId", "110101"}};
    // With only two keys given, only areaId and receiver.address are sent, so absent keys produce
    // no empty fields.
    auto addWithStreet = [](BlockProbe& p) {
        shop()->addAddress({{"address", "110101"}, {"addressDetail", "长安街1号"}}, p.done(), p.failure());
    };
    auto edit = [](BlockProbe& p) { shop()->modifyAddress(address(), p.done(), p.failure()); };
    // Adding a street and clearing the default flag makes the edit send receiver.address and
    // receiver.isDefault "0".
    auto editWithStreet = [](BlockProbe& p) {
        auto item = address();
        item.setAddressDetail("长安街1号");
        item.setIsdefual(false);
        shop()->modifyAddress(item, p.done(), p.failure());
    };
    // The item's fields plus id, taken from opertionId, and isDefault "1", taken from isdefual
    // true.
    const TextPairs kEdit{{"receiver.name", "张三"},
                          {"receiver.mobile", "13800138000"},
                          {"receiver.zipCode", "100000"},
                          {"areaId", "110101"},
                          {"id", "a1"},
                          {"receiver.isDefault", "1"}};
    auto remove = [](BlockProbe& p) { shop()->deleteAddress("a1", p.done(), p.failure()); };
    // Although setDefultAddress takes the whole item, kId shows that only its id is posted.
    auto makeDefault = [](BlockProbe& p) { shop()->setDefultAddress(address(), p.done(), p.failure()); };
    const TextPairs kId{{"id", "a1"}};
    // A two-address list. The event success(request,2) records the request and the number of
    // addresses delivered.
    const std::string kTwo = R"({"ResultStatus":200,"list":[{"id":"a1","isdefual":true},{"id":"a2"}]})";

    // A 401 while logged in shows kTimeOut, sets tag 401, ends the login and posts orderNumChange
    // and userLogout, and only then fails. Logged out, the same 401 just fails and leaves tag 0.
    // The list fails silently on 999 and 500. Add and edit alert kSystemError on 999 and the
    // unknown-error text on 500 or on a non-JSON "<html>" reply. Add 408 alerts with an empty
    // title. Dropped answers pass both the request and the error to fail, with no alert.
    runRoads({
        {"list 200", "GET", "receiver!list.action", {}, list, kTwo, {"success(request,2)"}},
        {"list 401",
         "GET",
         "receiver!list.action",
         {},
         list,
         status(401),
         {"fail(-,-)" + kAfterTimeOut},
         {.alert = kTimeOut, .tag = 401, .endsLogin = true, .posted = {"orderNumChange", "userLogout"}}},
        // Logged out, a 401 only fails.
        {"list 401 logged out",
         "GET",
         "receiver!list.action",
         {},
         list,
         status(401),
         {"fail(-,-)"},
         {.tag = 0, .loggedOut = true}},
        {"list 999", "GET", "receiver!list.action", {}, list, status(999), {"fail(-,-)"}},
        {"list other", "GET", "receiver!list.action", {}, list, status(500), {"fail(-,-)"}},
        {"list no answer", "GET", "receiver!list.action", {}, list, kDrop, {"fail(request,error)"}},

        {"add 200", "POST", "receiver!add.action", kAdd, add, status(200), {"done(request)"}},
        {"add 401",
         "POST",
         "receiver!add.action",
         kAdd,
         add,
         status(401),
         {"fail(-,-)" + kAfterTimeOut},
         {.alert = kTimeOut, .tag = 401, .endsLogin = true, .posted = {"orderNumChange", "userLogout"}}},
        {"add 408",
         "POST",
         "receiver!add.action",
         kAdd,
         add,
         status(408),
         {"fail(request,-) after 请填写完整的收获地址"},
         {.alert = "请填写完整的收获地址", .title = ""}},
        {"add 999",
         "POST",
         "receiver!add.action",
         kAdd,
         add,
         status(999),
         {std::string("fail(-,-) after ") + kSystemError},
         {.alert = kSystemError}},
        {"add other",
         "POST",
         "receiver!add.action",
         kAdd,
         add,
         status(500),
         {"fail(-,-) after 未知错误！"},
         {.alert = "未知错误！"}},
        {"add no answer", "POST", "receiver!add.action", kAdd, add, kDrop, {"fail(request,error)"}},

        {"add with street",
         "POST",
         "receiver!add.action",
         {{"areaId", "110101"}, {"receiver.address", "长安街1号"}},
         addWithStreet,
         status(200),
         {"done(request)"}},

        {"edit 200", "POST", "receiver!edit.action", kEdit, edit, status(200), {"done(request)"}},
        {"edit with street",
         "POST",
         "receiver!edit.action",
         TextPairs{{"receiver.name", "张三"},
                   {"receiver.mobile", "13800138000"},
                   {"receiver.zipCode", "100000"},
                   {"areaId", "110101"},
                   {"receiver.address", "长安街1号"},
                   {"id", "a1"},
                   {"receiver.isDefault", "0"}},
         editWithStreet,
         status(200),
         {"done(request)"}},
        {"edit 401",
         "POST",
         "receiver!edit.action",
         kEdit,
         edit,
         status(401),
         {"fail(-,-)" + kAfterTimeOut},
         {.alert = kTimeOut, .tag = 401, .endsLogin = true, .posted = {"orderNumChange", "userLogout"}}},
        {"edit 999",
         "POST",
         "receiver!edit.action",
         kEdit,
         edit,
         status(999),
         {std::string("fail(-,-) after ") + kSystemError},
         {.alert = kSystemError}},
        {"edit other",
         "POST",
         "receiver!edit.action",
         kEdit,
         edit,
         "<html>",
         {"fail(-,-) after 未知错误！"},
         {.alert = "未知错误！"}},
        {"edit no answer", "POST", "receiver!edit.action", kEdit, edit, kDrop, {"fail(request,error)"}},

        {"delete 200", "GET", "receiver!delete.action", kId, remove, status(200), {"done(request)"}},
        {"delete 401",
         "GET",
         "receiver!delete.action",
         kId,
         remove,
         status(401),
         {"fail(-,-)" + kAfterTimeOut},
         {.alert = kTimeOut, .tag = 401, .endsLogin = true, .posted = {"orderNumChange", "userLogout"}}},
        {"delete other",
         "GET",
         "receiver!delete.action",
         kId,
         remove,
         status(500),
         {"fail(-,-) after 未知错误！"},
         {.alert = "未知错误！"}},
        {"default 200", "POST", "receiver!def.action", kId, makeDefault, status(200), {"done(request)"}},
        {"default 401",
         "POST",
         "receiver!def.action",
         kId,
         makeDefault,
         status(401),
         {"fail(-,-)" + kAfterTimeOut},
         {.alert = kTimeOut, .tag = 401, .endsLogin = true, .posted = {"orderNumChange", "userLogout"}}},
        {"default no answer",
         "POST",
         "receiver!def.action",
         kId,
         makeDefault,
         kDrop,
         {"fail(request,error)"}},
    });
}

// Roads with the same layout for the other shop requests. No member is logged in for the 401 cases
// here, so 401 shows as the status alert "#401" and the login stays as it was.
TEST_F(ShopCartTest, AccountAndServiceRoads) {
    // The old password holds a space and a plus sign and the new one holds non-ASCII text.
    // kPassword expects them unchanged, so the form encoding must round-trip them.
    auto password = [](BlockProbe& p) {
        shop()->modifyPassWord({{"oldPassword", "a b+c"}, {"newPassword", "新1"}}, p.done(), p.failure());
    };
    const TextPairs kPassword{{"oldPassword", "a b+c"}, {"newPassword", "新1"}};
    // On success, the callback receives only the editpasswordParams value, seen as
    // success(-,"tok").
    auto smsCode = [](BlockProbe& p) {
        shop()->comfirmPassWord({{"member.username", "13800138000"}, {"code", "1234"}},
                                p.success<nlohmann::json>(), p.failure());
    };
    const TextPairs kSmsCode{{"member.username", "13800138000"}, {"code", "1234"}};
    auto reset = [](BlockProbe& p) {
        shop()->findPassword(
            {{"member.username", "13800138000"}, {"codetoken", "tok"}, {"member.password", "x"}}, p.done(),
            p.failure());
    };
    const TextPairs kReset{
        {"member.username", "13800138000"}, {"codetoken", "tok"}, {"member.password", "x"}};
    auto feedback = [](BlockProbe& p) {
        shop()->postFeeBack({{"msg.content", "好"}}, p.done(), p.failure());
    };
    auto stores = [](BlockProbe& p) {
        net::Params params;
        // Numbers are added as numbers, and kStores expects their plain text forms 116.4, 39.9 and
        // 10000.
        params.add("x_position", 116.4).add("y_position", 39.9).add("distance", 10000);
        shop()->searchPhone(params, p.success<Manager::Stores>(), p.failure());
    };
    const TextPairs kStores{{"x_position", "116.4"}, {"y_position", "39.9"}, {"distance", "10000"}};
    auto comment = [](BlockProbe& p) {
        shop()->comment({{"goodsid", "3"}, {"content", "不错"}, {"level", "5"}}, p.done(), p.failure());
    };
    const TextPairs kComment{{"goodsid", "3"}, {"content", "不错"}, {"level", "5"}};
    // On success, the whole reply JSON is delivered, ResultStatus included.
    auto coupons = [](BlockProbe& p) {
        shop()->getCouponList({{"productId", "3"}, {"status", "2"}}, p.success<nlohmann::json>(),
                              p.failure());
    };
    const TextPairs kCoupons{{"productId", "3"}, {"status", "2"}};
    // Takes no parameters; a bare status 200 still succeeds and delivers the reply as it is.
    auto favourites = [](BlockProbe& p) {
        shop()->getAttentionLis(p.success<nlohmann::json>(), p.failure());
    };
    // On success, the event counts both messageList entries, the one with messageType and the one
    // without.
    auto messages = [](BlockProbe& p) {
        shop()->getSysMessage({{"pager.pageSize", "10"}, {"pager.pageNumber", "1"}},
                              p.success<Manager::Messages>(), p.failure());
    };
    const TextPairs kMessages{{"pager.pageSize", "10"}, {"pager.pageNumber", "1"}};

    // Other statuses show "#" plus the code. Reset on 999 fails without an alert, while comment on
    // 999 alerts kSystemError. A reply carrying a message shows that message. Reset and feedback
    // show their success alert before done runs, and comment shows it after. For coupons and
    // favourites, fail runs before the status alert. Every dropped answer hands on the request and
    // the error with no alert.
    runRoads({
        {"password 200", "POST", "member!modPassword.action", kPassword, password, status(200), {"done(-)"}},
        // With nobody logged in, 401 is a status message; a member's ends the login (SessionEndTest).
        {"password 401 logged out",
         "POST",
         "member!modPassword.action",
         kPassword,
         password,
         status(401),
         {"fail(-,-) after #401"},
         {.alert = "#401", .loggedOut = true}},
        // The transport error goes along, so the screen can tell what happened.
        {"password no answer",
         "POST",
         "member!modPassword.action",
         kPassword,
         password,
         kDrop,
         {"fail(request,error)"}},

        {"sms code 200",
         "POST",
         "findpassword!findSmsCode.action",
         kSmsCode,
         smsCode,
         R"({"ResultStatus":200,"editpasswordParams":"tok"})",
         {R"(success(-,"tok"))"}},
        {"sms code other",
         "POST",
         "findpassword!findSmsCode.action",
         kSmsCode,
         smsCode,
         status(500),
         {"fail(-,-) after #500"},
         {.alert = "#500"}},
        // The screens say a request that got no answer: the error goes along.
        {"sms code no answer",
         "POST",
         "findpassword!findSmsCode.action",
         kSmsCode,
         smsCode,
         kDrop,
         {"fail(request,error)"}},

        {"reset 200",
         "POST",
         "findpassword!editPassWord.action",
         kReset,
         reset,
         status(200),
         {"done(-) after 密码修改成功"},
         {.alert = "密码修改成功"}},
        {"reset 999", "POST", "findpassword!editPassWord.action", kReset, reset, status(999), {"fail(-,-)"}},
        {"reset other",
         "POST",
         "findpassword!editPassWord.action",
         kReset,
         reset,
         status(500),
         {"fail(-,-) after #500"},
         {.alert = "#500"}},
        {"reset no answer",
         "POST",
         "findpassword!editPassWord.action",
         kReset,
         reset,
         kDrop,
         {"fail(request,error)"}},

        {"feedback 200",
         "POST",
         "leave_message!save.action",
         {{"msg.content", "好"}},
         feedback,
         status(200),
         {"done(-) after 发表成功"},
         {.alert = "发表成功"}},
        {"feedback other",
         "POST",
         "leave_message!save.action",
         {{"msg.content", "好"}},
         feedback,
         status(500),
         {"fail(-,-) after #500"},
         {.alert = "#500"}},
        {"feedback no answer",
         "POST",
         "leave_message!save.action",
         {{"msg.content", "好"}},
         feedback,
         kDrop,
         {"fail(request,error)"}},

        {"stores 200",
         "POST",
         "store_manager!list.action",
         kStores,
         stores,
         R"({"ResultStatus":200,"storeList":[{"name":"一店","x_position":116.4,"y_position":39.9}]})",
         {"success(-,1)"}},
        {"stores other",
         "POST",
         "store_manager!list.action",
         kStores,
         stores,
         status(500),
         {"fail(-,-) after #500"},
         {.alert = "#500"}},
        {"stores no answer",
         "POST",
         "store_manager!list.action",
         kStores,
         stores,
         kDrop,
         {"fail(request,error)"}},

        // The success block runs before the alert.
        {"comment 200",
         "POST",
         "comment!save.action",
         kComment,
         comment,
         status(200),
         {"done(-)"},
         {.alert = "发表成功"}},
        {"comment 999",
         "POST",
         "comment!save.action",
         kComment,
         comment,
         status(999),
         {std::string("fail(-,-) after ") + kSystemError},
         {.alert = kSystemError}},
        {"comment 401 logged out",
         "POST",
         "comment!save.action",
         kComment,
         comment,
         status(401),
         {"fail(-,-) after #401"},
         {.alert = "#401", .loggedOut = true}},
        {"comment in the server's words",
         "POST",
         "comment!save.action",
         kComment,
         comment,
         R"({"ResultStatus":400,"message":"该商品已评价"})",
         {"fail(-,-) after 该商品已评价"},
         {.alert = "该商品已评价"}},
        {"comment no answer",
         "POST",
         "comment!save.action",
         kComment,
         comment,
         kDrop,
         {"fail(request,error)"}},

        {"coupons 200",
         "GET",
         "coupon!getCouponList.action",
         kCoupons,
         coupons,
         R"({"ResultStatus":200,"couponList":[],"productCode":"P3"})",
         {R"(success(-,{"ResultStatus":200,"couponList":[],"productCode":"P3"}))"}},
        // The failure comes before the status message.
        {"coupons other",
         "GET",
         "coupon!getCouponList.action",
         kCoupons,
         coupons,
         status(500),
         {"fail(-,-)"},
         {.alert = "#500"}},
        {"coupons no answer",
         "GET",
         "coupon!getCouponList.action",
         kCoupons,
         coupons,
         kDrop,
         {"fail(request,error)"}},

        {"favourites 200",
         "GET",
         "favourite!list.action",
         {},
         favourites,
         status(200),
         {R"(success(-,{"ResultStatus":200}))"}},
        {"favourites 401 logged out",
         "GET",
         "favourite!list.action",
         {},
         favourites,
         status(401),
         {"fail(-,-)"},
         {.alert = "#401", .loggedOut = true}},
        {"favourites no answer",
         "GET",
         "favourite!list.action",
         {},
         favourites,
         kDrop,
         {"fail(request,error)"}},

        {"messages 200",
         "POST",
         "message_center!getMessagePage.action",
         kMessages,
         messages,
         R"({"ResultStatus":200,"messageList":[{"content":"a","messageType":"system"},{"content":"b"}]})",
         {"success(-,2)"}},
        {"messages other",
         "POST",
         "message_center!getMessagePage.action",
         kMessages,
         messages,
         status(500),
         {"fail(-,-) after #500"},
         {.alert = "#500"}},
        {"messages no answer",
         "POST",
         "message_center!getMessagePage.action",
         kMessages,
         messages,
         kDrop,
         {"fail(request,error)"}},
    });
}

TEST_F(ShopCartTest, RegionTreeComesFromTheCacheFirstAndOnlyAGoodTreeReplacesIt) {
    // The cache file sits in the documents folder and persists across steps, so each step starts
    // from the file the one before it left.
    const auto file = base::documentsDir() / Manager::kRegionFileName;
    // Reads the property-list file, falls back to an empty Value when it cannot be read, and dumps
    // it as JSON for comparison with each step's expected cache.
    auto cachedTree = [&] {
        return base::plist::toJson(base::plist::readFile(file).value_or(base::plist::Value())).dump();
    };
    const std::string beijing = R"([{"children":[],"id":"11","name":"北京"}])";
    const std::string shanghai = R"([{"children":[],"id":"31","name":"上海"}])";

    // With no file, a garbled answer or a drop only fails, and an empty list is delivered but not
    // stored. A list is delivered and written even without ResultStatus. Once a file exists, the
    // cached tree is delivered at once. A new good tree replaces the file but reaches the caller
    // only on the next call. An empty tree or a tree sent with 999 leaves the file alone. A drop
    // delivers the cache and also calls failure.
    const std::vector<CacheStep> steps = {
        {"no file, garbled answer", "<html>", {"fail(request,-)"}, ""},
        {"no file, no error on the failure", kDrop, {"fail(request,error)"}, ""},
        {"no file, empty tree", R"({"ResultStatus":200,"list":[]})", {"success(request,[])"}, ""},
        {"no file", R"({"list":)" + beijing + "}", {"success(request," + beijing + ")"}, beijing},
        // The cache is delivered at once and only; the fresh tree is kept for next time.
        {"cached, new tree",
         R"({"ResultStatus":200,"list":)" + shanghai + "}",
         {"success(-," + beijing + ")"},
         shanghai},
        {"cached, empty tree", R"({"list":[]})", {"success(-," + shanghai + ")"}, shanghai},
        {"cached, refused with a tree",
         R"({"ResultStatus":999,"list":)" + beijing + "}",
         {"success(-," + shanghai + ")"},
         shanghai},
        {"cached, no answer", kDrop, {"success(-," + shanghai + ")", "fail(request,error)"}, shanghai},
    };
    // Each step calls getAllAddressList against area!all.action and then compares cachedTree with
    // the step's expected text.
    runCacheSteps(
        steps, "area!all.action",
        [](BlockProbe& p) { shop()->getAllAddressList(p.success<nlohmann::json>(), p.failure()); }, file,
        cachedTree);
}

TEST_F(ShopCartTest, ShowOrderRoads) {
    // Each picture is kJpeg followed by one digit, so every uploaded file part can be traced back
    // to its picture.
    const std::vector<std::string> pictures = {kJpeg + "1", kJpeg + "2", kJpeg + "3"};
    auto upload = [pictures](BlockProbe& p) {
        shop()->baskOrder(
            {{"showOrder.goods.id", "3"}, {"order.id", "88"}, {"pic", "1"}, {"files", "files,files,files"}},
            pictures, p.done(), p.failure());
    };
    // Every road posts to show_order!save.action with no expected form fields; the multipart body
    // is inspected separately below.
    auto road = [&](std::string name, std::string answer, std::vector<std::string> events, std::string alert,
                    bool loggedOut = false) {
        return ServiceRoad{std::move(name),
                           "POST",
                           "show_order!save.action",
                           {},
                           upload,
                           std::move(answer),
                           std::move(events),
                           {.alert = std::move(alert), .loggedOut = loggedOut}};
    };
    // A non-JSON reply alerts the unknown-error text. An error page (kHtml500) and a dropped
    // answer both pass the error to fail with no alert.
    runRoads({
        road("200", status(200), {"done(-) after 晒单成功"}, "晒单成功"),
        // With nobody logged in; a member's 401 ends the login (SessionEndTest).
        road("401 logged out", status(401), {"fail(-,-) after #401"}, "#401", true),
        road("in the server's words", R"({"ResultStatus":400,"message":"该商品已晒单"})",
             {"fail(-,-) after 该商品已晒单"}, "该商品已晒单"),
        // A garbled answer is told; a lost one goes on to the caller, which tells it.
        road("not JSON", "<html>", {"fail(-,-) after 未知错误！"}, "未知错误！"),
        road("an error page", kHtml500, {"fail(-,error)"}, ""),
        road("no answer", kDrop, {"fail(-,error)"}, ""),
    });

    // A single recorded POST to show_order!save.action must remain; its parts are what is
    // inspected.
    const auto requests = shopRequests("POST", "show_order!save.action");
    ASSERT_EQ(requests.size(), 1u);
    const auto& request = requests[0];
    // The pic field is not sent as a part, while the goods id is sent as plain text.
    EXPECT_EQ(request.part("pic"), nullptr);
    EXPECT_EQ(request.part("showOrder.goods.id")->content, "3");
    std::vector<std::string> files;
    // Parts named "files" are of two kinds: a text part with the field value as given, and file
    // parts that carry the pictures.
    for (const auto& part : request.parts) {
        if (part.name != "files") continue;
        if (part.fileName.empty()) {
            EXPECT_EQ(part.content, "files,files,files");
        } else {
            // Each file part is reduced to "fileName digit contentType" by cutting off the kJpeg
            // prefix.
            files.push_back(part.fileName + " " + part.content.substr(kJpeg.size()) + " " + part.contentType);
        }
    }
    // The pictures must arrive in the given order as image1.jpg to image3.jpg, each typed
    // image/jpeg.
    EXPECT_EQ(files, (std::vector<std::string>{"image1.jpg 1 image/jpeg", "image2.jpg 2 image/jpeg",
                                               "image3.jpg 3 image/jpeg"}));
}

}  // namespace address_manager_test
