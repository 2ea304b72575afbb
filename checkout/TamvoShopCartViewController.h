#pragma once
// The cart tab of both idioms: the cart's lines (the server cart while a
// member is logged in, the device cart otherwise, both through the cart
// manager), chosen for settlement one by one or all at once, quantities
// changed with + and −, lines deleted after a confirmation, one change at a
// time with its wait over the cart (a refusal or no answer said, the cart
// then asked again: a change whose answer never came may have been made,
// and the manager looks it up). Settling a line whose change is not looked
// up yet is refused with a word until it is (the order would bill the
// server's quantity, which is not known). Settling posts
// "saveOrderView" with the chosen lines ("pushToLogin" while logged out).
// Every appearance and every "reloadShopChart" loads the cart again; a load
// chooses every line. A cart that could not reach the server says so with
// 重新加载 in place of its lines (those last shown may be stale) and of the
// empty-cart picture.
//
// The idioms lay the lines out (one a row on the phone, two on the tablet)
// and name their pictures; the rules live here and in ShopCartModel.

#include <memory>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "checkout/ShopCartLineDelegate.h"
#include "checkout/ShopCartModel.h"
#include "kit/ViewController.h"
#include "services/TamvoShopCartManager.h"
#include "ui/TamvoLoadWait.h"
#include "ui/TamvoTapWait.h"

namespace kit {
class Button;
class Control;
class ImageView;
class Label;
class TableView;
class View;
}  // namespace kit
class TamvoNoNetworkView;
namespace net {
struct Request;
struct Error;
}  // namespace net

class TamvoShopCartViewController : public kit::ViewController, public ShopCartLineDelegate {
  public:
    static constexpr double kFootHeight = 50;
    static constexpr int kAllSelectedTag = 1;
    static constexpr int kNotAllSelectedTag = 2;
    static constexpr int kSettleTag = 1;
    static constexpr int kNoSettleTag = 2;
    static constexpr const char* kSelectAllTitle = "全选";
    static constexpr const char* kOrange = "#FE4C01";
    static constexpr const char* kGrey = "#787878";
    static constexpr const char* kDeleteQuestion = "确定删除该货品么？";
    static constexpr const char* kQuantityDeed = TamvoShopCartManager::kQuantityDeed;
    static constexpr const char* kDeleteDeed = TamvoShopCartManager::kDeleteDeed;

    ~TamvoShopCartViewController() override;

    const ShopCartModel& model() const { return model_; }
    kit::Button& selectAll() const { return *selectAll_; }
    kit::Button& settleButton() const { return *settleButton_; }
    kit::Label& allTotalPrice() const { return *allTotalPrice_; }
    kit::TableView& shopTableView() const { return *shopTableView_; }
    TamvoNoNetworkView& noNetworkView() const { return *noNetworkView_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void loadShoppingCartData();
    void rupdataLoad(const base::Notification& notification);
    void selectAllGoods(kit::Control& sender);
    void gotoPayment(kit::Control& sender);

    // What the cells ask, by the line's goods id (and cart id).
    void updataData(const std::string& goodsId, bool isSelect) override;
    void addGoodsNum(const std::string& goodsId, const std::string& cartId) override;
    void reduceGoodsNum(const std::string& goodsId, const std::string& cartId) override;
    void deleteGoodsFromCart(const std::string& goodsId, const std::string& cartId) override;

  protected:
    // The idiom's table and where its empty-cart picture sits.
    virtual std::shared_ptr<kit::TableView> makeTable(const gfx::Rect& frame) = 0;
    virtual gfx::Rect emptyPictureFrame() const = 0;
    // "VYRK_iPhone_" or "VYRK_iPadHD_".
    virtual std::string picturePrefix() const = 0;
    virtual std::string textureName() const = 0;
    // The settle button's picture while nothing is chosen.
    virtual std::string settleOffPicture() const = 0;
    // What settling hands over for the chosen lines.
    virtual std::vector<std::shared_ptr<TamvoShopCartItem>> settlementLines() const {
        return model_.selectedLines();
    }
    // A line's quantity or mark changed: the idiom redraws what shows it.
    virtual void lineChanged(const std::string& goodsId) = 0;

    ShopCartModel model_;
    std::shared_ptr<kit::TableView> shopTableView_;

  private:
    void buildFoot(kit::View& root);
    void cartLoaded(const net::Request* request, const ShopCartList& list);
    void cartFailed(const net::Request* request, const net::Error* error);
    void stepQuantity(const std::string& goodsId, const std::string& cartId, int step);
    void quantityTaken(const std::string& goodsId, int quantity);
    void showSelection();

    std::shared_ptr<kit::View> footView_;
    std::shared_ptr<kit::Button> selectAll_;
    std::shared_ptr<kit::Button> settleButton_;
    std::shared_ptr<kit::Label> allTotalPrice_;
    std::shared_ptr<kit::ImageView> emptyShopCartView_;
    std::shared_ptr<TamvoNoNetworkView> noNetworkView_;
    // Between appearing and disappearing; a reload meanwhile shows the spinner.
    bool onScreen_ = false;
    TamvoLoadWait loading_;
    // A quantity or a deletion under way: one change of the cart at a time.
    TamvoTapWait changing_;
};
