// The cart tab of both idioms against the scripted server: lines shown and
// chosen, quantities the cart has to take, deleting, and settling.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "CheckoutScreenSupport.h"

#include "checkout/CheckoutScreens.h"
#include "checkout/CustomiPadCartButton.h"
#include "checkout/ShoppingCell.h"
#include "checkout/TamvoShopCartViewController.h"
#include "checkout/TamvoShotCartiPadCell.h"
#include "kit/Button.h"
#include "kit/ClassRegistry.h"
#include "kit/Label.h"
#include "kit/TableView.h"
#include "net/HttpClient.h"
#include "services/TamvoShopCartItem.h"
#include "services/TamvoShopCartManager.h"
#include "support/ScreenTest.h"
#include "support/TapOutcome.h"
#include "ui/TamvoOrderSettlement.h"
#include "ui/TamvoScreens.h"
#include "ui/TamvoTourStops.h"

namespace shop_cart_screen_test {

namespace {

// These action names are passed to replyShop and shopRequests as they stand, and wrapped by
// shopPath where server().hold needs the full path.
constexpr const char* kCartListAction = "cart_item!list.action";
constexpr const char* kCartEditAction = "cart_item!edit.action";
constexpr const char* kCartDeleteAction = "cart_item!delete.action";

// Builds one cart line in the server's JSON shape. The picture path is always /img/<id>.png,
// quantity is a bare number, and every price is a quoted string.
std::string cartLineJson(const std::string& id, const std::string& cartId, const std::string& name,
                         const std::string& price, int quantity, const std::string& total,
                         const std::string& sign) {
    return R"({"productid":")" + id + R"(","cartid":")" + cartId + R"(","goodsImage":"/img/)" + id +
           R"(.png","price":")" + price + R"(","quantity":)" + std::to_string(quantity) +
           R"(,"totalprice":")" + total + R"(","productname":")" + name + R"(","sign":")" + sign + R"("})";
}

// Default cart: 12.50 + 40.00 + 5.50 = 58.00 over 1 + 2 + 1 = 4 pieces. The first line's total is
// written for quantity 1 or 2 only: any other count still says 25.00.
std::string threeLineCart(int firstQuantity = 1) {
    return R"({"ResultStatus":200,"cartitem":[)" +
           cartLineJson("101", "11", "星河 黑 64G", "12.50", firstQuantity,
                        firstQuantity == 1 ? "12.50" : "25.00", "common") +
           "," + cartLineJson("102", "12", "星河 白 128G", "20.00", 2, "40.00", "common") + "," +
           cartLineJson("301", "13", "充电器", "5.50", 1, "5.50", "accessories") + "]}";
}

// Drives the real cart screen for the current idiom against the scripted server, with helpers that
// tap a line's parts by goods id and step the clock until answers arrive.
class ShopCartScreenTest : public testing_support::ScreenTest {
  protected:
    // Clearing the registry before registering leaves each test with only the checkout screens
    // registered from here.
    void SetUp() override {
        ScreenTest::SetUp();
        kit::ClassRegistry::shared().clear();
        registerCheckoutScreens();
    }
    // Tour stops and registrations are cleared before the base teardown, so nothing from this test
    // reaches the next one.
    void TearDown() override {
        TamvoTourStops::clear();
        kit::ClassRegistry::shared().clear();
        ScreenTest::TearDown();
    }
    // The class name handed to createScreen: the tablet gets the iPad twin, every other idiom the
    // iPhone one.
    std::string twin() const {
        return idiom() == kit::Idiom::Tablet ? "TamvoShopCartViewController_iPad"
                                             : "TamvoShopCartViewController_iPhone";
    }
    // Returns null, with a recorded failure, when the created screen is not a
    // TamvoShopCartViewController. It waits for requests so the cart's list has been loaded before
    // a test reads it.
    std::shared_ptr<TamvoShopCartViewController> showCart() {
        auto screen = std::dynamic_pointer_cast<TamvoShopCartViewController>(createScreen(twin(), "购物车"));
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        show(screen, false);
        waitForRequests();
        return screen;
    }
    // Steps a quarter second at a time until the progress HUD is hidden, then half a second more
    // so work started by the answer can finish. runUntil's result is not checked here.
    void waitForRequests() {
        runUntil([&] {
            host().advance(0.25);
            return hud().kind == ProgressHUD::Kind::hidden;
        });
        host().advance(0.5);
    }
    kit::Button* lineButton(TamvoShopCartViewController& screen, const std::string& goodsId,
                            const char* part) {
        return checkout_test::cartLineButton(screen, goodsId, part);
    }
    bool tapLine(TamvoShopCartViewController& screen, const std::string& goodsId, const char* part) {
        return checkout_test::tapCartLine(host(), screen, goodsId, part);
    }
    // Turns the clock in small steps until `done`, as a person waits for an answer.
    bool turnUntil(const std::function<bool()>& done) {
        // Unlike waitForRequests, this returns whether `done` came true, so callers can ASSERT on
        // it.
        return runUntil([&] {
            host().advance(0.25);
            return done();
        });
    }
    // The phone's cell showing `goodsId`, scrolled into sight.
    ShoppingCell* phoneCell(TamvoShopCartViewController& screen, const std::string& goodsId) {
        // Walks up from the line's mark button to the nearest ShoppingCell. It gives null when
        // there is no mark button or no such ancestor.
        auto* mark = lineButton(screen, goodsId, "mark");
        for (kit::View* v = mark; v; v = v->superview())
            if (auto* cell = dynamic_cast<ShoppingCell*>(v)) return cell;
        return nullptr;
    }
    // The unit price over its count, as the line's price column reads.
    std::string priceColumn(TamvoShopCartViewController& screen, const std::string& goodsId) {
        auto* cell = phoneCell(screen, goodsId);
        // "<no line>" makes a missing cell show up as a readable mismatch in the expectation.
        return cell ? cell->unitPriceLabel().text() + " " + cell->unitCountLabel().text() : "<no line>";
    }
    bool showsText(const std::string& text) {
        // Counts only visible views whose displayed text equals `text` exactly, so a view
        // containing it inside longer words does not match.
        return !host()
                    .findAll<kit::View>([&](kit::View& v) {
                        return v.displayedText() == text && host::HeadlessHost::isVisible(v);
                    })
                    .empty();
    }
};

TEST_P(ShopCartScreenTest, ALoadChoosesEveryLineAndTheBarFollowsEachChoice) {
    logIn();
    replyShop("GET", kCartListAction, threeLineCart());
    auto screen = showCart();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(showsText("星河 黑 64G"));
    // 结算 counts the pieces: the white one's line holds two.
    EXPECT_EQ(screen->settleButton().currentTitle(), "结算(4)");
    // Every line starts chosen, so the total is 12.50 + 40.00 + 5.50 = 58.00.
    EXPECT_EQ(screen->allTotalPrice().text(), "合计:58.00元");
    EXPECT_EQ(screen->selectAll().tag(), TamvoShopCartViewController::kAllSelectedTag);
    if (idiom() == kit::Idiom::Phone) EXPECT_TRUE(showsText("x2"));
    keepScreenshot("checkout-cart-" + idiomName() + ".png");
    // Every text and button of a phone line lies on its card, the quantity panel too.
    for (const auto& cell : screen->shopTableView().visibleCells()) {
        auto* line = dynamic_cast<ShoppingCell*>(cell.get());
        if (!line) continue;
        // Opening the panel first means its controls are measured too; the second tap below closes
        // it so the next line starts closed.
        host().tap(line->modifyButton());
        host().settle();
        // A nullptr target converts into window coordinates, so the card and each part are
        // compared in the same space.
        const auto card = line->backgroundView()->convertRect(line->backgroundView()->bounds(), nullptr);
        // Collects the content view's children and their children, one level deep only.
        std::vector<kit::View*> parts;
        for (const auto& part : line->contentView()->subviews()) {
            parts.push_back(part.get());
            for (const auto& inner : part->subviews()) parts.push_back(inner.get());
        }
        for (auto* part : parts) {
            const bool seen = dynamic_cast<kit::Label*>(part) || dynamic_cast<kit::Control*>(part);
            // Only labels and controls are checked, and only those that are shown with a non-empty
            // size.
            if (!seen || part->isHidden() || part->bounds().isEmpty()) continue;
            const auto placed = part->convertRect(part->bounds(), nullptr);
            EXPECT_TRUE(card.contains(placed))
                << "a part at x " << placed.minX() << " to " << placed.maxX() << " on a card from "
                << card.minX() << " to " << card.maxX() << ", y " << placed.minY() << " in " << card.minY()
                << " to " << card.maxY();
        }
        host().tap(line->modifyButton());
        host().settle();
    }

    // Unchoosing the white line leaves 1 + 1 = 2 pieces and 12.50 + 5.50 = 18.00.
    ASSERT_TRUE(tapLine(*screen, "102", "mark"));
    EXPECT_EQ(screen->settleButton().currentTitle(), "结算(2)");
    EXPECT_EQ(screen->allTotalPrice().text(), "合计:18.00元");
    EXPECT_EQ(screen->selectAll().tag(), TamvoShopCartViewController::kNotAllSelectedTag);

    // With one line unchosen, the first tap chooses all (4). The second clears all, which leaves
    // 0, a zero total and a disabled 结算 that posts nothing when tapped.
    ASSERT_TRUE(host().tap(screen->selectAll()));
    EXPECT_EQ(screen->settleButton().currentTitle(), "结算(4)");
    ASSERT_TRUE(host().tap(screen->selectAll()));
    EXPECT_EQ(screen->settleButton().currentTitle(), "结算(0)");
    EXPECT_EQ(screen->allTotalPrice().text(), "合计:0.00元");
    EXPECT_FALSE(screen->settleButton().isEnabled());
    host().tap(screen->settleButton());
    EXPECT_EQ(postCount("saveOrderView"), 0);

    // Back on the tab: every line is chosen again.
    screen->viewWillAppear(false);
    // The tab's reappearance reloads the list, and the load chooses every line again.
    waitForRequests();
    EXPECT_EQ(screen->settleButton().currentTitle(), "结算(4)");
    EXPECT_TRUE(screen->settleButton().isEnabled());
}

// A line's pencil opens that line's quantity panel only; its tick closes it.
TEST_P(ShopCartScreenTest, APencilOpensItsOwnLinesPanelOnly) {
    logIn();
    replyShop("GET", kCartListAction, threeLineCart());
    auto screen = showCart();
    ASSERT_TRUE(screen);
    // A line's panel counts as open when its + button is visible.
    const auto panelsOpen = [&] {
        std::vector<std::string> open;
        for (const auto& line : screen->model().lines()) {
            auto* plus = lineButton(*screen, line->goodsId(), "+");
            if (plus && host::HeadlessHost::isVisible(*plus)) open.push_back(line->goodsId());
        }
        return open;
    };
    ASSERT_TRUE(panelsOpen().empty());
    ASSERT_TRUE(tapLine(*screen, "102", "edit"));
    EXPECT_EQ(panelsOpen(), std::vector<std::string>{"102"});
    ASSERT_TRUE(tapLine(*screen, "102", "edit"));
    EXPECT_TRUE(panelsOpen().empty());
}

// A line's picture comes from its path on the shop; a line without one keeps
// the placeholder and asks for nothing.
TEST_P(ShopCartScreenTest, OnlyLinesWithAPicturePathAskForTheirPicture) {
    logIn();
    std::string pictureless = cartLineJson("102", "12", "星河 白 128G", "20.00", 1, "20.00", "common");
    // Removes the picture path from the second line's JSON, leaving that line without one.
    pictureless.replace(pictureless.find("/img/102.png"), std::string("/img/102.png").size(), "");
    replyShop("GET", kCartListAction,
              R"({"ResultStatus":200,"cartitem":[)" +
                  cartLineJson("101", "11", "星河 黑 64G", "12.50", 1, "12.50", "common") + "," +
                  pictureless + "]}");
    auto screen = showCart();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->model().lines().size(), 2u);
    // Waits for the first line's picture request, then allows one more second for any request the
    // pictureless line might make. Every request must then be a picture or an API path.
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.25);
        return !server().requests("GET", "/qelmart/img/101.png").empty();
    }));
    host().advance(1);
    for (const auto& request : server().requests())
        EXPECT_TRUE(request.path.find("/qelmart/img/") == 0 || request.path.find("/qelmart/api/") == 0)
            << request.path;
}

TEST_P(ShopCartScreenTest, AnEmptyCartShowsOnlyItsPicture) {
    logIn();
    replyShop("GET", kCartListAction, R"({"ResultStatus":200,"cartitem":[]})");
    auto screen = showCart();
    ASSERT_TRUE(screen);
    // An empty list hides both the table and the settle button.
    EXPECT_FALSE(host::HeadlessHost::isVisible(screen->shopTableView()));
    EXPECT_FALSE(host::HeadlessHost::isVisible(screen->settleButton()));
    keepScreenshot("checkout-cart-empty-" + idiomName() + ".png");
}

// The cart bills the server's quantities, so a line shows only what the cart took.
TEST_P(ShopCartScreenTest, AQuantityShowsOnceTakenAndARefusalShowsTheCartsNumberAgain) {
    logIn();
    replyShop("GET", kCartListAction, threeLineCart());
    auto screen = showCart();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(tapLine(*screen, "101", "edit"));
    // Holding the edit with a reply lets the disabled + be seen before the answer arrives.
    server().hold("GET", shopPath(kCartEditAction),
                  testing_support::FakeReply::json(R"({"ResultStatus":200})"));
    ASSERT_TRUE(tapLine(*screen, "101", "+"));
    // While the cart answers, + and − wait.
    EXPECT_FALSE(lineButton(*screen, "101", "+")->isEnabled());
    ASSERT_TRUE(turnUntil([&] { return shopRequests("GET", kCartEditAction).size() == 1; }));
    server().release();
    // hasEdits turning false marks the held answer as applied to the model.
    ASSERT_TRUE(turnUntil([&] { return !screen->model().hasEdits(); }));
    auto edits = shopRequests("GET", kCartEditAction);
    ASSERT_EQ(edits.size(), 1u);
    // The edit sends the cart line id (11), not the goods id (101).
    EXPECT_EQ(edits[0].queryValue("id"), "11");
    EXPECT_EQ(edits[0].queryValue("quantity"), "2");
    EXPECT_EQ(screen->model().line("101")->goodsNum(), 2);
    // 2 × 12.50 + 40.00 + 5.50 = 70.50.
    EXPECT_EQ(screen->allTotalPrice().text(), "合计:70.50元");
    if (idiom() == kit::Idiom::Phone) EXPECT_EQ(priceColumn(*screen, "101"), "¥12.50 x2");

    // Over stock: the cart refuses 3, and the line shows the server's 2 again.
    replyShopStatus("GET", kCartEditAction, 601);
    // The reload after the refusal must read 2 again, so the list reply now carries quantity 2.
    replyShop("GET", kCartListAction, threeLineCart(2));
    ASSERT_TRUE(tapLine(*screen, "101", "+"));
    // The refusal makes the cart ask for its list again; this waits for that second list request.
    ASSERT_TRUE(turnUntil([&] { return shopRequests("GET", kCartListAction).size() == 2; }));
    waitForRequests();
    EXPECT_EQ(shopRequests("GET", kCartEditAction).size(), 2u);
    EXPECT_EQ(screen->model().line("101")->goodsNum(), 2);
    EXPECT_EQ(shopRequests("GET", kCartListAction).size(), 2u);
    // The refusal is told.
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "商品库存不足");
    ASSERT_TRUE(pressAlertButton(0));
    // The list asked again (as when the tab shows again) reads the same.
    if (idiom() == kit::Idiom::Phone) EXPECT_EQ(priceColumn(*screen, "101"), "¥12.50 x2");

    // − at 1 sends nothing.
    ASSERT_TRUE(tapLine(*screen, "301", "edit"));
    ASSERT_TRUE(tapLine(*screen, "301", "-"));
    waitForRequests();
    EXPECT_EQ(shopRequests("GET", kCartEditAction).size(), 2u);
}

// A quantity or a deletion while the server fails: the wait over the cart,
// one change at a time, and the words: not done when it could not be
// reached, not known when no answer came in time.
TEST_P(ShopCartScreenTest, ChangesTheServerDoesNotAnswerWaitOverTheCartAndSaySo) {
    logIn();
    replyShop("GET", kCartListAction, threeLineCart());
    auto screen = showCart();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(tapLine(*screen, "101", "edit"));
    // Held with no reply, so the request stays open until the timeout below.
    server().hold("GET", shopPath(kCartEditAction));
    ASSERT_TRUE(tapLine(*screen, "101", "+"));
    host().settle();
    // Checks, while the edit is held, that the screen shows the wait over the cart.
    EXPECT_TRUE(tap_outcome::waitsOver(*screen->view()));
    // The server holds the change (the log held the cart's list already).
    ASSERT_TRUE(turnUntil([&] { return shopRequests("GET", kCartEditAction).size() == 1u; }));
    // Another line's + while it waits sends nothing.
    ASSERT_TRUE(tapLine(*screen, "301", "edit"));
    // The result is not asserted, since the + may be disabled while the first change waits.
    tapLine(*screen, "301", "+");
    host().advance(0.5);
    EXPECT_EQ(shopRequests("GET", kCartEditAction).size(), 1u);
    // A timeout gives an unknown outcome. The words must not say "not done", but must name the
    // quantity deed.
    net::HttpClient::timeOutEveryRequest();
    ASSERT_TRUE(turnUntil([&] { return visibleAlert().has_value(); }));
    const auto unknown = tap_outcome::wordsShown();
    EXPECT_FALSE(tap_outcome::saysNotDone(unknown)) << unknown;
    EXPECT_NE(unknown.find(TamvoShopCartViewController::kQuantityDeed), std::string::npos) << unknown;
    pressAlertButton(0);
    // Releasing the held request after the alert lets it finish before the deletion part starts.
    server().release();
    waitForRequests();

    // Out of reach: the deletion was not done, and the cart says so.
    ASSERT_TRUE(tapLine(*screen, "102", "edit"));
    ASSERT_TRUE(tapLine(*screen, "102", "delete"));
    // Connections are refused after the delete question shows but before 确定 is pressed, so the
    // deletion itself cannot reach the server.
    server().refuseConnections();
    ASSERT_TRUE(pressAlertButton(0));  // 确定
    ASSERT_TRUE(turnUntil([&] { return tap_outcome::saysNotDone(tap_outcome::wordsShown()); }));
    EXPECT_NE(tap_outcome::wordsShown().find(TamvoShopCartViewController::kDeleteDeed), std::string::npos);
    // No delete request is logged, because the server never received it.
    EXPECT_TRUE(shopRequests("GET", kCartDeleteAction).empty());
    EXPECT_TRUE(screen->model().line("102")) << "the line stays";
}

// The phone's line in edit mode: its amount, however large, reads whole
// and keeps clear of the bin that the panel brings beside it.
TEST_P(ShopCartScreenTest, ALinesAmountReadsWholeClearOfTheBinInEditMode) {
    // The tablet is skipped, since only the phone's edit panel places the bin beside the amount.
    if (idiom() != kit::Idiom::Phone) GTEST_SKIP() << "the tablet's card keeps its amount apart";
    logIn();
    replyShop("GET", kCartListAction,
              R"({"ResultStatus":200,"cartitem":[)" +
                  cartLineJson("101", "11", "星河 黑 64G", "3999.00", 2, "7998.00", "common") + "," +
                  cartLineJson("102", "12", "星河 白 128G", "12999.00", 3, "38997.00", "common") + "]}");
    auto screen = showCart();
    ASSERT_TRUE(screen);
    for (const char* goods : {"101", "102"}) {
        SCOPED_TRACE(goods);
        for (bool editing : {false, true}) {
            if (editing) ASSERT_TRUE(tapLine(*screen, goods, "edit"));
            host().advance(1);
            auto* cell = phoneCell(*screen, goods);
            ASSERT_TRUE(cell);
            const auto& amount = cell->amountLabel();
            // Both branches are cast to kit::View so the conditional has one type. The bin stands
            // right of the amount in edit mode, the pencil outside it.
            const auto& rightOfIt = editing ? static_cast<const kit::View&>(cell->deleteButton())
                                            : static_cast<const kit::View&>(cell->modifyButton());
            // The text's own drawing rect, not the label's frame, must end at least 4 points
            // before the next control starts.
            const auto text = amount.convertRect(amount.textRectForBounds(amount.bounds()), nullptr);
            const auto next = rightOfIt.convertRect(rightOfIt.bounds(), nullptr);
            EXPECT_LE(text.maxX() + 4, next.minX())
                << amount.text() << " runs against what stands right of it";
            // A scratch label with the same font and text measures the unclipped width. The 0.5
            // tolerance absorbs rounding.
            kit::Label whole;
            whole.setFont(amount.effectiveFont());
            whole.setText(amount.text());
            EXPECT_LE(whole.sizeThatFits({0, 0}).width, amount.bounds().size.width + 0.5)
                << amount.text() << " is cut short";
        }
    }
    // The largest price and count are checked against the full expected column text.
    EXPECT_EQ(priceColumn(*screen, "102"), "¥12999.00 x3");
}

TEST_P(ShopCartScreenTest, DeletingAsksFirstAndSendsTheCartLineId) {
    logIn();
    replyShop("GET", kCartListAction, threeLineCart());
    replyShop("GET", kCartDeleteAction, R"({"ResultStatus":200})");
    auto screen = showCart();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(tapLine(*screen, "102", "edit"));
    ASSERT_TRUE(tapLine(*screen, "102", "delete"));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, TamvoShopCartViewController::kDeleteQuestion);
    // Cancelling must send no delete.
    ASSERT_TRUE(pressAlertButton(1));  // 取消
    waitForRequests();
    EXPECT_TRUE(shopRequests("GET", kCartDeleteAction).empty());

    ASSERT_TRUE(tapLine(*screen, "102", "edit"));
    ASSERT_TRUE(tapLine(*screen, "102", "delete"));
    ASSERT_TRUE(pressAlertButton(0));  // 确定
    // A confirmed deletion is followed by a fresh list, so the wait is for the second list
    // request.
    ASSERT_TRUE(turnUntil([&] { return shopRequests("GET", kCartListAction).size() == 2; }));
    waitForRequests();
    auto deletes = shopRequests("GET", kCartDeleteAction);
    ASSERT_EQ(deletes.size(), 1u);
    // The deletion sends the cart line id 12, not the goods id 102.
    EXPECT_EQ(deletes[0].queryValue("id"), "12");
    EXPECT_EQ(shopRequests("GET", kCartListAction).size(), 2u);
}

TEST_P(ShopCartScreenTest, SettlingHandsTheChosenLinesOverOrAsksForALogin) {
    // Logged out: the device cart, and settling asks for a login.
    TamvoShopCartItem line;
    line.setGoodsId("55");
    line.setGoodsName("数据线");
    line.setGoodsPrice(9);
    line.setGoodsNum(1);
    line.setTotalPrice(9);
    // `added` is checked right after the call, so the test goes on only if the completion ran
    // before addGoodsToShopCart returned.
    bool added = false;
    TamvoShopCartManager::shopCartManager()->addGoodsToShopCart(
        line, 1, [&](const net::Request*) { added = true; }, {});
    ASSERT_TRUE(added);
    auto screen = showCart();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(showsText("数据线"));
    host().tap(screen->settleButton());
    // Logged out, settling posts pushToLogin and no saveOrderView.
    EXPECT_EQ(postCount("pushToLogin"), 1);
    EXPECT_EQ(postCount("saveOrderView"), 0);

    logIn();
    replyShop("GET", kCartListAction, threeLineCart());
    // After logging in, reappearing loads the server's cart in place of the device's.
    screen->viewWillAppear(false);
    waitForRequests();
    ASSERT_TRUE(tapLine(*screen, "102", "mark"));
    host().tap(screen->settleButton());
    ASSERT_EQ(postCount("saveOrderView"), 1);
    // Keeps the last saveOrderView notification, then reads the order type and the chosen lines
    // from its info.
    const base::Notification* order = nullptr;
    for (const auto& n : posted())
        if (n.name == "saveOrderView") order = &n;
    ASSERT_TRUE(order);
    ASSERT_TRUE(order->info<int>("orderType"));
    EXPECT_EQ(*order->info<int>("orderType"), TamvoOrderSettlement::kCartOrder);
    const auto* lines = order->info<TamvoOrderSettlement::OrderLines>("orderArray");
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 2u);
    // Lines are handed over in cart order with the unchosen 102 left out. The accessory keeps its
    // cart id 13 and its sign.
    EXPECT_EQ((*lines)[0]->goodsId(), "101");
    EXPECT_EQ((*lines)[1]->goodsId(), "301");
    EXPECT_EQ((*lines)[1]->cartid(), "13");
    EXPECT_EQ((*lines)[1]->sign(), "accessories");
}

}  // namespace

TAMVO_BOTH_IDIOMS(ShopCartScreenTest);

}  // namespace shop_cart_screen_test
