#pragma once
// A login that the server answers, and whose loads after it (the cart merge,
// the profile, the points, and every screen's load) fail as a real server
// fails them, until startServer(): refused (the server stopped), the
// connection closed before the work without a byte of answer, or an error
// page where the reply should be. For the roads that hold what a login fills
// to showing her data or saying it could not load, never a default as hers.

#include <memory>
#include <string>

#include "host/HeadlessHost.h"
#include "kit/Button.h"
#include "kit/EventDispatcher.h"
#include "net/HttpClient.h"
#include "support/SampleServerTest.h"
#include "ui/TamvoNoNetworkMark.h"

namespace testing_support {

enum class LoadsFail { refused, closedBeforeTheWork, errorPages };
inline constexpr LoadsFail kEveryWayLoadsFail[] = {LoadsFail::refused, LoadsFail::closedBeforeTheWork,
                                                   LoadsFail::errorPages};

inline const char* nameOf(LoadsFail way) {
    switch (way) {
        case LoadsFail::refused:
            return "refused";
        case LoadsFail::closedBeforeTheWork:
            return "closed before the work";
        case LoadsFail::errorPages:
            return "error pages";
    }
    return "?";
}

// Whether `mark` says what could not load where a tap reaches its 重新加载.
inline bool saysItCouldNotLoad(const TamvoNoNetworkMark* mark) {
    if (!mark || !host::HeadlessHost::isVisible(mark->reloadButton())) return false;
    auto* hit = kit::EventDispatcher::hitTest(host::HeadlessHost::screenCenter(mark->reloadButton()));
    return hit && hit->isDescendantOf(&mark->reloadButton());
}

template <class Road>
class LoginLoadsFailRoad : public Road {
  protected:
    // Logs in as `username`; the first request the login sets going after
    // its answer finds the server failing `way`.
    void logInThenLoadsFail(LoadsFail way, const std::string& username = SampleServerTest::kDemoUser,
                            const std::string& password = SampleServerTest::kDemoPassword) {
        auto armed = std::make_shared<bool>(true);
        this->watchSends([this, way, armed](const net::Request& request) {
            if (!*armed) return;
            for (const char* followUp : {"cart_item!merger", "getMemberInfo", "member!getPoint"}) {
                if (request.url.find(followUp) == std::string::npos) continue;
                *armed = false;
                fail(way);
                return;
            }
        });
        this->logIn(username, password);
        this->watchSends({});
    }

  private:
    void fail(LoadsFail way) {
        switch (way) {
            case LoadsFail::refused:
                return this->stopServer();
            case LoadsFail::closedBeforeTheWork:
                return this->closeUnanswered(false);
            case LoadsFail::errorPages:
                return this->answerWithErrorPages();
        }
    }
};

}  // namespace testing_support
