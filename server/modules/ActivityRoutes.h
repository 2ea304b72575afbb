#pragma once
// The goods of one activity or promotion, page by page.

namespace server {

class Routes;

class ActivityRoutes {
  public:
    static void registerOn(Routes& shop);
};

}  // namespace server
