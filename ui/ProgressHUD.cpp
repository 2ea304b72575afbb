#include "ui/ProgressHUD.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "gfx/Context.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "gfx/TextLayout.h"
#include "kit/ActivityIndicator.h"
#include "kit/Animation.h"
#include "kit/ImageView.h"
#include "kit/Keyboard.h"
#include "kit/Label.h"
#include "kit/PlatformState.h"
#include "kit/Screen.h"
#include "kit/Window.h"

namespace {

std::shared_ptr<ProgressHUD>& hudInstance() {
    static std::shared_ptr<ProgressHUD> hud;
    return hud;
}

// Counts the class operations that change what shows, so a hold can tell
// whether the last one was its own start.
std::uint64_t& showCount() {
    static std::uint64_t count = 0;
    return count;
}

std::uint64_t nextShow() {
    return ++showCount();
}

// The show that last asked for a message, and whether that show is still
// queued: a screen's load asked for right after it does not cover it.
std::uint64_t& lastMessage() {
    static std::uint64_t show = 0;
    return show;
}
bool& messageQueued() {
    static bool queued = false;
    return queued;
}
void messageAsked() {
    lastMessage() = showCount();
    messageQueued() = true;
    base::mainQueue().async([] { messageQueued() = false; });
}

constexpr double kBoxSize = 80;
constexpr double kTextMaxWidth = 200;
constexpr double kTextMaxHeight = 300;
constexpr double kBoxPadding = 24;
constexpr double kLabelTop = 66;
constexpr double kToastLift = 30;
constexpr double kImageSize = 28;
constexpr double kSpinnerSize = 37;

gfx::Font labelFont() {
    return gfx::Font::boldSystem(16);
}

// The view work queued and not yet run: the HUD is quiet only without it. A
// test's reset drops the queue, so the count belongs to one generation.
struct QueuedWork {
    std::uint64_t generation = 0;
    int count = 0;
    // Set while the waits are put right at the end of a turn with nothing
    // queued: the work runs at once, so the turn's frame shows it.
    bool runNow = false;
};

QueuedWork& queuedWork() {
    static QueuedWork work;
    return work;
}

void queue(std::function<void()> task) {
    auto& work = queuedWork();
    if (work.runNow) return task();
    ++work.count;
    base::mainQueue().async([task = std::move(task), generation = work.generation] {
        auto& now = queuedWork();
        if (now.generation == generation) --now.count;
        task();
    });
}

}  // namespace

// ---- Where a box stands ----------------------------------------------------------

namespace {

// The middle of `view` on the screen while it shows in a window; none while
// its middle lies off the screen (a screen popped, its view slid away: a box
// there would stand where nobody sees it).
std::optional<gfx::Point> middleOnScreen(const kit::View& view) {
    if (!view.window() || view.window()->isHidden()) return std::nullopt;
    const kit::View* root = &view;
    while (root->superview()) root = root->superview();
    const gfx::Rect bounds = view.bounds();
    // A window's superview space is the screen.
    const auto centre = root->pointToSuperview(view.convertPoint({bounds.midX(), bounds.midY()}, nullptr));
    if (!kit::Screen::main().bounds().contains(centre)) return std::nullopt;
    return centre;
}

// Where a box stands: over `over`'s middle, else at 45 % of the height; never
// under a keyboard of `keyboardHeight` (the status bar counted twice while
// one shows).
gfx::Point boxCentre(std::optional<gfx::Point> over, double keyboardHeight) {
    const auto& screen = kit::Screen::main();
    const gfx::Rect bounds = screen.bounds();
    double activeHeight = bounds.height();
    if (keyboardHeight > 0) activeHeight += 2 * screen.statusBarFrame().height();
    activeHeight -= keyboardHeight;
    gfx::Point centre{bounds.width() / 2, std::floor(activeHeight * 0.45)};
    if (over) {
        centre.x = over->x;
        centre.y = keyboardHeight > 0 ? std::min(over->y, centre.y) : over->y;
    }
    return centre;
}

gfx::Rect boxAround(gfx::Point centre, gfx::Size size = {kBoxSize, kBoxSize}) {
    return {centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height};
}

// The dark box a spinner or a message stands in, and the spinner; neither takes touches.
std::shared_ptr<kit::View> makeBox() {
    auto box = std::make_shared<kit::View>(gfx::Rect{0, 0, kBoxSize, kBoxSize});
    box->setCornerRadius(10);
    box->setBackgroundColor(gfx::Color::black().withAlpha(0.8));
    box->setUserInteractionEnabled(false);
    return box;
}

std::shared_ptr<kit::ActivityIndicator> makeSpinner() {
    auto spinner = std::make_shared<kit::ActivityIndicator>(kit::ActivityIndicatorStyle::WhiteLarge);
    spinner->setFrame({0, 0, kSpinnerSize, kSpinnerSize});
    spinner->setUserInteractionEnabled(false);
    return spinner;
}

}  // namespace

// ---- The waits under way ------------------------------------------------------

namespace {

struct Wait {
    const ProgressHUD::Hold* hold = nullptr;
    // What it stands over; none: the whole window.
    std::weak_ptr<const kit::View> over;
    bool wholeWindow = false;
    bool enabled = true;
    // Its spinner showed at some time since it started.
    bool seen = false;
};

struct Waits {
    // In the order they started (a start again moves a wait to the end).
    std::vector<Wait> list;
    // The wait whose spinner the registry showed last, over `shownOver`;
    // `shownAt` is the show count after the registry's last show or stop, so
    // anything shown since (a message, another spinner) is seen.
    const ProgressHUD::Hold* shown = nullptr;
    std::weak_ptr<const kit::View> shownOver;
    std::uint64_t shownAt = 0;
    // The wait the HUD showed has ended and its spinner stays until the
    // place is handed over: a message that follows at once (what that wait
    // came to) stands where it stood, not over the next wait's place.
    bool handingOver = false;
    base::RunLoop::ObserverId observer = 0;
};

Waits& waits() {
    static Waits registry;
    return registry;
}

bool inSight(const Wait& wait) {
    if (wait.wholeWindow) return true;
    auto over = wait.over.lock();
    return over && ProgressHUD::isInSight(*over);
}

Wait* latestInSight() {
    auto& list = waits().list;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (inSight(*it)) return &*it;
    return nullptr;
}

bool sameWait(const Wait& wait) {
    const auto& registry = waits();
    return registry.shown == wait.hold && !registry.shownOver.owner_before(wait.over) &&
           !wait.over.owner_before(registry.shownOver);
}

bool hudQuiet() {
    if (queuedWork().count > 0) return false;
    auto hud = ProgressHUD::sharedView();
    return hud->display().kind == ProgressHUD::Kind::hidden && !hud->hasFadeOutTimer();
}

void showWait(Wait& wait) {
    wait.seen = true;
    if (wait.wholeWindow) {
        ProgressHUD::startIsEnabled(wait.enabled);
    } else if (auto over = wait.over.lock()) {
        ProgressHUD::startOver(*over);
    }
    auto& registry = waits();
    registry.shown = wait.hold;
    registry.shownOver = wait.over;
    registry.shownAt = showCount();
    registry.handingOver = false;
}

void hideWaits() {
    ProgressHUD::stop();
    auto& registry = waits();
    registry.shown = nullptr;
    registry.shownOver.reset();
    registry.shownAt = showCount();
    registry.handingOver = false;
}

void watchTurns();
void putTheHudRight();

// The place of a wait that has just ended in sight: the message that comes
// of it at once (its success or failure) stands there, not over another
// wait's place.
struct EndedPlace {
    bool set = false;
    bool wholeWindow = false;
    std::weak_ptr<const kit::View> over;
};

EndedPlace& endedPlace() {
    static EndedPlace place;
    return place;
}

void noteEnded(const Wait& wait) {
    endedPlace() = {true, wait.wholeWindow, wait.over};
    // Only what follows in the same turn is what came of it.
    base::mainQueue().async([] { endedPlace() = {}; });
}

// ---- The spinners of the other waits in sight ----
// The HUD shows one wait; every other wait whose place is in sight shows a
// spinner box of its own over its place, in a window of its own that takes
// no touches: a second wait starting or ending elsewhere (the other pane)
// never takes a wait's spinner away. A box that would lie over the HUD's, or
// over another such box, is left out: one spinner shows there already.

struct SideBoxes {
    std::shared_ptr<kit::Window> window;
    std::vector<std::shared_ptr<kit::View>> boxes;
};

SideBoxes& sideBoxes() {
    static SideBoxes shown;
    return shown;
}

// Just above the screens, under the keyboard and alerts; never a window the
// program gives the keys back to (those are the normal level's).
constexpr double kSideBoxLevel = kit::windowLevelNormal + 1;

std::shared_ptr<kit::View> makeSideBox() {
    auto box = makeBox();
    auto spinner = makeSpinner();
    spinner->setCenter({kBoxSize / 2 + 0.5, kBoxSize / 2 + 0.5});
    spinner->startAnimating();
    box->addSubview(spinner);
    return box;
}

void dropSideBoxes() {
    auto& side = sideBoxes();
    if (side.window) side.window->setHidden(true);
    side = SideBoxes{};
}

// Where the HUD's own box stands, or is about to, while it shows anything.
std::optional<gfx::Rect> hudBoxFrame() {
    auto& hud = hudInstance();
    if (!hud || hudQuiet()) return std::nullopt;
    return hud->mainBoxFrame();
}

void putSideBoxesRight() {
    auto& registry = waits();
    const double keyboard = ProgressHUD::visibleKeyboardHeight();
    const auto hudBox = hudBoxFrame();
    const bool hudShowsAWait = registry.shown && registry.shownAt == showCount();
    std::vector<gfx::Rect> frames;
    for (auto& wait : registry.list) {
        if (!inSight(wait) || (hudShowsAWait && sameWait(wait))) continue;
        std::optional<gfx::Point> over;
        if (!wait.wholeWindow) {
            auto view = wait.over.lock();
            over = view ? middleOnScreen(*view) : std::nullopt;
            if (!over) continue;
        }
        const auto frame = boxAround(boxCentre(over, keyboard));
        if (hudBox && hudBox->intersects(frame)) continue;
        if (std::any_of(frames.begin(), frames.end(),
                        [&](const gfx::Rect& f) { return f.intersects(frame); }))
            continue;
        frames.push_back(frame);
        wait.seen = true;
    }
    auto& side = sideBoxes();
    if (frames.empty()) return dropSideBoxes();
    if (!side.window) {
        side.window = std::make_shared<kit::Window>(kit::Screen::main().bounds());
        side.window->setBackgroundColor(gfx::Color::clear());
        side.window->setUserInteractionEnabled(false);
        side.window->setWindowLevel(kSideBoxLevel);
    }
    while (side.boxes.size() > frames.size()) {
        side.boxes.back()->removeFromSuperview();
        side.boxes.pop_back();
    }
    while (side.boxes.size() < frames.size()) {
        side.boxes.push_back(makeSideBox());
        side.window->addSubview(side.boxes.back());
    }
    for (std::size_t i = 0; i < frames.size(); ++i) side.boxes[i]->setFrame(frames[i]);
    if (side.window->isHidden()) side.window->setHidden(false);
}

// Shows the latest wait in sight, or none; a message, or a spinner shown
// outside the waits, is left to its end first. The other waits in sight
// show boxes of their own.
void putWaitsRight() {
    putTheHudRight();
    putSideBoxesRight();
    watchTurns();
}

void putTheHudRight() {
    auto& registry = waits();
    if (registry.shownAt != showCount()) {
        if (!hudQuiet()) return;
        registry.shown = nullptr;
        registry.shownOver.reset();
        registry.shownAt = showCount();
        registry.handingOver = false;
    }
    Wait* next = latestInSight();
    if (next && !sameWait(*next)) {
        showWait(*next);
    } else if (!next && (registry.shown || registry.handingOver)) {
        hideWaits();
    }
}

// A screen comes into sight or goes without telling anyone: the waits are
// looked at after every turn while one is under way.
void watchTurns() {
    auto& registry = waits();
    auto& loop = base::RunLoop::main();
    // A loop's reset drops its observers: one added before may be gone.
    if (registry.observer) loop.removeTurnObserver(registry.observer);
    registry.observer = 0;
    if (registry.list.empty() && !registry.shown && !registry.handingOver && !sideBoxes().window) return;
    registry.observer = loop.addTurnObserver([] {
        auto& work = queuedWork();
        work.runNow = work.count == 0;
        putWaitsRight();
        work.runNow = false;
    });
}

std::vector<Wait>::iterator findWait(const ProgressHUD::Hold* hold) {
    auto& list = waits().list;
    return std::find_if(list.begin(), list.end(), [hold](const Wait& w) { return w.hold == hold; });
}

// The hold's wait, moved to the end as the latest.
Wait& registerWait(const ProgressHUD::Hold* hold) {
    auto& list = waits().list;
    auto it = findWait(hold);
    Wait wait;
    if (it != list.end()) {
        wait = *it;
        list.erase(it);
    }
    wait.hold = hold;
    list.push_back(wait);
    return list.back();
}

}  // namespace

// ---- Class operations -------------------------------------------------------

std::shared_ptr<ProgressHUD> ProgressHUD::sharedView() {
    auto& hud = hudInstance();
    if (!hud) {
        // The HUD's window goes with the other overlays when the program ends.
        static const bool takenDownWithThePlatform [[maybe_unused]] =
            (kit::PlatformState::shared().addLayer([] { resetForTesting(); }), true);
        hud = std::make_shared<ProgressHUD>(Passkey{});
    }
    return hud;
}

void ProgressHUD::resetForTesting() {
    // A hold of a screen that outlives the HUD stops nothing.
    nextShow();
    auto& registry = waits();
    if (registry.observer) base::RunLoop::main().removeTurnObserver(registry.observer);
    registry = Waits{};
    endedPlace() = {};
    dropSideBoxes();
    auto& work = queuedWork();
    ++work.generation;
    work.count = 0;
    auto& hud = hudInstance();
    if (!hud) return;
    hud->setFadeOutTimer(nullptr);
    hud->removeNotifications();
    hud->removeFromSuperview();
    if (hud->overlayWindow_) hud->overlayWindow_->setHidden(true);
    hud->overlayWindow_.reset();
    hud.reset();
}

void ProgressHUD::startIsEnabled(bool enabled) {
    nextShow();
    auto hud = sharedView();
    hud->isUserEnabled_ = enabled;
    hud->anchor_.reset();
    queue([hud] { hud->showWithStatus(std::nullopt); });
}

void ProgressHUD::startOver(const kit::View& where) {
    nextShow();
    auto hud = sharedView();
    hud->isUserEnabled_ = true;
    hud->anchor_ = where.weak_from_this();
    // The look is set as the show runs: a dismiss queued before it resets it.
    queue([hud] {
        hud->isWithoutActivityIndicatorView_ = false;
        hud->showWithStatus(std::nullopt);
    });
}

void ProgressHUD::startWithStatus(const std::string& status, bool enabled) {
    nextShow();
    auto hud = sharedView();
    hud->isUserEnabled_ = enabled;
    hud->anchor_.reset();
    queue([hud, status] { hud->showWithStatus(status); });
}

void ProgressHUD::startWithoutActivityIndicatorViewWithStatus(const std::string& status, double duration) {
    nextShow();
    auto hud = sharedView();
    hud->isUserEnabled_ = true;
    hud->isWithoutActivityIndicatorView_ = true;
    hud->anchor_.reset();
    // Again as the show runs: a dismiss queued before it (a spinner's stop) resets the look.
    queue([hud, status] {
        hud->isWithoutActivityIndicatorView_ = true;
        hud->showWithStatus(status);
    });
    queue([hud, status, duration] { hud->stopWithStatus(status, false, duration); });
}

void ProgressHUD::stop() {
    nextShow();
    auto hud = sharedView();
    queue([hud] { hud->dismiss(); });
}

void ProgressHUD::stopWithSuccess(const std::string& status, double duration) {
    stopSuccessWithStatus(status, duration);
}

void ProgressHUD::stopWithError(const std::string& status, double duration) {
    stopErrorWithStatus(status, duration);
}

void ProgressHUD::standWhereAWaitEnded() {
    auto& place = endedPlace();
    if (!place.set) return;
    if (place.wholeWindow)
        anchor_.reset();
    else
        anchor_ = place.over;
    place = {};
}

void ProgressHUD::stopSuccessWithStatus(const std::string& status, double duration) {
    nextShow();
    auto hud = sharedView();
    hud->standWhereAWaitEnded();
    // A message never holds the window: the next tap goes where it lands.
    hud->isUserEnabled_ = true;
    queue([hud, status] { hud->showWithStatus(status); });
    stopWithSuccessAfterDelay(status, duration);
}

void ProgressHUD::stopErrorWithStatus(const std::string& status, double duration) {
    nextShow();
    auto hud = sharedView();
    hud->standWhereAWaitEnded();
    hud->isUserEnabled_ = true;
    queue([hud, status] { hud->showWithStatus(status); });
    stopWithErrorAfterDelay(status, duration);
}

void ProgressHUD::stopWithSuccessAfterDelay(const std::string& status, double delay) {
    nextShow();
    auto hud = sharedView();
    queue([hud, status, delay] { hud->stopWithStatus(status, false, delay); });
    messageAsked();
}

void ProgressHUD::stopWithErrorAfterDelay(const std::string& status, double delay) {
    nextShow();
    auto hud = sharedView();
    queue([hud, status, delay] { hud->stopWithStatus(status, true, delay); });
    messageAsked();
}

// ---- A screen's hold -----------------------------------------------------------

namespace {

// Out of sight a wait shows once its place does; `overAMessage` false, a
// message on show (or just asked for) is read first and the spinner comes
// after it.
void waitOver(const ProgressHUD::Hold* hold, const kit::View& where, bool overAMessage) {
    auto& wait = registerWait(hold);
    wait.over = where.weak_from_this();
    wait.wholeWindow = false;
    const auto kind = ProgressHUD::sharedView()->display().kind;
    const bool messageOnShow = (kind != ProgressHUD::Kind::hidden && kind != ProgressHUD::Kind::spinner) ||
                               (lastMessage() == showCount() && messageQueued());
    if (ProgressHUD::isInSight(where) && (overAMessage || !messageOnShow)) showWait(wait);
    putSideBoxesRight();
    watchTurns();
}

}  // namespace

ProgressHUD::Hold::~Hold() {
    stop();
}

void ProgressHUD::Hold::start(bool enabled) {
    auto& wait = registerWait(this);
    wait.over.reset();
    wait.wholeWindow = true;
    wait.enabled = enabled;
    // A request that starts shows at once, over whatever showed.
    showWait(wait);
    putSideBoxesRight();
    watchTurns();
}

void ProgressHUD::Hold::startOver(const kit::View& where) {
    waitOver(this, where, true);
}

void ProgressHUD::Hold::startLoadOver(const kit::View& where) {
    waitOver(this, where, false);
}

void ProgressHUD::Hold::stop() {
    auto it = findWait(this);
    if (it == waits().list.end()) return;
    if (inSight(*it)) noteEnded(*it);
    waits().list.erase(it);
    auto& registry = waits();
    if (registry.shown == this && registry.shownAt == showCount()) {
        // Another wait in sight takes the place, else the spinner goes; not
        // before what comes at once of this one: its message stands here.
        registry.shown = nullptr;
        registry.handingOver = true;
        base::mainQueue().async([] {
            if (!waits().handingOver) return;
            putWaitsRight();
        });
    } else if (registry.shown == this) {
        registry.shown = nullptr;
    }
    putSideBoxesRight();
    watchTurns();
}

bool ProgressHUD::Hold::isHolding() const {
    const auto& registry = waits();
    return registry.shown == this && registry.shownAt == showCount();
}

bool ProgressHUD::Hold::isWaiting() const {
    return findWait(this) != waits().list.end();
}

bool ProgressHUD::Hold::wasSeen() const {
    auto it = findWait(this);
    return it != waits().list.end() && it->seen;
}

bool ProgressHUD::isInSight(const kit::View& view) {
    const kit::Window* window = view.window();
    if (!window || window->isHidden()) return false;
    const gfx::Rect bounds = view.bounds();
    gfx::Point middle = view.convertPoint({bounds.midX(), bounds.midY()}, nullptr);
    const kit::View* node = &view;
    while (const kit::View* parent = node->superview()) {
        if (node->isHidden() || node->alpha() < 0.01) return false;
        // A filled view in front of the way up (a presented sheet, its
        // dimming) covers what lies under its middle.
        const auto& siblings = parent->subviews();
        auto it = std::find_if(siblings.begin(), siblings.end(), [node](auto& v) { return v.get() == node; });
        const gfx::Point inParent = parent->convertPointFrom(middle, nullptr);
        for (++it; it < siblings.end(); ++it) {
            const auto& over = **it;
            if (over.isHidden() || over.alpha() < 0.01 || over.backgroundColor().a < 0.01) continue;
            if (over.frame().contains(inParent)) return false;
        }
        node = parent;
    }
    return true;
}

// ---- Instance ---------------------------------------------------------------

ProgressHUD::ProgressHUD(Passkey) : kit::View(kit::Screen::main().bounds()) {
    setUserInteractionEnabled(false);
    setAlpha(0);
    setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
}

ProgressHUD::~ProgressHUD() {
    removeNotifications();
}

kit::View* ProgressHUD::stringLabel() const {
    return stringLabel_.get();
}
kit::View* ProgressHUD::imageView() const {
    return imageView_.get();
}
kit::View* ProgressHUD::spinnerView() const {
    return spinnerView_.get();
}
bool ProgressHUD::hasFadeOutTimer() const {
    return fadeOutTimer_ && fadeOutTimer_->isValid();
}

kit::Window& ProgressHUD::ensureOverlayWindow() {
    if (!overlayWindow_) {
        overlayWindow_ = std::make_shared<kit::Window>(kit::Screen::main().bounds());
        overlayWindow_->setBackgroundColor(gfx::Color::clear());
        overlayWindow_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    }
    return *overlayWindow_;
}

kit::View& ProgressHUD::ensureHudView() {
    if (!hudView_) {
        hudView_ = makeBox();
        hudView_->setAutoresizingMask(kit::FlexibleLeftMargin | kit::FlexibleRightMargin |
                                      kit::FlexibleTopMargin | kit::FlexibleBottomMargin);
        stringLabel_ = std::make_shared<kit::Label>();
        stringLabel_->setFont(labelFont());
        stringLabel_->setTextColor(gfx::Color::white());
        stringLabel_->setBackgroundColor(gfx::Color::clear());
        stringLabel_->setTextAlignment(gfx::TextAlignment::center);
        stringLabel_->setNumberOfLines(0);
        stringLabel_->setLineBreakMode(gfx::LineBreakMode::wordWrap);
        stringLabel_->setShadowColor(gfx::Color::black());
        stringLabel_->setShadowOffset({0, -1});
        stringLabel_->setAdjustsFontSizeToFitWidth(true);
        stringLabel_->setUserInteractionEnabled(false);
        imageView_ = std::make_shared<kit::ImageView>();
        imageView_->setUserInteractionEnabled(false);
        imageView_->setFrame({0, 0, kImageSize, kImageSize});
        spinnerView_ = makeSpinner();
        spinnerView_->setHidesWhenStopped(true);
        hudView_->addSubview(stringLabel_);
        hudView_->addSubview(imageView_);
        hudView_->addSubview(spinnerView_);
        addSubview(hudView_);
    }
    return *hudView_;
}

void ProgressHUD::setFadeOutTimer(std::shared_ptr<base::Timer> timer) {
    if (fadeOutTimer_) fadeOutTimer_->invalidate();
    fadeOutTimer_ = std::move(timer);
}

void ProgressHUD::showWithStatus(const std::optional<std::string>& status, bool) {
    if (!window()) ensureOverlayWindow().addSubview(sharedSelf());
    // Only a spinner that asked to hold the window takes its touches.
    overlayWindow_->setUserInteractionEnabled(!isUserEnabled_);
    setFadeOutTimer(nullptr);
    ensureHudView();
    imageView_->setHidden(true);
    setStatus(status);
    spinnerView_->startAnimating();

    overlayWindow_->makeKeyAndVisible();
    positionHUD(visibleKeyboardHeight());

    if (alpha() != 1) {
        registerNotifications();
        hudView_->setTransform(gfx::AffineTransform::scaling(1.3, 1.3));
        std::weak_ptr<View> weakBox = hudView_;
        std::weak_ptr<View> weakSelf = weak_from_this();
        kit::View::animate(kAnimationDuration, 0,
                           kit::AnimationAllowUserInteraction | kit::AnimationBeginFromCurrentState,
                           [weakBox, weakSelf] {
                               if (auto box = weakBox.lock())
                                   box->setTransform(gfx::AffineTransform::identity());
                               if (auto self = weakSelf.lock()) self->setAlpha(1);
                           });
    }
    setNeedsDisplay();
}

void ProgressHUD::setStatus(const std::optional<std::string>& status) {
    auto& box = ensureHudView();
    const bool hasText = status && !status->empty();
    double boxWidth = kBoxSize, boxHeight = kBoxSize;
    gfx::Rect labelFrame;
    if (hasText) {
        const gfx::Size text = gfx::measureText(*status, labelFont(), {kTextMaxWidth, kTextMaxHeight});
        double w = kBoxSize;
        if (text.width > kBoxSize) {
            w = std::ceil(text.width);
            if (std::fmod(w, 2) != 0) w += 1;
        }
        boxWidth = w + kBoxPadding;
        boxHeight = text.height + kBoxSize;
        // A single line spans the whole box; wrapped text keeps a margin.
        labelFrame = boxHeight > 100 ? gfx::Rect{kBoxPadding / 2, kLabelTop, w, text.height}
                                     : gfx::Rect{0, kLabelTop, boxWidth, text.height};
    }
    const gfx::Point center = box.center();
    box.setBounds({0, 0, boxWidth, boxHeight});
    box.setCenter(center);

    stringLabel_->setText(hasText ? *status : std::string());
    const double c = std::ceil(boxWidth / 2), d = std::ceil(boxHeight / 2);
    if (isWithoutActivityIndicatorView_) {
        imageView_->setHidden(true);
        spinnerView_->setHidden(true);
        labelFrame.origin.y -= kToastLift;
        stringLabel_->setFrame(labelFrame);
        stringLabel_->setHidden(false);
    } else {
        imageView_->setCenter(hasText ? gfx::Point{boxWidth / 2, 36}
                                      : gfx::Point{boxWidth / 2, boxHeight / 2});
        stringLabel_->setFrame(labelFrame);
        stringLabel_->setHidden(!hasText);
        spinnerView_->setCenter(hasText ? gfx::Point{c + 0.5, 40.5} : gfx::Point{c + 0.5, d + 0.5});
    }
}

void ProgressHUD::stopWithStatus(const std::string& status, bool error, double delay) {
    if (alpha() != 1) return;
    ensureHudView();
    // The words let touches through, whatever the spinner before them did.
    isUserEnabled_ = true;
    if (overlayWindow_) overlayWindow_->setUserInteractionEnabled(false);
    setNeedsDisplay();
    showsError_ = error;
    imageView_->setImage(gfx::Image::named(error ? kErrorImage : kSuccessImage));
    if (isWithoutActivityIndicatorView_) {
        imageView_->setHidden(true);
        spinnerView_->stopAnimating();
        setStatus(status);
    } else {
        imageView_->setHidden(false);
        setStatus(status);
        spinnerView_->stopAnimating();
    }
    std::weak_ptr<View> weakSelf = weak_from_this();
    setFadeOutTimer(base::Timer::schedule(delay, false, [weakSelf](base::Timer&) {
        if (auto self = std::static_pointer_cast<ProgressHUD>(weakSelf.lock())) self->dismiss();
    }));
}

void ProgressHUD::dismiss() {
    isWithoutActivityIndicatorView_ = false;
    std::weak_ptr<View> weakBox = hudView_;
    std::weak_ptr<View> weakSelf = weak_from_this();
    kit::View::animate(
        kAnimationDuration, 0, kit::AnimationCurveEaseIn,
        [weakBox, weakSelf] {
            if (auto box = weakBox.lock()) box->setTransform(gfx::AffineTransform::scaling(0.8, 0.8));
            if (auto self = weakSelf.lock()) self->setAlpha(0);
        },
        [weakSelf](bool) {
            auto self = std::static_pointer_cast<ProgressHUD>(weakSelf.lock());
            // A show in between brought the box back: keep everything.
            if (self && self->alpha() == 0) self->finishDismiss();
        });
}

void ProgressHUD::finishDismiss() {
    removeNotifications();
    anchor_.reset();
    setFadeOutTimer(nullptr);
    if (hudView_) hudView_->removeFromSuperview();
    hudView_.reset();
    stringLabel_.reset();
    imageView_.reset();
    spinnerView_.reset();
    removeFromSuperview();
    if (overlayWindow_) overlayWindow_->setHidden(true);
    overlayWindow_.reset();
    // The key goes back to the frontmost normal window that still shows: a
    // hidden one (a closed overlay a screen keeps) would take keys unseen.
    auto windows = kit::Window::windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if ((*it)->windowLevel() == kit::windowLevelNormal && !(*it)->isHidden()) {
            (*it)->makeKeyWindow();
            break;
        }
    }
}

void ProgressHUD::positionHUD(double keyboardHeight, double animationDuration) {
    if (!hudView_) return;
    // Screen rectangles are already in the interface orientation here, so
    // the box needs no swapping or turning; it only keeps above the keyboard.
    const gfx::Point center = boxCentre(anchorCenter(), keyboardHeight);
    if (animationDuration <= 0) {
        hudView_->setCenter(center);
        return;
    }
    std::weak_ptr<View> weakBox = hudView_;
    kit::View::animate(animationDuration, 0, kit::AnimationAllowUserInteraction, [weakBox, center] {
        if (auto box = weakBox.lock()) box->setCenter(center);
    });
}

std::optional<gfx::Point> ProgressHUD::anchorCenter() const {
    auto anchor = anchor_.lock();
    return anchor ? middleOnScreen(*anchor) : std::nullopt;
}

gfx::Rect ProgressHUD::mainBoxFrame() const {
    // Shown and settled: the box itself (its text makes it larger); with a
    // show still queued: the box where that show will stand it.
    const bool shown = hudView_ && overlayWindow_ && !overlayWindow_->isHidden();
    if (shown && queuedWork().count == 0) return hudView_->frame();
    gfx::Size size{kBoxSize, kBoxSize};
    if (shown)
        size = {std::max(kBoxSize, hudView_->bounds().width()),
                std::max(kBoxSize, hudView_->bounds().height())};
    return boxAround(boxCentre(anchorCenter(), visibleKeyboardHeight()), size);
}

std::vector<gfx::Rect> ProgressHUD::spinnerBoxes() {
    std::vector<gfx::Rect> frames;
    if (auto& hud = hudInstance(); hud && hud->display().kind == Kind::spinner)
        frames.push_back(hud->hudView_->frame());
    const auto& side = sideBoxes();
    if (side.window && !side.window->isHidden())
        for (const auto& box : side.boxes) frames.push_back(box->frame());
    return frames;
}

double ProgressHUD::visibleKeyboardHeight() {
    // A keyboard view of 100 points or less is an accessory bar, not a keyboard.
    const double height = kit::Keyboard::shared().visibleHeight();
    return height > 100 ? height : 0;
}

void ProgressHUD::registerNotifications() {
    auto& center = base::NotificationCenter::defaultCenter();
    std::weak_ptr<View> weakSelf = weak_from_this();
    center.addObserver(this, kit::statusBarOrientationDidChangeNotification,
                       [weakSelf](const base::Notification&) {
                           if (auto self = std::static_pointer_cast<ProgressHUD>(weakSelf.lock())) {
                               self->positionHUD(visibleKeyboardHeight());
                           }
                       });
    auto keyboardObserver = [weakSelf](bool showing) {
        return [weakSelf, showing](const base::Notification& notification) {
            auto self = std::static_pointer_cast<ProgressHUD>(weakSelf.lock());
            if (!self) return;
            double height = 0;
            if (showing) {
                if (const auto* begin = notification.info<gfx::Rect>(kit::keyboardFrameBeginUserInfoKey)) {
                    height = begin->height();
                }
            }
            const auto* duration = notification.info<double>(kit::keyboardAnimationDurationUserInfoKey);
            self->positionHUD(height, duration ? *duration : 0);
        };
    };
    center.addObserver(this, kit::keyboardWillShowNotification, keyboardObserver(true));
    center.addObserver(this, kit::keyboardDidShowNotification, keyboardObserver(true));
    center.addObserver(this, kit::keyboardWillHideNotification, keyboardObserver(false));
    center.addObserver(this, kit::keyboardDidHideNotification, keyboardObserver(false));
}

void ProgressHUD::removeNotifications() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

ProgressHUD::Display ProgressHUD::display() const {
    Display shown;
    if (alpha() != 1 || !overlayWindow_ || overlayWindow_->isHidden() || !hudView_) return shown;
    shown.dims = !isUserEnabled_;
    shown.blocksTouches = overlayWindow_->isUserInteractionEnabled();
    shown.text = stringLabel_->text();
    if (spinnerView_->isAnimating()) {
        shown.kind = Kind::spinner;
    } else if (imageView_->isHidden()) {
        shown.kind = Kind::text;
    } else {
        shown.kind = showsError_ ? Kind::error : Kind::success;
    }
    return shown;
}

void ProgressHUD::draw(gfx::Context& context) {
    if (!isUserEnabled_) context.fillRect(bounds(), gfx::Color::black().withAlpha(0.5));
}
