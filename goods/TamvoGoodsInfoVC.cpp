/*
 * Shows one goods' information: a header with the picture, name, price and struck-out market
 * price, a tab row, and a web view under it. Each appear asks the product manager for the goods'
 * parameters; paramsLoaded keeps goodsParams in goodsDict_, fills the header and shows the
 * selected tab again. The parameters tab is built by goodsParamsPage from allParams_, while every
 * other tab takes a path from goodsDict_ and reads it with pageClient_. Each tab change raises
 * pageGeneration_, and pageRead drops answers from older generations, so only the last asked page
 * is loaded, wrapped in the head and foot resources.
 */
#include "goods/TamvoGoodsInfoVC.h"

#include "base/Resources.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "goods/GoodsNavigation.h"
#include "goods/GoodsVariantModel.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/RemoteImageView.h"
#include "kit/SegmentedControl.h"
#include "kit/WebView.h"
#include "net/HttpClient.h"
#include "services/TamvoNetManager.h"
#include "services/TamvoProductManager.h"
#include "sys/Analytics.h"
#include "ui/TamvoStrikeLabel.h"
#include "ui/WeakCalls.h"

namespace {

using base::json::Json;

const gfx::Color kInfoText = gfx::Color::rgb255(0x5F, 0x5F, 0x5F);
const gfx::Color kInfoPrice = gfx::Color::rgb255(0xF0, 0x5B, 0x0C);
constexpr double kInfoPictureSize = 85;
constexpr double kInfoMargin = 10;

std::string infoResourceText(const char* name) {
    // A missing head or foot leaves the page built from what could be read.
    return base::resourceBytes(name).value_or(std::string());
}

}  // namespace

TamvoGoodsInfoVC::~TamvoGoodsInfoVC() = default;

void TamvoGoodsInfoVC::loadView() {
    setView(std::make_shared<kit::View>(kit::Screen::main().bounds()));
}

void TamvoGoodsInfoVC::viewDidLoad() {
    auto& root = *view();
    const auto bounds = root.bounds();
    // addGoodsTopBar returns the bottom of the bar, and the header starts there.
    buildHeader(addGoodsTopBar(*this, makeTopBar(), backgroundColor()), bounds.size.width);

    std::vector<std::string> titles(std::begin(kGoodsInfoTabTitles), std::end(kGoodsInfoTabTitles));
    segmentedControl_ = std::make_shared<kit::SegmentedControl>(std::move(titles));
    segmentedControl_->setFrame(tabRowFrame(bounds.size.width));
    // Shown in a pane narrower than the window, the tabs keep to the pane's width.
    segmentedControl_->setAutoresizingMask(kit::FlexibleWidth);
    segmentedControl_->setThumbStyle(kit::SegmentedThumbStyle{});
    segmentedControl_->setSelectedSegmentIndex(0);
    auto self = std::static_pointer_cast<TamvoGoodsInfoVC>(shared_from_this());
    segmentedControl_->addTarget(self, &TamvoGoodsInfoVC::segmentedControlChanged,
                                 kit::ControlEventValueChanged);
    root.addSubview(segmentedControl_);

    // The web view starts 4 below the tab row and fills the rest of the screen.
    const double webTop = tabRowFrame(bounds.size.width).origin.y + kTabHeight + 4;
    paramWebView_ =
        std::make_shared<kit::WebView>(gfx::Rect{0, webTop, bounds.size.width, bounds.size.height - webTop});
    paramWebView_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    paramWebView_->setBackgroundColor(gfx::Color::white());
    root.addSubview(paramWebView_);
    pageClient_ = std::make_shared<net::HttpClient>(TamvoNetManager::shopImageBaseUrl());
}

void TamvoGoodsInfoVC::buildHeader(double top, double width) {
    auto& root = *view();
    goodsImageView_ = std::make_shared<kit::RemoteImageView>(
        gfx::Rect{kInfoMargin, top + kInfoMargin, kInfoPictureSize, kInfoPictureSize});
    goodsImageView_->setPlaceholder(gfx::Image::named("VYRK_iPhone_productshow_empty.png"));
    // An empty URL leaves the placeholder showing until refreshView gives the goods' picture.
    goodsImageView_->setImageURL({});
    root.addSubview(goodsImageView_);
    // Texts start right of the picture, at 10 + 85 + 10 = 105, and stop 10 from the right edge.
    const double textLeft = kInfoMargin * 2 + kInfoPictureSize;
    const double textWidth = width - textLeft - kInfoMargin;
    titleLabel_ = std::make_shared<kit::Label>(gfx::Rect{textLeft, top + kInfoMargin, textWidth, 40});
    titleLabel_->setFont(gfx::Font::boldSystem(15));
    titleLabel_->setTextColor(kInfoText);
    titleLabel_->setNumberOfLines(2);
    titleLabel_->setBackgroundColor(gfx::Color::clear());
    titleLabel_->setAutoresizingMask(kit::FlexibleWidth);
    root.addSubview(titleLabel_);
    phonePriceLabel_ = std::make_shared<kit::Label>(gfx::Rect{textLeft, top + 52, textWidth, 21});
    phonePriceLabel_->setFont(gfx::Font::boldSystem(16));
    phonePriceLabel_->setTextColor(kInfoPrice);
    phonePriceLabel_->setBackgroundColor(gfx::Color::clear());
    phonePriceLabel_->setAutoresizingMask(kit::FlexibleWidth);
    root.addSubview(phonePriceLabel_);
    marketPriceLabel_ =
        std::make_shared<TamvoStrikeLabel>(gfx::Rect{textLeft, top + 74, kMarketPriceWidth, 21});
    marketPriceLabel_->setFont(gfx::Font::system(13));
    marketPriceLabel_->setTextColor(gfx::Color::grey());
    marketPriceLabel_->setBackgroundColor(gfx::Color::clear());
    marketPriceLabel_->setLineBreakMode(gfx::LineBreakMode::tailTruncation);
    marketPriceLabel_->setIsStrikeThrough(true);
    marketPriceLabel_->setStrikeColor(strikeColor());
    root.addSubview(marketPriceLabel_);
}

void TamvoGoodsInfoVC::viewWillAppear(bool) {
    // Asked on every appear, so coming back from another screen reads the parameters again.
    loadProductParaData();
}

void TamvoGoodsInfoVC::viewDidAppear(bool) {
    sys::Analytics::shared().beginPage(pageViewName());
}

void TamvoGoodsInfoVC::viewWillDisappear(bool) {
    sys::Analytics::shared().endPage(pageViewName());
}

void TamvoGoodsInfoVC::loadProductParaData() {
    auto self = std::static_pointer_cast<TamvoGoodsInfoVC>(shared_from_this());
    // The hud covers the root view, and both the success path and the error path stop it.
    hud_.startOver(*view());
    TamvoProductManager::shareManager()->getProductDetailParamWithID(
        product_id_, weak_calls::call(self, &TamvoGoodsInfoVC::paramsLoaded),
        [weak = std::weak_ptr<TamvoGoodsInfoVC>(self)](auto, auto) {
            // The manager showed the error; header, paths and page stay.
            if (auto screen = weak.lock()) screen->hud_.stop();
        });
}

void TamvoGoodsInfoVC::paramsLoaded(const Json& reply) {
    hud_.stop();
    // A refused reply carries no paths: what is shown stays (the manager showed the message).
    if (!reply.is_object() || goodsJsonText(reply, "ResultStatus") != "200") return;
    auto params = reply.find("goodsParams");
    // A missing goodsParams, or one that is not an object, becomes an empty object, so the reads
    // below and the page paths find no keys.
    goodsDict_ = params != reply.end() && params->is_object() ? *params : Json::object();
    refreshView();
    // Shows the selected tab again with the new paths; this also raises the generation, so page
    // reads already under way are dropped.
    segmentedControlChanged(*segmentedControl_);
}

void TamvoGoodsInfoVC::refreshView() {
    titleLabel_->setText(goodsJsonText(goodsDict_, "name"));
    const auto picture = goodsJsonText(goodsDict_, "imgurl");
    goodsImageView_->setImageURL(picture.empty() ? std::string()
                                                 : TamvoNetManager::shopImageBaseUrl() + picture);
    marketPriceLabel_->setText("￥" + goodsJsonText(goodsDict_, "marketPrice"));
    marketPriceLabel_->setStrikeColor(strikeColor());
    // As wide as its text, never wider than its place.
    auto frame = marketPriceLabel_->frame();
    const auto fits = marketPriceLabel_->sizeThatFits({kMarketPriceWidth, 21});
    // For example, a text measuring 48 wide keeps a 48-wide frame, while a wider text is cut to
    // kMarketPriceWidth and truncated at its tail.
    frame.size = {std::min(fits.width, kMarketPriceWidth), std::min(fits.height, 21.0)};
    marketPriceLabel_->setFrame(frame);
    phonePriceLabel_->setText("￥" + goodsJsonText(goodsDict_, "price"));
}

void TamvoGoodsInfoVC::segmentedControlChanged(kit::Control&) {
    // Whatever an earlier tab still reads is answered in vain.
    const auto generation = ++pageGeneration_;
    const auto tab = GoodsInfoTab(segmentedControl_->selectedSegmentIndex());
    if (tab == GoodsInfoTab::parameters) {
        // The parameters tab needs no read: its page is built here from allParams_ and has no base
        // URL.
        showPage(goodsParamsPage(allParams_), {});
        return;
    }
    const auto path = goodsInfoPagePath(goodsDict_, tab);
    if (!path) return;  // the page shown stays
    const auto url = TamvoNetManager::shopImageBaseUrl() + *path;
    std::weak_ptr<TamvoGoodsInfoVC> weak = std::static_pointer_cast<TamvoGoodsInfoVC>(shared_from_this());
    // The client reads on the network thread and answers on the main queue.
    pageClient_->get(url, {}, [weak, generation, url](const net::Response& response) {
        if (auto self = weak.lock()) self->pageRead(generation, url, response);
    });
}

void TamvoGoodsInfoVC::pageRead(std::uint64_t generation, const std::string& url,
                                const net::Response& response) {
    // An answer asked for an earlier tab choice, or before the last parameters reply, is dropped.
    if (generation != pageGeneration_) return;
    // No message: the page shown stays.
    if (!response.hasReply() || !goodsPageReadable(response.statusCode, response.body)) return;
    showPage(response.body, url);
}

void TamvoGoodsInfoVC::showPage(const std::string& fragment, const std::string& baseURL) {
    // The page shown is kept in shownPage_; the page's own URL serves as the base for its relative
    // links.
    shownPage_ = wrapGoodsPage(infoResourceText(headResource()), fragment, infoResourceText(kFootResource));
    paramWebView_->loadHTMLString(shownPage_, baseURL);
}

void TamvoGoodsInfoVC::backBtnTapped(kit::Control&) {
    // Outside a navigation controller the tap does nothing.
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
