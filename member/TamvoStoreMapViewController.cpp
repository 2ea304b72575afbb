#include "member/TamvoStoreMapViewController.h"

#include <algorithm>
#include <cmath>

#include "base/RunLoop.h"
#include "gfx/Image.h"
#include "kit/MapAnnotationView.h"
#include "kit/MapLocationProvider.h"
#include "kit/NavigationController.h"
#include "kit/TapGestureRecognizer.h"
#include "member/TamvoAnnotation.h"
#include "services/TamvoMapItem.h"
#include "services/TamvoShopCartManager.h"
#include "sys/LocationSource.h"
#include "ui/TamvoNoNetwork.h"
#include "ui/TamvoNoNetworkView.h"
#include "ui/WeakCalls.h"

namespace {

// Metres along a degree of latitude.
constexpr double kMetresPerDegree = 111320;

std::shared_ptr<kit::Label> storePanelLabel(const gfx::Rect& frame, double size, bool bold) {
    auto label = std::make_shared<kit::Label>(frame);
    label->setFont(bold ? gfx::Font::boldSystem(size) : gfx::Font::system(size));
    label->setTextColor(bold ? gfx::Color::black() : gfx::Color::grey(0.37));
    label->setBackgroundColor(gfx::Color::clear());
    return label;
}

}  // namespace

TamvoStoreMapViewController::~TamvoStoreMapViewController() {
    stopLocating();
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void TamvoStoreMapViewController::viewDidLoad() {
    auto& root = *view();
    root.setBackgroundColor(gfx::Color::white());
    decorate(root);
    auto bar = makeTopBar();
    root.addSubview(bar);
    // The map fills the screen under its bar, whatever area the screen is
    // given (a tablet pane is shorter than the window), and the panel rides
    // on the map's foot, so the whole panel is always in sight.
    mymapkit_ = std::make_shared<kit::MapView>(mapFrame(bar->frame().origin.y + bar->frame().size.height));
    mymapkit_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    mymapkit_->setDelegate(std::dynamic_pointer_cast<kit::MapViewDelegate>(shared_from_this()));
    // The member's own position is marked, so the stores read as near or far from them.
    mymapkit_->setLocationProvider(kit::locationProviderFor(sys::LocationSource::shared()));
    root.addSubview(mymapkit_);

    const auto map = mymapkit_->frame();
    const gfx::Rect panel{map.origin.x, map.origin.y + map.size.height - kPanelHeight, map.size.width,
                          kPanelHeight};
    buttonView_ = std::make_shared<kit::View>(panel);
    buttonView_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleTopMargin);
    buttonView_->setBackgroundColor(gfx::Color::white());
    buttonView_->setBorderColor(*gfx::Color::fromHex("#C8C8C8"));
    buttonView_->setBorderWidth(1);
    const double width = panel.size.width - 30;
    titleName_ = storePanelLabel({15, 12, width, 24}, 17, true);
    addressLable_ = storePanelLabel({15, 44, width, 40}, 14, false);
    addressLable_->setNumberOfLines(2);
    phoneLable_ = storePanelLabel({15, 88, width, 20}, 14, false);
    for (const auto& label : {titleName_, addressLable_, phoneLable_}) buttonView_->addSubview(label);
    buttonView_->setHidden(true);
    root.addSubview(buttonView_);
    auto self = std::static_pointer_cast<TamvoStoreMapViewController>(shared_from_this());
    noNetworkView_ = TamvoNoNetworkView::addTo(root, map, [weak = std::weak_ptr(self)] {
        auto screen = weak.lock();
        if (screen && screen->model_.storesRequest()) screen->askStores(*screen->model_.storesRequest());
    });
    weak_calls::observe(self, "userLogin", &TamvoStoreMapViewController::loginRenewed);
}

void TamvoStoreMapViewController::viewWillAppear(bool) {
    loading_.appearing(*view());
    mymapkit_->setShowsUserLocation(sys::LocationSource::shared().isAuthorized());
    if (!model_.isFirstStart()) startLocating();
}

void TamvoStoreMapViewController::viewWillDisappear(bool) {
    // A screen that went hears no more positions, neither itself nor its map.
    stopLocating();
    loading_.disappearing();
    mymapkit_->setShowsUserLocation(false);
}

void TamvoStoreMapViewController::startLocating() {
    auto& source = sys::LocationSource::shared();
    // Location services off: an empty map, nothing asked.
    if (!source.isAuthorized()) return;
    auto self = std::static_pointer_cast<TamvoStoreMapViewController>(shared_from_this());
    source.startUpdating(this, weak_calls::call(self, &TamvoStoreMapViewController::heardLocation));
}

void TamvoStoreMapViewController::stopLocating() {
    sys::LocationSource::shared().stopUpdating(this);
}

void TamvoStoreMapViewController::heardLocation(const std::optional<sys::Coordinate>& position,
                                                const std::string&) {
    // No position (refused or unknown): the map stays empty, still listening.
    if (!position) return;
    latitude_ = position->latitude;
    longitude_ = position->longitude;
    // Wide enough for the whole circle the stores are searched in, so every
    // store found has its pin in sight.
    const double latitudeSpan = 2.0 * TamvoStoreMapModel::kDistance / kMetresPerDegree;
    const double longitudeSpan = latitudeSpan / std::max(0.1, std::cos(position->latitude * M_PI / 180));
    mymapkit_->setRegion({{position->latitude, position->longitude}, {latitudeSpan, longitudeSpan}}, false);
    if (auto params = model_.positionHeard(position->latitude, position->longitude)) askStores(*params);
    stopLocating();
}

void TamvoStoreMapViewController::askStores(const net::Params& params) {
    // A map without pins would read as no store near: the spinner stands
    // over it until the stores came.
    loading_.began(*view());
    auto self = std::static_pointer_cast<TamvoStoreMapViewController>(shared_from_this());
    TamvoShopCartManager::shopCartManager()->searchPhone(
        params, weak_calls::call(self, &TamvoStoreMapViewController::storesLoaded),
        loading_.whenFailed(weak_calls::call(self, &TamvoStoreMapViewController::storesFailed)));
}

void TamvoStoreMapViewController::storesFailed(const net::Request*, const net::Error* error) {
    loading_.ended();
    // A refusal leaves pins shown as they were (the manager said why);
    // otherwise, and with no pin shown, the stores could not load: a map
    // without pins would read as no store near.
    if (TamvoNoNetwork::couldNotLoad(error, !model_.annotations().empty())) showUnreached(true);
}

void TamvoStoreMapViewController::showUnreached(bool unreached) {
    noNetworkView_->setHidden(!unreached);
    mymapkit_->setHidden(unreached);
    if (unreached) buttonView_->setHidden(true);
}

void TamvoStoreMapViewController::loginRenewed(const base::Notification&) {
    if (!noNetworkView_->isHidden() && model_.storesRequest()) askStores(*model_.storesRequest());
}

void TamvoStoreMapViewController::storesLoaded(const net::Request*,
                                               const TamvoStoreMapModel::Stores& stores) {
    loading_.ended();
    showUnreached(false);
    mymapkit_->removeAnnotations(std::vector<std::shared_ptr<kit::MapAnnotation>>(
        model_.annotations().begin(), model_.annotations().end()));
    model_.storesArrived(stores);
    upadaButtonView();
    mymapkit_->addAnnotations(std::vector<std::shared_ptr<kit::MapAnnotation>>(model_.annotations().begin(),
                                                                               model_.annotations().end()));
}

void TamvoStoreMapViewController::upadaButtonView() {
    auto store = model_.chosenStore();
    buttonView_->setHidden(!store);
    if (!store) return;
    titleName_->setText(store->mapName());
    addressLable_->setText(store->mapAddress());
    phoneLable_->setText(store->phoneNum());
}

std::shared_ptr<kit::MapAnnotationView> TamvoStoreMapViewController::viewForAnnotation(
    kit::MapView&, const std::shared_ptr<kit::MapAnnotation>& annotation) {
    auto store = std::dynamic_pointer_cast<TamvoAnnotation>(annotation);
    if (!store) return nullptr;
    // A new view each time: a pin draws its colour when it is made.
    auto pin = std::make_shared<kit::MapAnnotationView>(annotation);
    const bool chosen = store->tag() == model_.selectIndex();
    auto image = gfx::Image::named(model_.pinPicture(store->tag()));
    pin->setImage(image);
    // The pin's tip stands on the store.
    pin->setCenterOffset({0, -pin->bounds().size.height / 2});
    auto number = std::make_shared<kit::Label>(gfx::Rect{0, 0, 20, 20});
    number->setBackgroundColor(gfx::Color::clear());
    number->setFont(gfx::Font::boldSystem(20));
    number->setTextColor(gfx::Color::white());
    number->setTextAlignment(gfx::TextAlignment::center);
    number->setText(TamvoStoreMapModel::pinNumber(store->tag()));
    number->setCenter(chosen ? gfx::Point{25, 25} : gfx::Point{20, 25});
    pin->addSubview(number);
    pin->setTag(store->tag());
    auto tap = std::make_shared<kit::TapGestureRecognizer>();
    tap->addTarget(std::static_pointer_cast<TamvoStoreMapViewController>(shared_from_this()),
                   &TamvoStoreMapViewController::tapImage);
    pin->addGestureRecognizer(tap);
    pin->setCanShowCallout(true);
    return pin;
}

void TamvoStoreMapViewController::tapImage(kit::TapGestureRecognizer& tap) {
    auto* pin = dynamic_cast<kit::MapAnnotationView*>(tap.view());
    auto store = pin ? std::dynamic_pointer_cast<TamvoAnnotation>(pin->annotation()) : nullptr;
    if (!store) return;
    model_.choose(store->tag());
    upadaButtonView();
    // Every pin is made again with its colour, once this tap (whose pin
    // goes with it) has been handled.
    base::mainQueue().async(
        [weak = std::weak_ptr(std::static_pointer_cast<TamvoStoreMapViewController>(shared_from_this()))] {
            if (auto self = weak.lock()) self->redrawPins();
        });
}

void TamvoStoreMapViewController::redrawPins() {
    const std::vector<std::shared_ptr<kit::MapAnnotation>> all(model_.annotations().begin(),
                                                               model_.annotations().end());
    mymapkit_->removeAnnotations(all);
    mymapkit_->addAnnotations(all);
}

void TamvoStoreMapViewController::goBack() {
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
