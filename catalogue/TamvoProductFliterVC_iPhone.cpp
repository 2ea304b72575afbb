#include "catalogue/TamvoProductFliterVC_iPhone.h"

#include <any>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/NotificationCenter.h"
#include "catalogue/TamvoProductParaFliter.h"
#include "kit/Button.h"
#include "kit/NavigationController.h"
#include "kit/Screen.h"
#include "kit/TabBarController.h"
#include "kit/TapGestureRecognizer.h"
#include "kit/Window.h"
#include "ui/TamvoActionMaskWindow.h"
#include "ui/WeakCalls.h"

TamvoProductFliterVC_iPhone::~TamvoProductFliterVC_iPhone() {
    if (paraFliterNav_ && paraFliterNav_->isViewLoaded()) paraFliterNav_->view()->removeFromSuperview();
    if (coverWindow_) coverWindow_->setHidden(true);
}

void TamvoProductFliterVC_iPhone::initNotifi() {
    TamvoProductFliterVC::initNotifi();
    auto self = std::static_pointer_cast<TamvoProductFliterVC_iPhone>(shared_from_this());
    weak_calls::observe(self, kFilterNotification, &TamvoProductFliterVC_iPhone::filterNotified);
}

void TamvoProductFliterVC_iPhone::filterNotified(const base::Notification& notification) {
    // Only this list's own panel: another list's filter is not this list's.
    const auto* sender = std::any_cast<const TamvoProductParaFliter*>(&notification.object);
    if (sender && paraFliter_ && *sender != paraFliter_.get()) return;
    getProductItemDataWithParam(&notification);
}

void TamvoProductFliterVC_iPhone::getProductItemDataWithParam(const base::Notification* notification) {
    if (notification) {
        const auto params = GoodsList::filterParams(notification->userInfo);
        if (!list_.setFilter(params, true)) {
            // The panel cleared: back to the category itself, from page 1.
            list_.setCategory(list_.categoryId(), list_.pathId());
        }
    } else {
        list_.setFilterType(GoodsList::kFilterMode);
    }
    startLoadDataWithType();
}

void TamvoProductFliterVC_iPhone::viewDidLoad() {
    TamvoProductFliterVC::viewDidLoad();
    loadParaFliter();
}

void TamvoProductFliterVC_iPhone::loadParaFliter() {
    // A keyword list has nothing to filter by.
    if (paraFliter_ || list_.categoryId().empty() || list_.filterType() == GoodsList::kKeywordMode) return;
    paraFliter_ = std::make_shared<TamvoProductParaFliter_iPhone>();
    paraFliter_->setCategory_id(list_.categoryId());
    paraFliter_->setTopViewController(std::static_pointer_cast<TamvoProductFliterVC>(shared_from_this()));
    paraFliterNav_ = std::make_shared<kit::NavigationController>(paraFliter_);
    paraFliterNav_->setNavigationBarHidden(true);
    addChildViewController(paraFliterNav_);
    filterBtn().setHidden(false);
}

void TamvoProductFliterVC_iPhone::viewWillAppear(bool animated) {
    TamvoProductFliterVC::viewWillAppear(animated);
    loadBottomView();
}

void TamvoProductFliterVC_iPhone::viewWillDisappear(bool animated) {
    TamvoProductFliterVC::viewWillDisappear(animated);
    // Leaving with the panel open would leave the tabs shifted under the cover.
    closeParaFliter(false);
    unloadBottomView();
}

kit::View* TamvoProductFliterVC_iPhone::slidingView() {
    if (auto* tabs = tabBarController()) return tabs->view().get();
    if (auto* navigation = navigationController()) return navigation->view().get();
    return view().get();
}

void TamvoProductFliterVC_iPhone::loadBottomView() {
    if (!paraFliterNav_) return;
    auto* sliding = slidingView();
    auto* window = sliding ? sliding->window() : nullptr;
    if (!window) return;
    auto& panel = *paraFliterNav_->view();
    if (panel.superview() == window) return;
    // Below the status bar, on the right of the screen.
    const gfx::Rect frame = kit::Screen::main().applicationFrame();
    panel.setFrame(gfx::Rect{frame.size.width - kPanelWidth, frame.origin.y, kPanelWidth, frame.size.height});
    // Closed, the panel waits hidden under the tabs: it offers no control until they slide off it.
    panel.setHidden(!panelOpen_);
    window->insertSubviewBelow(paraFliterNav_->view(), sliding);
}

void TamvoProductFliterVC_iPhone::unloadBottomView() {
    if (paraFliterNav_ && paraFliterNav_->isViewLoaded()) paraFliterNav_->view()->removeFromSuperview();
}

void TamvoProductFliterVC_iPhone::initCoverWindow() {
    if (coverWindow_) return;
    gfx::Rect frame = kit::Screen::main().bounds();
    frame.origin.x -= kPanelWidth;
    coverWindow_ = std::make_shared<kit::Window>(frame);
    coverWindow_->setBackgroundColor(gfx::Color::clear());
    auto tap = std::make_shared<kit::TapGestureRecognizer>();
    std::weak_ptr<TamvoProductFliterVC_iPhone> weak =
        std::static_pointer_cast<TamvoProductFliterVC_iPhone>(shared_from_this());
    tap->addAction([weak](kit::GestureRecognizer&) {
        auto list = weak.lock();
        if (list && list->panelOpen_) list->paraFliterBtnTapped(list->filterBtn());
    });
    coverWindow_->addGestureRecognizer(tap);
}

void TamvoProductFliterVC_iPhone::paraFliterBtnTapped(kit::Control&) {
    if (!paraFliterNav_) return;
    if (panelOpen_) return closeParaFliter(true);
    loadBottomView();
    auto* sliding = slidingView();
    if (!sliding) return;
    searchField().resignFirstResponder();
    panelOpen_ = true;
    paraFliterNav_->view()->setHidden(false);
    slidView_ = sliding->shared_from_this();
    kit::View::animate(kPanelSlideDuration, [sliding] {
        sliding->setTransform(gfx::AffineTransform::translation(-kPanelWidth, 0));
    });
    initCoverWindow();
    coverWindow_->makeKeyAndVisible();
    paraFliter_->showWaitIfAsking();
}

void TamvoProductFliterVC_iPhone::closeParaFliter(bool animated) {
    if (!panelOpen_) return;
    panelOpen_ = false;
    // The view that slid, not the one that would slide now: a list taken off
    // its navigation stack no longer finds the tab interface it moved.
    if (auto sliding = std::exchange(slidView_, {}).lock()) {
        // Hidden once the tabs cover it again, unless it was opened meanwhile.
        std::weak_ptr<TamvoProductFliterVC_iPhone> weak =
            std::static_pointer_cast<TamvoProductFliterVC_iPhone>(shared_from_this());
        auto hidePanel = [weak](bool = true) {
            auto list = weak.lock();
            if (list && !list->panelOpen_ && list->paraFliterNav_)
                list->paraFliterNav_->view()->setHidden(true);
        };
        if (animated)
            kit::View::animate(
                kPanelSlideDuration, [sliding] { sliding->setTransform(gfx::AffineTransform::identity()); },
                hidePanel);
        else {
            sliding->setTransform(gfx::AffineTransform::identity());
            hidePanel();
        }
    }
    if (coverWindow_) {
        // The cover held the keys while the panel was open: the window it lay over takes them back.
        TamvoActionMaskWindow::dropWindow(coverWindow_);
        coverWindow_.reset();
    }
}
