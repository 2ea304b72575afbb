#pragma once
// The home tab's requests: the feed of banners and recommendations, the
// daily sign-in that earns points, and the upload of the push device token.

namespace server {

class ReplyCache;
class Routes;

class HomeRoutes {
  public:
    // Read-only lists answer through `lists`.
    static void registerOn(Routes& shop, ReplyCache& lists);

    static constexpr int kSignInPoints = 6;
    // The reply status of a second sign-in on the same day.
    static constexpr int kAlreadySignedIn = 400;
};

}  // namespace server
