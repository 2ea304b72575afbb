/*
 * Server tests for the shop's address book, region tree, feedback, store search and message
 * centre, each run through Visitor sessions of the ServerFixture against the seeded data.
 * districtId walks the three-level province, city and district tree the server returns to look up
 * a district's id, so no test hard-codes region ids; addresses fetches a member's address list.
 * The tests check what the server stores and returns, and the status codes for bad input: 400 for
 * malformed values, 408 for incomplete forms or unusable regions, 404 for another member's address
 * and 401 for a guest. They also check that a default address remains after edits and deletes.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "server/core/Database.h"
#include "server/modules/ServiceModule.h"

namespace server_test {
namespace address_test {

class AddressTest : public ServerFixture {
  protected:
    // The id of a district by name, from the region tree the server hands out.
    std::string districtId(Visitor& visitor, const std::string& name) {
        auto tree = visitor.shopGet("area!all.action")["list"];
        for (const auto& province : tree) {
            for (const auto& city : province["children"]) {
                for (const auto& district : city["children"]) {
                    // Only the third level is compared, so a province or city with the same name
                    // is never returned; the first matching district wins.
                    if (district["name"] == name) return district["id"];
                }
            }
        }
        // An unknown name records a non-fatal failure and returns an empty id, so the calling test
        // goes on with that empty id.
        ADD_FAILURE() << "no district " << name;
        return {};
    }
    Json addresses(Visitor& member) { return member.shopGet("receiver!list.action")["list"]; }
};

TEST_F(AddressTest, RegionTreeHasProvincesCitiesAndDistricts) {
    auto guest = visitor();
    auto tree = guest.shopGet("area!all.action");
    ASSERT_EQ(tree["ResultStatus"], 200);
    // The seeded tree holds at least five provinces.
    ASSERT_GE(tree["list"].size(), 5u);
    const auto& province = tree["list"][0];
    EXPECT_TRUE(province.contains("id") && province.contains("name"));
    EXPECT_FALSE(province["children"].empty());
    EXPECT_FALSE(province["children"][0]["children"].empty());
    // Districts are leaves: the third level has an empty children list.
    EXPECT_TRUE(province["children"][0]["children"][0]["children"].empty());
}

TEST_F(AddressTest, AddEditDefaultAndDeleteKeepOneDefault) {
    auto member = secondMember();
    auto start = addresses(member);
    // The seeded address must be the default before anything is added, because the new address is
    // then expected to be added as not default.
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0]["isdefual"], true);
    EXPECT_EQ(start[0]["addressinfo"], "上海市上海市浦东新区");
    EXPECT_EQ(start[0]["deliveryfee"], 5.0);

    auto tianhe = districtId(member, "天河区");
    Fields form = {{"receiver.name", "王芳"},
                   {"receiver.mobile", "13711112222"},
                   {"receiver.zipCode", "510000"},
                   {"areaId", tianhe},
                   {"receiver.address", "天河路1号"}};
    ASSERT_EQ(member.shopPost("receiver!add.action", form)["ResultStatus"], 200);
    auto list = addresses(member);
    ASSERT_EQ(list.size(), 2u);
    // A new address is appended after the existing ones, so index 1 is the one just added.
    const auto added = list[1];
    EXPECT_EQ(added["name"], "王芳");
    EXPECT_EQ(added["phone"], "13711112222");
    EXPECT_EQ(added["zipcode"], "510000");
    EXPECT_EQ(added["areaid"], tianhe);
    EXPECT_EQ(added["address"], "天河路1号");
    // addressinfo is built from the names of the district's province, city and district, and the
    // fee depends on the region: 10.0 here against 5.0 for the seeded address.
    EXPECT_EQ(added["addressinfo"], "广东省广州市天河区");
    EXPECT_EQ(added["deliveryfee"], 10.0);
    EXPECT_EQ(added["isdefual"], false);

    // An edit without a street address keeps the old one.
    std::string id = added["id"];
    // Sending isDefault with the edit moves the default to this address and takes it off the first
    // one.
    EXPECT_EQ(member.shopPost("receiver!edit.action", {{"id", id},
                                                       {"receiver.name", "王芳芳"},
                                                       {"receiver.mobile", "13711112223"},
                                                       {"receiver.zipCode", "510001"},
                                                       {"areaId", tianhe},
                                                       {"receiver.isDefault", "1"}})["ResultStatus"],
              200);
    list = addresses(member);
    EXPECT_EQ(list[1]["name"], "王芳芳");
    EXPECT_EQ(list[1]["address"], "天河路1号");
    EXPECT_EQ(list[1]["isdefual"], true);
    EXPECT_EQ(list[0]["isdefual"], false);

    // def makes the given address the default and clears the flag on the other.
    EXPECT_EQ(member.shopPost("receiver!def.action", {{"id", list[0]["id"]}})["ResultStatus"], 200);
    list = addresses(member);
    EXPECT_EQ(list[0]["isdefual"], true);
    EXPECT_EQ(list[1]["isdefual"], false);

    // Deleting the current default leaves a single address, which must then be the default.
    EXPECT_EQ(member.shopGet("receiver!delete.action", {{"id", list[0]["id"]}})["ResultStatus"], 200);
    list = addresses(member);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["isdefual"], true) << "the remaining address takes over as default";
}

TEST_F(AddressTest, IncompleteOrForeignAddressesAreRefused) {
    auto member = secondMember();
    auto demo = demoMember();
    auto district = districtId(member, "天河区");
    Fields complete = {{"receiver.name", "王芳"},
                       {"receiver.mobile", "13711112222"},
                       {"areaId", district},
                       {"receiver.address", "天河路1号"}};
    struct Case {
        const char* name;
        const char* dropped;
        std::pair<std::string, std::string> replaced;
        int status;
    };
    // Each case copies the complete form and either drops one field or swaps one value: province
    // id "1", an id not in the tree, or an id that is not a number. Missing or unusable regions
    // answer 408, while a non-numeric id is refused as malformed with 400.
    const Case cases[] = {
        {"no name", "receiver.name", {}, 408},
        {"no street", "receiver.address", {}, 408},
        {"no region", "areaId", {}, 408},
        {"a province is no district", "", {"areaId", "1"}, 408},
        {"unknown region", "", {"areaId", "99999"}, 408},
        {"malformed region", "", {"areaId", "1; DROP TABLE receivers"}, 400},
    };
    for (const auto& c : cases) {
        Fields form;
        for (const auto& field : complete) {
            if (field.first == c.dropped) continue;
            // For a case with no replacement the key is empty and matches no field name, so every
            // field is copied unchanged.
            form.push_back(field.first == c.replaced.first ? c.replaced : field);
        }
        EXPECT_EQ(member.shopPost("receiver!add.action", form)["ResultStatus"], c.status) << c.name;
    }
    // None of the refused adds may have created an address.
    EXPECT_EQ(addresses(member).size(), 1u);

    // The demo member's address is not the second member's to change.
    std::string foreign = addresses(demo)[0]["id"];
    // Another member's address answers 404 to delete, def and edit alike.
    EXPECT_EQ(member.shopGet("receiver!delete.action", {{"id", foreign}})["ResultStatus"], 404);
    EXPECT_EQ(member.shopPost("receiver!def.action", {{"id", foreign}})["ResultStatus"], 404);
    EXPECT_EQ(member.shopPost("receiver!edit.action", {{"id", foreign},
                                                       {"receiver.name", "x"},
                                                       {"receiver.mobile", "1"},
                                                       {"areaId", district}})["ResultStatus"],
              404);
    // The demo member still has both addresses, so none of the foreign calls took effect.
    EXPECT_EQ(addresses(demo).size(), 2u);

    auto guest = visitor();
    for (const char* path : {"receiver!list.action", "receiver!add.action", "receiver!edit.action",
                             "receiver!delete.action", "receiver!def.action"}) {
        // A guest gets 401 on every address path, even when it sends an id that exists.
        EXPECT_EQ(guest.shopPost(path, {{"id", foreign}})["ResultStatus"], 401) << path;
    }
}

TEST_F(AddressTest, FeedbackIsStoredWithTheMemberWhenLoggedIn) {
    auto member = demoMember();
    EXPECT_EQ(member.shopPost("leave_message!save.action", {{"msg.content", "希望多上新品"}})["ResultStatus"],
              200);
    EXPECT_EQ(visitor().shopPost("leave_message!save.action", {{"msg.content", "匿名建议"}})["ResultStatus"],
              200);
    // Empty messages and 2001-character messages are refused, and the row count below shows that
    // neither was stored.
    EXPECT_EQ(member.shopPost("leave_message!save.action", {{"msg.content", ""}})["ResultStatus"], 400);
    EXPECT_EQ(member.shopPost("leave_message!save.action",
                              {{"msg.content", std::string(2001, 'x')}})["ResultStatus"],
              400);
    // Only the two accepted messages are stored: the logged-in one carries member id 1, and the
    // guest's has a null member id.
    auto rows = server().database().query("SELECT member_id, content FROM feedback ORDER BY id");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].integer("member_id"), 1);
    EXPECT_TRUE(rows[1].isNull("member_id"));
}

TEST_F(AddressTest, StoresAreFoundByDistanceNearestFirst) {
    auto guest = visitor();
    // Near the Xidan store in Beijing: the Beijing stores within 10 km, none in Shanghai.
    auto near =
        guest.shopPost("store_manager!list.action",
                       {{"x_position", "116.3741"}, {"y_position", "39.9110"}, {"distance", "10000"}});
    ASSERT_EQ(near["ResultStatus"], 200);
    auto stores = near["storeList"];
    ASSERT_GE(stores.size(), 2u);
    // The nearest store comes first, and distances never decrease along the list.
    EXPECT_EQ(stores[0]["name"], "西单旗舰店");
    for (std::size_t i = 1; i < stores.size(); ++i)
        EXPECT_LE(stores[i - 1]["distance"], stores[i]["distance"]);
    for (const auto& store : stores) {
        EXPECT_LT(store["x_position"].get<double>(), 117.0) << "x is the longitude";
        EXPECT_GT(store["y_position"].get<double>(), 39.0) << "y is the latitude";
        EXPECT_TRUE(store.contains("phone") && store.contains("address") && store.contains("description"));
    }
    auto none = guest.shopPost("store_manager!list.action",
                               {{"x_position", "0"}, {"y_position", "0"}, {"distance", "10000"}});
    // No store lies within 10 km of the point 0,0.
    EXPECT_TRUE(none["storeList"].empty());
    // A non-numeric longitude, a longitude of 200 (beyond 180 degrees), a missing x and NaN
    // coordinates each answer 400.
    for (const Fields& bad :
         {Fields{{"x_position", "east"}, {"y_position", "39"}},
          Fields{{"x_position", "200"}, {"y_position", "39"}}, Fields{{"y_position", "39"}},
          Fields{{"x_position", "nan"}, {"y_position", "nan"}}}) {
        EXPECT_EQ(guest.shopPost("store_manager!list.action", bad)["ResultStatus"], 400);
    }
    // The distance in metres from the Beijing point to the second point must be about 1,068 km,
    // give or take 10 km.
    EXPECT_NEAR(server::ServiceModule::distanceMetres(116.3741, 39.9110, 121.5065, 31.2397), 1068000, 10000);
}

TEST_F(AddressTest, MessageCentrePagesTheMembersAndCommonMessages) {
    auto demo = demoMember();
    auto first = demo.shopPost("message_center!getMessagePage.action",
                               {{"pager.pageSize", "3"}, {"pager.pageNumber", "1"}});
    ASSERT_EQ(first["ResultStatus"], 200);
    // Page 1 with size 3 is full. Page 2 then holds two, so the demo member sees five messages in
    // all.
    ASSERT_EQ(first["messageList"].size(), 3u);
    for (const auto& message : first["messageList"]) {
        EXPECT_TRUE(message.contains("content") && message.contains("time") &&
                    message.contains("messageType"));
    }
    auto second = demo.shopPost("message_center!getMessagePage.action",
                                {{"page.pageSize", "3"}, {"page.pageNumber", "2"}});
    EXPECT_EQ(second["messageList"].size(), 2u) << "the tablet's page keys page the same list";
    // The second member sees only the two messages for everyone, which makes three of the demo
    // member's five its own.
    auto other = secondMember().shopPost("message_center!getMessagePage.action", {{"pager.pageSize", "10"}});
    EXPECT_EQ(other["messageList"].size(), 2u) << "only the messages for everyone";
    EXPECT_EQ(visitor().shopPost("message_center!getMessagePage.action")["ResultStatus"], 401);
    // A page size written in exponent form as a billion is refused.
    EXPECT_EQ(
        demo.shopPost("message_center!getMessagePage.action", {{"pager.pageSize", "1e9"}})["ResultStatus"],
        400);
}

}  // namespace address_test
}  // namespace server_test
