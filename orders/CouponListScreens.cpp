/*
 * Runs the phone and tablet coupon lists over one base. loadFunctionView stacks the empty picture,
 * a clear table framed by the subclass's top bar, and a hidden no-network view, then watches login
 * and member changes and asks for the coupons. loadCoupons, couponsLoaded and couponsFailed move a
 * TamvoLoadWait through began and ended and decide which of the three views shows. The phone
 * subclass gives one TamvoCouponCell per coupon, and the tablet subclass pairs coupons into
 * CouponCell_ipad rows through coupon_rows. Answers arrive through weak pointers, so a screen
 * freed before its answer ignores it.
 */
#include "orders/CouponListScreens.h"

#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "orders/OrderCardParts.h"
#include "services/TamvoCouponItem.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoMemberWatch.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoCouponCell.h"
#include "ui/TamvoNoNetwork.h"
#include "ui/TamvoNoNetworkView.h"
#include "ui/WeakCalls.h"

using namespace order_parts;

namespace {

// Two 352-wide halves with a 20-point gap span 724, the tablet table's width set in buildTopBar.
constexpr double kHalfWidth = 352;
constexpr double kHalfGap = 20;

// Lays one 352×80 coupon card at x, from y 10, with number, name and date on the left and price
// and status right-aligned. Its labels start empty until fillCouponHalf sets them.
CouponCell_ipad::Half couponHalf(kit::View& content, double x) {
    CouponCell_ipad::Half half;
    half.view = std::make_shared<kit::View>(gfx::Rect{x, 10, kHalfWidth, 80});
    half.backImage = addPicture(*half.view, half.view->bounds(), TamvoCouponCell::kBackgroundPicture);
    half.couponNumLable = addLabel(*half.view, {14, 8, 220, 18}, "", 13);
    half.couponCategory = addLabel(*half.view, {14, 30, 220, 22}, "", 15);
    half.timeLable = addLabel(*half.view, {14, 56, 220, 16}, "", 12, false, *gfx::Color::fromHex("#A0A0A0"));
    half.priceLable = addRightLabel(*half.view, {236, 10, 100, 32}, "", 24, false, kText);
    half.statueLable = addRightLabel(*half.view, {236, 50, 100, 18}, "", 13, false, kText);
    content.addSubview(half.view);
    return half;
}

// The phone coupon row's texts and colours: the unused state stands out.
void fillCouponHalf(const CouponCell_ipad::Half& half, const TamvoCouponItem& coupon) {
    half.couponNumLable->setText("消费卷编号：" + coupon.couponNum());
    half.couponNumLable->setTextColor(*gfx::Color::fromHex("#5f5f5f"));
    half.couponCategory->setText(coupon.couponName());
    half.couponCategory->setTextColor(*gfx::Color::fromHex("#898989"));
    half.priceLable->setText(TamvoCouponCell::priceText(coupon.couponPrice()));
    half.statueLable->setText(TamvoCouponCell::statusText(coupon.couponStatue()));
    half.timeLable->setText("有效期至:" + coupon.couponTime());
    // Only the unused status gets a green status and an orange price; every other status is grey.
    const bool unused = coupon.couponStatue() == TamvoCouponItem::unused;
    half.statueLable->setTextColor(*gfx::Color::fromHex(unused ? "#4ab000" : "#989898"));
    half.priceLable->setTextColor(*gfx::Color::fromHex(unused ? "#f05b0c" : "#989898"));
}

}  // namespace

CouponCell_ipad::CouponCell_ipad() : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    setBackgroundColor(gfx::Color::clear());
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    // The second half starts at 352 + 20 = 372.
    first_ = couponHalf(*contentView(), 0);
    second_ = couponHalf(*contentView(), kHalfWidth + kHalfGap);
}

void CouponCell_ipad::fill(const TamvoCouponItem& left, const TamvoCouponItem* right) {
    fillCouponHalf(first_, left);
    // The right half is hidden, not cleared: for an odd last coupon a reused cell keeps its old
    // text there but out of sight.
    second_.view->setHidden(!right);
    if (right) fillCouponHalf(second_, *right);
}

void CouponListScreen::viewDidLoad() {
    loadFunctionView();
}

void CouponListScreen::loadFunctionView() {
    auto& root = *view();
    const bool tablet = isTablet();
    // The empty picture is added first, so the clear table added after it lies on top.
    backImageView_ = std::make_shared<kit::ImageView>(tablet ? gfx::Rect{270, 130, 200, 200}
                                                             : gfx::Rect{60, 120, 200, 200});
    backImageView_->setImage(gfx::Image::named("VYRK_iPhone_emptybg_nodata.png"));
    root.addSubview(backImageView_);
    root.setBackgroundColor(gfx::Color::patternImage(
        gfx::Image::named(tablet ? "VYRK_iPadHD_Greytexture_bg.png" : "VYRK_iPhone4_4S_Greytexture_bg.png")));
    // buildTopBar adds the bar and returns the table's frame, so the bar exists before the table
    // is made.
    table_ = std::make_shared<kit::TableView>(buildTopBar());
    table_->setBackgroundColor(gfx::Color::clear());
    table_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    if (!tablet) table_->setAutoresizingMask(kit::FlexibleHeight);
    // shared_from_this needs the screen to be owned by a shared_ptr already. The same pointer
    // serves as data source, delegate and the weak target of every callback.
    auto self = std::static_pointer_cast<CouponListScreen>(shared_from_this());
    table_->setDataSource(self);
    table_->setDelegate(self);
    root.addSubview(table_);
    // The retry action holds the screen weakly, so it keeps no screen alive.
    noNetworkView_ = std::make_shared<TamvoNoNetworkView>(table_->frame(), [weak = std::weak_ptr(self)] {
        // A second 重新加载 while the list is asked asks nothing more.
        if (auto list = weak.lock(); list && !list->loading_.isWaiting()) list->loadCoupons();
    });
    noNetworkView_->setHidden(true);
    root.addSubview(noNetworkView_);
    // A new login asks for the coupons again; a member leaving clears the list through memberLeft.
    weak_calls::observe(self, "userLogin", &CouponListScreen::loginRenewed);
    member_watch::watch(self, &CouponListScreen::memberLeft);
    loadCoupons();
}

CouponListScreen::~CouponListScreen() {
    // Removes any notification observation registered for this screen.
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void CouponListScreen::loginRenewed(const base::Notification&) {
    loadCoupons();
}

void CouponListScreen::memberLeft() {
    // The member's coupons go with her; the next member's come with her login.
    dataArray_.clear();
    noNetworkView_->setHidden(true);
    table_->reloadData();
    // Ends any wait still shown for the member who left.
    loading_.ended();
}

void CouponListScreen::loadCoupons() {
    // Nobody logged in has no coupons: the empty picture shows and nothing
    // is asked (the refusal would speak of a login that timed out).
    if (!TamvoLoginManager::shareManager()->isLogin()) return;
    auto self = std::static_pointer_cast<CouponListScreen>(shared_from_this());
    // Until the list comes it is not known to be empty: the spinner alone shows.
    backImageView_->setHidden(true);
    // began takes the root view, where the spinner is shown.
    loading_.began(*view());
    TamvoLoginManager::shareManager()->getCouponList(
        net::Params{{"status", "0"}},
        [weak = std::weak_ptr(self)](const Coupons& coupons) {
            if (auto list = weak.lock()) list->couponsLoaded(coupons);
        },
        loading_.whenFailed([weak = std::weak_ptr(self)](const net::Request*, const net::Error* error) {
            if (auto list = weak.lock()) list->couponsFailed(error);
        }));
}

void CouponListScreen::couponsFailed(const net::Error* error) {
    // A refusal was told by the manager; coupons shown stay. Otherwise, and
    // for a refusal with none shown, the list could not load and says so:
    // never as a member without coupons.
    loading_.ended();
    if (!TamvoNoNetwork::couldNotLoad(error, !dataArray_.empty())) return;
    // With the rows cleared, only the no-network view shows and the empty picture stays hidden.
    dataArray_.clear();
    table_->reloadData();
    backImageView_->setHidden(true);
    noNetworkView_->setHidden(false);
}

void CouponListScreen::couponsLoaded(const Coupons& coupons) {
    loading_.ended();
    dataArray_ = coupons;
    noNetworkView_->setHidden(true);
    // An empty list shows the empty picture and hides the table; for example, 3 coupons hide the
    // picture and show the table.
    backImageView_->setHidden(!dataArray_.empty());
    table_->setHidden(dataArray_.empty());
    table_->reloadData();
}

void CouponListScreen::goBack() {
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

gfx::Rect TamvoMyCouponViewController::buildTopBar() {
    auto& root = *view();
    auto bar = TamvoNavgationView::make({0, 0, root.bounds().size.width, 0});
    bar->initWithTitle(std::string(kTitle), std::string("返回"), std::nullopt);
    bar->backButton().setBackgroundImage(gfx::Image::named("VYRK_iPhone_Topbar_wbtn_n.png"),
                                         kit::ControlStateNormal);
    bar->backButton().setBackgroundImage(gfx::Image::named("VYRK_iPhone_Topbar_wbtn_p.png"),
                                         kit::ControlStateHighlighted);
    bar->rightButton().setHidden(true);
    bar->setDelegate(std::dynamic_pointer_cast<NavgationDelegate>(shared_from_this()));
    root.addSubview(bar);
    // The table fills from the bar's bottom to the root's bottom: a root 480 high with a bar
    // ending at 64 gives a table 416 high.
    const double top = bar->frame().origin.y + bar->frame().size.height;
    return {0, top, root.bounds().size.width, root.bounds().size.height - top};
}

void CouponListScreen::viewDidDisappear(bool) {
    // The wait is told the screen is gone; any request under way is not cancelled here.
    loading_.disappearing();
}

int TamvoMyCouponViewController::numberOfRowsInSection(kit::TableView&, int) {
    return int(coupons().size());
}

std::shared_ptr<kit::TableViewCell> TamvoMyCouponViewController::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<TamvoCouponCell>(
        tableView.dequeueReusableCellWithIdentifier(TamvoCouponCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<TamvoCouponCell>();
    // at() checks the row against the list, so a table out of step with dataArray_ throws instead
    // of reading past the end.
    const auto& coupon = *coupons().at(std::size_t(indexPath.row));
    cell->fill({coupon.couponNum(), coupon.couponName(), coupon.couponPrice(), coupon.couponStatue(),
                coupon.couponTime()});
    return cell;
}

double TamvoMyCouponViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return TamvoCouponCell::kRowHeight;
}

gfx::Rect TamvoCouponViewController::buildTopBar() {
    auto bar = TamvoiPadNavView::make();
    bar->titleLable().setText(kTitle);
    bar->setDelegate(std::dynamic_pointer_cast<iPadNavDelegate>(shared_from_this()));
    view()->addSubview(bar);
    // The tablet frame is fixed: 20 in, 28 below the bar, 724×548. A bar ending at 44 puts the
    // table at y 72.
    return {20, bar->frame().origin.y + bar->frame().size.height + 28, 724, 548};
}

int TamvoCouponViewController::numberOfRowsInSection(kit::TableView&, int) {
    // For example, 5 coupons make (5 + 1) / 2 = 3 rows.
    return coupon_rows::rowCount(coupons().size());
}

std::shared_ptr<kit::TableViewCell> TamvoCouponViewController::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<CouponCell_ipad>(
        tableView.dequeueReusableCellWithIdentifier(CouponCell_ipad::kReuseIdentifier));
    if (!cell) cell = std::make_shared<CouponCell_ipad>();
    // Row 2 of 5 coupons gives left index 4 and no right index, since 5 is not below 5, so the
    // right half hides.
    const auto halves = coupon_rows::halves(indexPath.row, coupons().size());
    cell->fill(*coupons().at(halves.left), halves.right ? coupons().at(*halves.right).get() : nullptr);
    return cell;
}

double TamvoCouponViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return CouponCell_ipad::kRowHeight;
}

void CouponListScreen::viewWillAppear(bool) {
    // Out of sight (the tablet's pane not shown, a login renewed under another screen) without a spinner.
    loading_.appearing(*view());
    // These screens carry their own top bar.
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true);
}
