/*
 * Server tests for the cart: adding, listing, editing, deleting and merging lines through Visitor
 * sessions. inStock and soldOut query the database directly to pick common-sale products, three
 * with at least five in stock and one with none, so tests never rely on fixed ids; lines returns a
 * member's cart list. The tests check several rules: repeated adds raise a single line, stock
 * limits answer 601, malformed input answers 400, unknown or foreign ids answer 404 and guests
 * answer 401. A merge of a device cart keeps only what can be sold and caps quantities at the
 * stock.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "server/core/Database.h"

namespace server_test {
namespace cart_test {

class CartTest : public ServerFixture {
  protected:
    // Ordinary products in stock (id, stock), and one sold out.
    std::vector<std::pair<std::string, std::int64_t>> inStock() {
        std::vector<std::pair<std::string, std::int64_t>> products;
        for (const auto& row : server().database().query(
                 "SELECT p.id, p.stock FROM product p JOIN goods g ON g.id = p.goods_id"
                 " WHERE g.sale_type = 'common' AND p.stock >= 5 ORDER BY p.id LIMIT 3")) {
            products.emplace_back(std::to_string(row.integer("id")), row.integer("stock"));
        }
        return products;
    }
    std::string soldOut() {
        auto row = server().database().queryOne(
            "SELECT p.id FROM product p JOIN goods g ON g.id = p.goods_id WHERE g.sale_type = 'common' AND "
            "p.stock = 0");
        // Returns the id of a common product whose stock is zero, taken from the first matching
        // row.
        return std::to_string(row->integer("id"));
    }
    Json lines(Visitor& member) { return member.shopGet("cart_item!list.action")["cartitem"]; }
};

TEST_F(CartTest, AddListEditAndDeleteLines) {
    auto member = demoMember();
    auto products = inStock();
    // Three products are needed, because the merge test uses all of them.
    ASSERT_EQ(products.size(), 3u);
    EXPECT_TRUE(lines(member).empty());
    ASSERT_EQ(member.shopGet("cart_item!add.action",
                             {{"id", products[0].first}, {"quantity", "1"}})["ResultStatus"],
              200);
    ASSERT_EQ(member.shopGet("cart_item!add.action",
                             {{"id", products[0].first}, {"quantity", "2"}})["ResultStatus"],
              200);
    ASSERT_EQ(member.shopGet("cart_item!add.action",
                             {{"id", products[1].first}, {"quantity", "1"}})["ResultStatus"],
              200);

    auto cart = lines(member);
    ASSERT_EQ(cart.size(), 2u);
    const auto& line = cart[0];
    EXPECT_EQ(line["productid"], products[0].first);
    EXPECT_EQ(line["quantity"], 3) << "adding the same product raises its line";
    // Quantity 1 and then 2 of the same product give one line of 3, whose total is 3 times the
    // unit price.
    EXPECT_DOUBLE_EQ(line["totalprice"].get<double>(), 3 * line["price"].get<double>());
    for (const char* key : {"cartid", "goodsImage", "productname", "sign"})
        EXPECT_TRUE(line.contains(key)) << key;

    // Edits and deletes address the cart line by its cart id, not by the product id.
    std::string cartId = line["cartid"];
    EXPECT_EQ(member.shopGet("cart_item!edit.action", {{"id", cartId}, {"quantity", "1"}})["ResultStatus"],
              200);
    // Editing sets the quantity rather than adding to it: the line goes from 3 to 1.
    EXPECT_EQ(lines(member)[0]["quantity"], 1);
    EXPECT_EQ(member.shopGet("cart_item!delete.action", {{"id", cartId}})["ResultStatus"], 200);
    cart = lines(member);
    ASSERT_EQ(cart.size(), 1u);
    EXPECT_EQ(cart[0]["productid"], products[1].first);
    auto other = secondMember();
    EXPECT_TRUE(lines(other).empty()) << "carts are per member";
}

TEST_F(CartTest, StockAndQuantitiesAreChecked) {
    auto member = demoMember();
    auto products = inStock();
    const auto& [productId, stock] = products[0];
    // 601 marks a refusal on stock: adding a sold-out product, or stock + 1 of an in-stock one (6
    // when the stock is 5).
    EXPECT_EQ(member.shopGet("cart_item!add.action", {{"id", soldOut()}, {"quantity", "1"}})["ResultStatus"],
              601);
    EXPECT_EQ(member.shopGet("cart_item!add.action",
                             {{"id", productId}, {"quantity", std::to_string(stock + 1)}})["ResultStatus"],
              601);
    ASSERT_EQ(member.shopGet("cart_item!add.action", {{"id", productId}, {"quantity", "1"}})["ResultStatus"],
              200);
    std::string cartId = lines(member)[0]["cartid"];
    // Editing an existing line is held to the same stock limit as adding.
    EXPECT_EQ(member.shopGet("cart_item!edit.action",
                             {{"id", cartId}, {"quantity", std::to_string(stock + 1)}})["ResultStatus"],
              601);

    struct Case {
        const char* path;
        Fields fields;
        int status;
    };
    // Zero, negative, overflowing and missing quantities, and ids carrying path or SQL text, are
    // malformed and answer 400. Well-formed ids that match nothing answer 404.
    const Case cases[] = {
        {"cart_item!add.action", {{"id", productId}, {"quantity", "0"}}, 400},
        {"cart_item!add.action", {{"id", productId}, {"quantity", "-3"}}, 400},
        {"cart_item!add.action", {{"id", productId}, {"quantity", "99999999999999999999"}}, 400},
        {"cart_item!add.action", {{"id", productId}}, 400},
        {"cart_item!add.action", {{"id", "../" + productId}, {"quantity", "1"}}, 400},
        {"cart_item!add.action", {{"id", "987654"}, {"quantity", "1"}}, 404},
        {"cart_item!edit.action", {{"id", cartId}, {"quantity", "abc"}}, 400},
        {"cart_item!edit.action", {{"id", "987654"}, {"quantity", "1"}}, 404},
        {"cart_item!delete.action", {{"id", cartId + " OR 1=1"}}, 400},
        {"cart_item!delete.action", {}, 400},
    };
    for (const auto& c : cases)
        EXPECT_EQ(member.shopGet(c.path, c.fields)["ResultStatus"], c.status) << c.path;
    // None of the refused calls changed the line, which is still at quantity 1.
    EXPECT_EQ(lines(member)[0]["quantity"], 1);

    // Another member can neither change nor delete the line.
    auto other = secondMember();
    // Another member's line is reported as not found and stays in its owner's cart.
    EXPECT_EQ(other.shopGet("cart_item!edit.action", {{"id", cartId}, {"quantity", "2"}})["ResultStatus"],
              404);
    EXPECT_EQ(other.shopGet("cart_item!delete.action", {{"id", cartId}})["ResultStatus"], 404);
    EXPECT_EQ(lines(member).size(), 1u);
    auto guest = visitor();
    for (const char* path : {"cart_item!list.action", "cart_item!add.action", "cart_item!edit.action",
                             "cart_item!delete.action"}) {
        EXPECT_EQ(guest.shopGet(path, {{"id", cartId}, {"quantity", "1"}})["ResultStatus"], 401) << path;
    }
    // merger is checked by POST, while the other paths are checked by GET.
    EXPECT_EQ(guest.shopPost("cart_item!merger.action", {{"cartItems", "[]"}})["ResultStatus"], 401);
}

TEST_F(CartTest, MergeAddsTheDeviceCartAndDropsWhatCannotBeSold) {
    auto member = demoMember();
    auto products = inStock();
    ASSERT_EQ(member.shopGet("cart_item!add.action",
                             {{"id", products[0].first}, {"quantity", "1"}})["ResultStatus"],
              200);
    // The device cart holds five entries: a product already in the cart (1 + 2 = 3), an id given
    // as a number rather than a string, a sold-out product, an unknown id, and a quantity 50 over
    // the stock.
    Json device = Json::array({{{"id", products[0].first}, {"quantity", 2}},
                               {{"id", std::stoll(products[1].first)}, {"quantity", 1}},
                               {{"id", soldOut()}, {"quantity", 1}},
                               {{"id", "999999"}, {"quantity", 1}},
                               {{"id", products[2].first}, {"quantity", products[2].second + 50}}});
    ASSERT_EQ(member.shopPost("cart_item!merger.action", {{"cartItems", device.dump()}})["ResultStatus"],
              200);
    auto cart = lines(member);
    ASSERT_EQ(cart.size(), 3u);
    // The sold-out and unknown entries are dropped without failing the merge, leaving three lines.
    EXPECT_EQ(cart[0]["quantity"], 3);
    EXPECT_EQ(cart[1]["quantity"], 1);
    EXPECT_EQ(cart[2]["quantity"], products[2].second) << "capped at the stock";

    // An empty array and a missing cartItems field are both accepted as nothing to merge.
    EXPECT_EQ(member.shopPost("cart_item!merger.action", {{"cartItems", "[]"}})["ResultStatus"], 200);
    EXPECT_EQ(member.shopPost("cart_item!merger.action")["ResultStatus"], 200);
    // Broken JSON, an object in place of an array, non-object elements, a non-numeric id, a zero
    // quantity or a missing quantity each make the whole merge answer 400.
    for (const char* bad : {"{", "{\"id\": 1}", "[1, 2]", "[{\"id\": \"x\", \"quantity\": 1}]",
                            "[{\"id\": 1, \"quantity\": 0}]", "[{\"id\": 1}]"}) {
        EXPECT_EQ(member.shopPost("cart_item!merger.action", {{"cartItems", bad}})["ResultStatus"], 400)
            << bad;
    }
    EXPECT_EQ(lines(member).size(), 3u) << "a refused merge changes nothing";
}

}  // namespace cart_test
}  // namespace server_test
