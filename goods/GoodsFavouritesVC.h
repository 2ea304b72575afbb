#pragma once
// What both favourite-goods lists share ("我的关注"): the list asked on every
// appearance, the empty picture, the goods detail a goods opens, and taking
// a goods off the list (one at a time, behind its spinner), which happens
// once the server has accepted it and removes that goods wherever it now
// stands. While the list is asked for the HUD's spinner shows and neither
// the empty picture nor the no-network one; a list that could not get its
// answer (no connection, no answer in time, an error page) shows the
// no-network picture with 重新加载. With nobody logged in it offers the
// login in the list's place, never the empty picture; a login (after a
// session's end, say) asks for the list again, and a logout empties it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Json.h"
#include "base/NotificationCenter.h"
#include "kit/TableView.h"
#include "kit/ViewController.h"
#include "ui/TamvoGoodsFacts.h"
#include "ui/TamvoLoadWait.h"
#include "ui/TamvoTapWait.h"

namespace kit {
class Control;
class ImageView;
}  // namespace kit
namespace net {
struct Error;
}
class TamvoLoginOfferView;
class TamvoNoNetworkView;

class GoodsFavouritesVC : public kit::ViewController,
                          public kit::TableViewDataSource,
                          public kit::TableViewDelegate {
  public:
    static constexpr const char* kTitle = "我的关注";
    static constexpr const char* kEmptyImage = "VYRK_iPhone_emptybg_aten.png";
    static constexpr double kEmptyImageSize = 200;
    static constexpr const char* kRemoveDeed = "取消关注";

    const std::vector<base::json::Json>& dataArray() const { return dataArray_; }
    kit::TableView& mainTable() const { return *mainTable_; }
    bool isShowingEmptyPicture() const;
    TamvoNoNetworkView& noNetworkView() const { return *noNetworkView_; }
    TamvoLoginOfferView& loginOffer() const { return *loginOffer_; }
    // Whether the list is on its way (the spinner shows).
    bool isLoading() const { return loading_.isWaiting(); }
    bool isRemoving() const { return removing_.isWaiting(); }

    ~GoodsFavouritesVC() override;
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void loadData();
    void backBtnTapped(kit::Control& sender);

  protected:
    virtual std::shared_ptr<kit::View> makeTopBar() = 0;
    virtual gfx::Color backgroundColor() const = 0;
    virtual gfx::Point emptyImageOrigin() const = 0;
    virtual gfx::Rect tableFrame(double top) const = 0;
    virtual std::string detailClass() const = 0;
    // The goods at `index` was taken off the list.
    virtual void favouriteRemoved(std::size_t index) = 0;
    // The rows show (true) or something else stands in their place.
    virtual void rowsShown(bool) {}

    void openGoods(std::size_t index);
    // Asks the server to take `goodsId` off the list; nothing changes unless it accepts.
    void removeFavourite(const std::string& goodsId);
    static TamvoGoodsFacts factsOf(const base::json::Json& entry);

  private:
    void loginRenewed(const base::Notification&);
    void loggedOut(const base::Notification&);
    // What stands where the rows go: at most one of them shows.
    enum class Shown { nothing, rows, empty, noNetwork, login };
    void show(Shown shown);
    void listLoaded(const base::json::Json& reply);
    void listFailed(const net::Error* error);
    void markChanged(const base::Notification& notification);
    void removed(const std::string& goodsId);

    std::vector<base::json::Json> dataArray_;
    std::shared_ptr<kit::TableView> mainTable_;
    std::shared_ptr<kit::ImageView> backImageView_;
    std::shared_ptr<TamvoNoNetworkView> noNetworkView_;
    std::shared_ptr<TamvoLoginOfferView> loginOffer_;
    // Taking a goods off the list.
    TamvoTapWait removing_;
    // The list asked: its spinner over the list in sight; one left unanswered is told.
    TamvoLoadWait loading_;
    // Answers to asks before the latest one change nothing.
    std::uint64_t latestAsk_ = 0;
};
