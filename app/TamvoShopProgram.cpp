#include "app/TamvoShopProgram.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/TamvoAppDelegate.h"
#include "app/TamvoTour.h"
#include "base/FirstFrame.h"
#include "base/Folders.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "base/Settings.h"
#include "gfx/Bitmap.h"
#include "host/HeadlessHost.h"
#include "host/WindowHost.h"
#include "kit/PlatformState.h"
#include "kit/Renderer.h"
#include "kit/ViewController.h"
#include "kit/Window.h"
#include "services/PaymentClientLink.h"
#include "services/TamvoSingletonRegistry.h"
#include "sys/Application.h"
#include "sys/DesktopBrowser.h"
#include "sys/PaymentClientStandIn.h"
#include "ui/TamvoLaunchGuideVC.h"
#include "ui/TamvoLaunchGuide_iPad.h"

namespace {

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A folder of its own for a tour's documents and caches, so the tour always
// sees a first start and leaves the person's own files alone.
class ScratchFolders {
  public:
    ScratchFolders() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tamvo-tour-XXXXXX").string();
        if (::mkdtemp(pattern.data())) root_ = pattern;
        if (root_.empty()) return;
        base::setDocumentsDir(root_ / "Documents");
        base::setCachesDir(root_ / "Caches");
    }
    ~ScratchFolders() {
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }
    bool ready() const { return !root_.empty(); }

  private:
    std::filesystem::path root_;
};

void askTourToStop(int) {
    TamvoTour::requestStop();
}

// While a tour runs, SIGTERM and SIGINT end it between two steps, so it
// leaves the way a finished one does (the window host has SDL's own).
class TourStopSignals {
  public:
    TourStopSignals() {
        struct sigaction action {};
        action.sa_handler = askTourToStop;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGTERM, &action, &previousTerm_);
        ::sigaction(SIGINT, &action, &previousInt_);
    }
    ~TourStopSignals() {
        ::sigaction(SIGTERM, &previousTerm_, nullptr);
        ::sigaction(SIGINT, &previousInt_, nullptr);
    }

  private:
    struct sigaction previousTerm_ {};
    struct sigaction previousInt_ {};
};

}  // namespace

TamvoShopProgram::TamvoShopProgram(TamvoCommandLine commandLine, std::filesystem::path channelPath)
    : commandLine_(std::move(commandLine)), channelPath_(std::move(channelPath)) {}

TamvoShopProgram::~TamvoShopProgram() {
    endApplication();
}

// The application, its windows and its managers go before the program's
// static objects (the notification centre, the window list) do: first what
// shows over the screens (alerts, sheets, the HUD, popovers), then the rest.
void TamvoShopProgram::endApplication() {
    if (!delegate_) return;
    kit::PlatformState::shared().tearDown();
    closeLaunchGuides();
    auto& application = sys::Application::shared();
    if (application.delegate() == delegate_) {
        application.reset();
        PaymentClientLink::setShared(nullptr);
    }
    delegate_.reset();
    paymentClient_.reset();
    TamvoSingletonRegistry::resetAll();
}

int TamvoShopProgram::finished(int code) {
    endApplication();
    base::first_frame::reset();
    // Work still queued or timed (a HUD about to show, an animation's end)
    // holds views and screens; dropped now, they end while everything they
    // touch is there. Dropping can queue more (a view that ends stops its
    // animations, whose handlers are queued), so a few rounds leave none.
    for (int round = 0; round < 4; ++round) base::RunLoop::main().reset();
    return code;
}

void TamvoShopProgram::closeLaunchGuides() {
    for (TamvoLaunchGuide* guide :
         {static_cast<TamvoLaunchGuide*>(TamvoLaunchGuideVC::sharedView().get()),
          static_cast<TamvoLaunchGuide*>(TamvoLaunchGuide_iPad::sharedView().get())}) {
        if (const auto window = guide->guideWindow()) {
            window->setHidden(true);
            kit::ViewController::setRootViewController(*window, nullptr);
        }
    }
    TamvoLaunchGuideVC::resetSharedView();
    TamvoLaunchGuide_iPad::resetSharedView();
}

int TamvoShopProgram::run() {
    if (commandLine_.help) {
        std::fputs(TamvoCommandLine::usage(), stdout);
        return 0;
    }
    if (!commandLine_.error.empty()) {
        std::fprintf(stderr, "tamvo-shop: %s\n%s", commandLine_.error.c_str(), TamvoCommandLine::usage());
        return 2;
    }
    if (!prepare()) return 2;
    if (!commandLine_.tourDir.empty()) return finished(runTour());
    if (commandLine_.exitAfterFirstFrame) return finished(runFirstFrame(idiom()));
    switch (handToRunningInstance()) {
        case TamvoInstanceChannel::Handover::handed:
            std::puts("Handed to the running program.");
            return 0;
        case TamvoInstanceChannel::Handover::unconfirmed:
            // The running program may have acted on it already: a second one
            // would take the same address (a payment's result) again.
            std::fputs("tamvo-shop: the running program did not confirm the message; try again\n", stderr);
            return 1;
        case TamvoInstanceChannel::Handover::noProgram:
            break;
    }
    return finished(runWindow(idiom()));
}

bool TamvoShopProgram::prepare() {
    auto& settings = base::Settings::shared();
    if (!commandLine_.settingsFile.empty()) settings.setUserSettingsFile(commandLine_.settingsFile);
    settings.setFlags(commandLine_.settingFlags());
    if (channelPath_.empty()) channelPath_ = TamvoInstanceChannel::defaultPath();

    messages_.clear();
    if (!commandLine_.openURL.empty()) {
        TamvoInstanceChannel::Message message;
        message.url = commandLine_.openURL;
        messages_.push_back(std::move(message));
    }
    if (!commandLine_.pushFile.empty()) {
        const auto text = readFile(commandLine_.pushFile);
        const auto payload = text ? TamvoInstanceChannel::payloadFromJson(*text) : std::nullopt;
        if (!payload) {
            std::fprintf(stderr, "tamvo-shop: %s is not a readable JSON object\n",
                         commandLine_.pushFile.c_str());
            return false;
        }
        TamvoInstanceChannel::Message message;
        message.kind = TamvoInstanceChannel::Message::Kind::push;
        message.payload = *payload;
        messages_.push_back(std::move(message));
    }
    return true;
}

kit::Idiom TamvoShopProgram::idiom() const {
    return commandLine_.idiom.value_or(sys::Application::shared().idiom());
}

TamvoInstanceChannel::Handover TamvoShopProgram::handToRunningInstance() {
    using Handover = TamvoInstanceChannel::Handover;
    if (messages_.empty()) return Handover::noProgram;
    std::size_t handed = 0;
    auto outcome = Handover::handed;
    while (handed < messages_.size() &&
           (outcome = TamvoInstanceChannel::hand(channelPath_, messages_[handed])) == Handover::handed)
        ++handed;
    // What the running program took is not given to a new one as well.
    messages_.erase(messages_.begin(), messages_.begin() + std::ptrdiff_t(handed));
    return outcome;
}

std::shared_ptr<TamvoAppDelegate> TamvoShopProgram::launch(kit::Idiom idiom) {
    auto& application = sys::Application::shared();
    delegate_ = TamvoAppDelegate::create(TamvoAppDelegate::classNameForIdiom(idiom));
    application.setDelegate(delegate_);
    paymentClient_ = sys::PaymentClientStandIn::createFromSettings();
    if (paymentClient_) paymentClient_->install(application);

    sys::LaunchOptions options;
    for (const auto& message : messages_) {
        if (message.kind != TamvoInstanceChannel::Message::Kind::push) continue;
        base::UserInfo notification(message.payload.begin(), message.payload.end());
        options[sys::kLaunchRemoteNotificationKey] = notification;
    }
    application.launch(options);
    // A program started by a URL gets it through the URL entry once launched.
    for (const auto& message : messages_) {
        if (message.kind == TamvoInstanceChannel::Message::Kind::openURL) deliver(message);
    }
    return delegate_;
}

void TamvoShopProgram::deliver(const TamvoInstanceChannel::Message& message) {
    auto& application = sys::Application::shared();
    if (message.kind == TamvoInstanceChannel::Message::Kind::openURL) {
        application.deliverURL(message.url);
    } else {
        application.deliverRemoteNotification(message.payload);
    }
}

int TamvoShopProgram::runTour() {
    TourStopSignals stopSignals;
    if (commandLine_.idiom) return runTourIn(*commandLine_.idiom);
    // One process per idiom: each tour starts from a fresh platform.
    int failures = 0;
    for (auto idiom : {kit::Idiom::Phone, kit::Idiom::Tablet}) {
        if (TamvoTour::stopRequested()) break;
        std::fflush(stdout);
        std::fflush(stderr);
        const pid_t child = ::fork();
        if (child == 0) {
            const int code = runTourIn(idiom);
            std::fflush(stdout);
            ::_exit(code);
        }
        int status = 0;
        pid_t ended = child < 0 ? child : ::waitpid(child, &status, 0);
        // A stop asked of this process is passed on to the tour under way.
        while (ended < 0 && child > 0 && errno == EINTR) {
            if (TamvoTour::stopRequested()) ::kill(child, SIGTERM);
            ended = ::waitpid(child, &status, 0);
        }
        if (ended != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failures;
    }
    return failures == 0 ? 0 : 1;
}

int TamvoShopProgram::runTourIn(kit::Idiom idiom) {
    ScratchFolders folders;
    if (!folders.ready()) {
        std::fputs("tamvo-shop: cannot make a scratch folder for the tour\n", stderr);
        return 1;
    }
    host::HeadlessHost host(idiom);
    launch(idiom);
    TamvoTour tour(host, commandLine_.tourDir);
    for (const auto& path : tour.run()) std::printf("%s\n", std::filesystem::absolute(path).c_str());
    if (TamvoTour::stopRequested()) {
        std::fputs("tamvo-shop: the tour ended on request\n", stderr);
        return 0;
    }
    if (!tour.completed()) {
        std::fprintf(stderr, "tamvo-shop: the %s tour stopped early\n",
                     idiom == kit::Idiom::Tablet ? "tablet" : "phone");
        return 1;
    }
    return 0;
}

int TamvoShopProgram::runFirstFrame(kit::Idiom idiom) {
    host::HeadlessHost host(idiom);
    // What the frame does not show (the push token, the transfers and the
    // network library) waits for it.
    base::first_frame::hold();
    launch(idiom);
    host.settle();
    gfx::Bitmap frame(kit::Screen::main().bounds().size, kit::Screen::main().scale());
    kit::Renderer::drawScreen(frame.context());
    return delegate_ && delegate_->viewController() ? 0 : 1;
}

int TamvoShopProgram::runWindow(kit::Idiom idiom) {
    host::WindowHost host(idiom, "Tamvo");
    if (!host.open()) {
        std::fputs("tamvo-shop: no display to open a window on; try --tour DIR\n", stderr);
        return 1;
    }
    base::first_frame::hold();
    // With a display, outside addresses open in the desktop's browser.
    sys::Application::shared().setOutsideLauncher(sys::DesktopBrowser().launcher());
    launch(idiom);
    messages_.clear();
    TamvoInstanceChannel channel(channelPath_);
    channel.listen(&TamvoShopProgram::deliver);
    host.run();
    sys::Application::shared().terminate();
    return 0;
}
