#pragma once
// Show-order posts (buyers' photo reviews): the paged list of a goods, one
// post with its replies, a member's reply, and a new post with up to three
// pictures sent as a multipart body.

namespace server {

class Routes;

class ShowOrderRoutes {
  public:
    static void registerOn(Routes& shop);
};

}  // namespace server
