#pragma once
// The category list and the filter parameters (attributes and brands) of a category.

namespace server {

class ReplyCache;
class Routes;

class CategoryRoutes {
  public:
    // Read-only lists answer through `lists`.
    static void registerOn(Routes& shop, ReplyCache& lists);
};

}  // namespace server
