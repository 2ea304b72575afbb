#include "services/TamvoHomeManager.h"

#include "base/Json.h"
#include "net/Error.h"
#include "services/ReplyFiles.h"
#include "services/ServiceRequest.h"
#include "services/TamvoCommon.h"
#include "services/TamvoDailySignIn.h"
#include "services/TamvoNetManager.h"
#include "services/TamvoNotiCenter.h"
#include "services/TamvoSingletonRegistry.h"
#include "services/TamvoUnsettledSends.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoLoginTerm.h"

namespace {

std::shared_ptr<TamvoHomeManager>& homeManagerInstance() {
    static std::shared_ptr<TamvoHomeManager> manager;
    return manager;
}

[[maybe_unused]] const bool homeManagerRegistered =
    TamvoSingletonRegistry::add(&TamvoHomeManager::resetForTesting);

using service_roads::call;
using service_roads::showStatusMessage;
using service_roads::showTransportError;

std::optional<std::filesystem::path> homeDataFile() {
    return TamvoCommon::getCacheFilePath("", TamvoHomeManager::kHomeDataFileName);
}

void storeHomeFeed(const nlohmann::json& reply) {
    if (auto file = homeDataFile()) ReplyFiles::write(reply, *file, ReplyFiles::Format::propertyList);
}

std::optional<nlohmann::json> storedHomeFeed() {
    auto file = homeDataFile();
    if (!file) return std::nullopt;
    auto value = ReplyFiles::read(*file, ReplyFiles::Format::propertyList);
    if (!value || !value->is_object()) return std::nullopt;
    return value;
}

constexpr const char* kSignInPath = "registr.action";

// The member asked to sign in and hears why it did not happen (a lost
// login was told by the session's end): in the server's words, else the
// status table's, else that it failed.
void refuseSignIn(const ServiceRequest::Answer& answer) {
    if (auto words = service_roads::serverWords(answer))
        ProgressHUD::stopWithError(*words);
    else if (TamvoNotiCenter::shareCenter()->messageForStatusCode(answer.status))
        showStatusMessage(answer.status);
    else
        ProgressHUD::stopWithError(TamvoHomeManager::kSignInFailedText);
}

// The login term in which a sign-in was last answered done (by it, or
// already): a later sign-in of that term found done found it done before.
std::optional<std::uint64_t>& termKnownSignedIn() {
    static std::optional<std::uint64_t> term;
    return term;
}

// Today's sign-in, and one already done today, are the sign-in's answers;
// what got no answer is the tapped screen's to tell.
void answerSignIn(const ServiceRequest::Answer& a, const TamvoHomeManager::Finish& finish,
                  const TamvoHomeManager::Error& error, std::uint64_t term) {
    if (a.failed()) return call(error, a.request, a.error);
    if (a.decoded() && (a.status == 200 || a.status == TamvoHomeManager::kAlreadySignedIn)) {
        termKnownSignedIn() = term;
        return call(finish, *a.reply);
    }
    if (!a.sessionEnded) refuseSignIn(a);
    call(error, nullptr, nullptr);
}

// The server signs a member in once a day: asking again finds the day's
// sign-in done, by this very ask when the first was lost (200), or already
// (400: by the first, or by one before it, which the ask cannot tell
// apart). `found` keeps the answer.
void lookUpSignIn(const std::shared_ptr<nlohmann::json>& found, TamvoUnsettledSends::LookedUp lookedUp) {
    ServiceRequest::send(*TamvoNetManager::shareManager()->shopClient(), ServiceRequest::Verb::get,
                         kSignInPath, {}, [found, lookedUp](const ServiceRequest::Answer& a) {
                             const bool signedIn =
                                 !a.failed() && a.decoded() &&
                                 (a.status == 200 || a.status == TamvoHomeManager::kAlreadySignedIn);
                             if (signedIn) *found = *a.reply;
                             lookedUp(signedIn ? TamvoUnsettledSends::Outcome::carriedOut
                                               : TamvoUnsettledSends::Outcome::unknown,
                                      a.error);
                         });
}

// What the look-up found, when it found her signed in already: that, and
// not that this sign-in earned anything.
std::string signedInAlready(const nlohmann::json& found) {
    const auto words = base::json::stringValue(found, "message");
    return TamvoUnsettledSends::checked(words.empty() ? std::string(TamvoDailySignIn::kAlreadySignedText)
                                                      : words);
}

}  // namespace

std::shared_ptr<TamvoHomeManager> TamvoHomeManager::shareManager() {
    auto& manager = homeManagerInstance();
    if (!manager) manager = std::make_shared<TamvoHomeManager>(Passkey{});
    return manager;
}

void TamvoHomeManager::resetForTesting() {
    homeManagerInstance().reset();
}

void TamvoHomeManager::request(Road road, ServiceRequest::Verb verb, const std::string& path,
                               const net::Params& params, Finish finish, Error error) {
    // The client is asked for at each request, as the network root may be new.
    auto client = TamvoNetManager::shareManager()->shopClient();
    ServiceRequest::send(
        *client, verb, path, params,
        [road, finish = std::move(finish), error = std::move(error)](const ServiceRequest::Answer& a) {
            if (a.failed()) {
                call(error, a.request, a.error);
                showTransportError(*a.error);
                if (road == Road::homeFeed) {
                    if (auto stored = storedHomeFeed()) call(finish, *stored);
                }
                return;
            }
            if (!a.decoded() || a.status != 200) {
                // A refusal, or a body that is not a reply, still ends the screen's wait;
                // a session's end was told already.
                if (!a.sessionEnded) showStatusMessage(a.status);
                return call(error, nullptr, nullptr);
            }
            if (road == Road::homeFeed) storeHomeFeed(*a.reply);
            call(finish, *a.reply);
        });
}

void TamvoHomeManager::submitDeviceToken(const net::Params& params, Finish finish, Error error) {
    request(Road::plain, ServiceRequest::Verb::get, "remote_notification!save.action", params,
            std::move(finish), std::move(error));
}

void TamvoHomeManager::getHomeFocusInfoFinish(Finish finish, Error error) {
    request(Road::homeFeed, ServiceRequest::Verb::get, "mobie_manager!list.action", {}, std::move(finish),
            std::move(error));
}

void TamvoHomeManager::getHDGoodsListWithActivityPara(const net::Params& params, Finish finish, Error error) {
    request(Road::plain, ServiceRequest::Verb::post, "mobie_manager!twoList.action", params,
            std::move(finish), std::move(error));
}

void TamvoHomeManager::getCXGoodsListWithActivityPara(const net::Params& params, Finish finish, Error error) {
    request(Road::plain, ServiceRequest::Verb::post, "mobie_manager!twoList.action", params,
            std::move(finish), std::move(error));
}

void TamvoHomeManager::getSignEveryDayInfo(Finish finish, Error error) {
    // What a sign-in whose answer never came did is looked up: once the
    // server answers again, and before a retry is sent.
    auto found = std::make_shared<nlohmann::json>();
    const auto term = login_term::current();
    // The look-up asks for the sign-in again, and "already" answers it both
    // when this one was done and when one before it was: only a sign-in this
    // login already saw done makes "already" mean before this one.
    const bool knownSignedIn = termKnownSignedIn() == term;
    TamvoUnsettledSends::Trace trace{
        kSignInPath, TamvoDailySignIn::kDeed,
        [found](TamvoUnsettledSends::LookedUp lookedUp) { lookUpSignIn(found, std::move(lookedUp)); },
        [finish, found, term, knownSignedIn] {
            termKnownSignedIn() = term;
            // The look-up's answer, marked found: what it found is told once.
            auto reply = *found;
            reply[kFoundKey] = true;
            reply[kSignedInBeforeKey] = knownSignedIn;
            call(finish, reply);
        }};
    trace.foundWords = [found, knownSignedIn] {
        return knownSignedIn && base::json::intValue(*found, "ResultStatus") == kAlreadySignedIn
                   ? signedInAlready(*found)
                   : TamvoUnsettledSends::wordsFor(TamvoDailySignIn::kDeed,
                                                   TamvoUnsettledSends::Outcome::carriedOut);
    };
    TamvoUnsettledSends::shared().sendOnce(
        trace,
        [](ServiceRequest::Handler handler) {
            ServiceRequest::send(*TamvoNetManager::shareManager()->shopClient(), ServiceRequest::Verb::get,
                                 kSignInPath, {}, std::move(handler));
        },
        [finish, error, term](const ServiceRequest::Answer& a) { answerSignIn(a, finish, error, term); },
        TamvoUnsettledSends::failing(error));
}
