#pragma once
// What the phone and tablet home pages share: the home feed (asked on every
// appearance until both its lists have entries, then only by
// reloadHomePageData), the banner carousel's pages and taps (an activity
// opens its poster page, anything else a promotion list), and the goods of a
// tapped recommendation fetched by id and handed to a new goods detail. One
// goods request at a time, its spinner over the page, so two quick taps open
// one detail; a goods that got no answer is said not opened. The idioms lay
// the page out and say where a new screen opens.

#include <functional>
#include <memory>
#include <string>

#include "catalogue/HomeFeed.h"
#include "kit/ViewController.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoCycleScrollView.h"
#include "ui/TamvoTapWait.h"

namespace net {
struct Request;
struct Error;
}  // namespace net

class TamvoHomeVC : public kit::ViewController,
                    public TamvoCycleScrollViewDatasource,
                    public TamvoCycleScrollViewDelegate {
  public:
    static constexpr double kAutoScrollInterval = 6.0;
    // The page view sits 4 pt short of the carousel's height, over the page dots.
    static constexpr double kPageBottomGap = 4;
    static constexpr const char* kGoodsDetailTitle = "商品详情";
    static constexpr const char* kActivityTitle = "活动";
    static constexpr const char* kPromotionTitle = "促销";
    // What a goods tapped and not fetched was not: opened.
    static constexpr const char* kOpenGoodsDeed = "打开商品";

    const HomeFeed& feed() const { return feed_; }
    const std::shared_ptr<TamvoCycleScrollView>& homePageView() const { return homePageView_; }
    const std::shared_ptr<kit::View>& badNetWork() const { return badNetWork_; }

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Asks the feed again, whatever the page already shows.
    void reloadHomePageData();
    // Fetches the goods and opens its detail; nothing while a fetch is under way.
    void getGoodsItemByGoodsId(const std::string& goodsId);
    // The recommendation at `index` opens its goods; one without a goods id does nothing.
    void recommendationTapped(int index);

    int numberOfPages() override;
    std::shared_ptr<kit::View> pageAtIndex(int index) override;
    void didClickPage(TamvoCycleScrollView& carousel, int index) override;

  protected:
    // The page the usage analytics count the screen under.
    virtual const char* pageName() const = 0;
    // The idiom's screen class names.
    virtual std::string goodsDetailClass() const = 0;
    virtual std::string activityClass() const = 0;
    virtual std::string promotionClass() const = 0;
    // Shows a screen this page opened (pushed, or in the tablet's right pane).
    virtual void openScreen(const std::shared_ptr<kit::ViewController>& screen) = 0;
    // The feed changed: the idiom reloads its recommendations.
    virtual void feedDidChange() = 0;
    // The picture a banner page shows until its own arrives, and keeps when
    // none comes: a page held by a server that does not answer is never a
    // blank grey.
    virtual const char* bannerPlaceholder() const = 0;

    void setHomePageView(std::shared_ptr<TamvoCycleScrollView> carousel);
    // The no-network picture with 重新加载, shown until a feed arrives.
    void setBadNetWork(std::shared_ptr<kit::View> view) { badNetWork_ = std::move(view); }
    // What 重新加载 does: asks the feed again unless it is on its way.
    std::function<void()> reloadAction();
    // The carousel with the screen as its data source and delegate, turning every 6 s.
    void wireCarousel();

  private:
    void feedLoaded(const nlohmann::json& reply);
    void goodsLoaded(const nlohmann::json& reply);

    HomeFeed feed_;
    std::shared_ptr<TamvoCycleScrollView> homePageView_;
    std::shared_ptr<kit::View> badNetWork_;
    bool feedRequestUnderWay_ = false;
    ProgressHUD::Hold feedHud_;
    // A tapped goods fetched before its detail opens: one at a time, its
    // spinner over the page.
    TamvoTapWait goodsFetch_;
};
