#pragma once
// Goods comments: the paged list with its counts by kind, and a member's new
// comment on a goods of an order. The rating kinds travel as `type`:
// 1 good, 2 middle, 3 bad.

namespace server {

class Routes;

class CommentRoutes {
  public:
    static void registerOn(Routes& shop);
};

}  // namespace server
