#pragma once
// The goods information pages: the goods' picture, name and prices over four
// tabs (introduction, parameters, packing list, after-sale service) and a web
// view with the selected tab's page. The server's pages are bare fragments,
// read off the main thread and wrapped in the device's head and the shared
// foot; the parameters page is built from the detail's own parameters.
// Every appearance asks the page paths again and reloads the selected tab;
// only the page of the tab selected last is ever shown, and a page that cannot
// be read (no answer, not 2xx, not UTF-8) leaves the shown one in place.

#include <cstdint>
#include <memory>
#include <string>

#include "base/Json.h"
#include "goods/GoodsInfoPages.h"
#include "kit/ViewController.h"
#include "ui/ProgressHUD.h"

namespace kit {
class Control;
class Label;
class RemoteImageView;
class SegmentedControl;
class WebView;
}  // namespace kit
namespace net {
class HttpClient;
struct Response;
}  // namespace net
class TamvoStrikeLabel;

class TamvoGoodsInfoVC : public kit::ViewController {
  public:
    static constexpr const char* kTitle = "商品信息";
    static constexpr const char* kFootResource = "foothtml.txt";
    static constexpr double kTabHeight = 32;
    static constexpr double kMarketPriceWidth = 114;

    ~TamvoGoodsInfoVC() override;
    void setProduct_id(std::string goodsId) { product_id_ = std::move(goodsId); }
    // The detail's "allParams", shown by the parameters tab.
    void setAllParams(base::json::Json allParams) { allParams_ = std::move(allParams); }
    const base::json::Json& goodsDict() const { return goodsDict_; }
    kit::SegmentedControl& segmentedControl() const { return *segmentedControl_; }
    kit::WebView& paramWebView() const { return *paramWebView_; }
    // The last page handed to the web view, wrapped.
    const std::string& shownPage() const { return shownPage_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void loadProductParaData();
    void refreshView();
    void segmentedControlChanged(kit::Control& sender);
    void backBtnTapped(kit::Control& sender);

  protected:
    virtual std::shared_ptr<kit::View> makeTopBar() = 0;
    virtual const char* headResource() const = 0;
    virtual const char* pageViewName() const = 0;
    // The tab row for a view `width` wide.
    virtual gfx::Rect tabRowFrame(double width) const = 0;
    virtual gfx::Color backgroundColor() const = 0;
    virtual gfx::Color strikeColor() const = 0;

  private:
    void buildHeader(double top, double width);
    void paramsLoaded(const base::json::Json& reply);
    void pageRead(std::uint64_t generation, const std::string& url, const net::Response& response);
    void showPage(const std::string& fragment, const std::string& baseURL);

    std::string product_id_;
    base::json::Json allParams_ = base::json::Json::array();
    base::json::Json goodsDict_ = base::json::Json::object();
    std::shared_ptr<kit::SegmentedControl> segmentedControl_;
    std::shared_ptr<kit::WebView> paramWebView_;
    std::shared_ptr<kit::Label> titleLabel_, phonePriceLabel_;
    std::shared_ptr<TamvoStrikeLabel> marketPriceLabel_;
    std::shared_ptr<kit::RemoteImageView> goodsImageView_;
    std::shared_ptr<net::HttpClient> pageClient_;
    std::uint64_t pageGeneration_ = 0;
    // The spinner over the pages while the goods's paths are asked.
    ProgressHUD::Hold hud_;
    std::string shownPage_;
};
