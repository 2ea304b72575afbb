#pragma once
// The category list and the filter parameters (attributes and brands) of a category.

namespace server {

class Routes;

class CategoryRoutes {
  public:
    static void registerOn(Routes& shop);
};

}  // namespace server
