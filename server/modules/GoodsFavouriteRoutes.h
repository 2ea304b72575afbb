#pragma once
// A member's favourite goods: mark, unmark, ask for the mark, list them.

namespace server {

class Routes;

class GoodsFavouriteRoutes {
  public:
    static void registerOn(Routes& shop);
};

}  // namespace server
