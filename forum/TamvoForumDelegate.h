#pragma once
// How a forum list source reports to the home that shows it.

#include <memory>

namespace kit {
class View;
}
namespace net {
struct Error;
}
class TamvoForumItem;
class TamvoForum_iPhone;

class TamvoForumDelegate {
  public:
    virtual ~TamvoForumDelegate() = default;
    // Open the thread of this post.
    virtual void postSign(const std::shared_ptr<TamvoForumItem>& item) = 0;
    // The list changed: end the pull views' loading and redraw the table.
    virtual void reloadData() = 0;
    // Open the vote screen for this vote post.
    virtual void pushToVoteCtr(const std::shared_ptr<TamvoForumItem>& item) = 0;
    // Of `list`: `hide`, it holds posts (the empty picture goes);
    // `noNetwork`, it could not load (the no-network picture shows).
    virtual void updataBackImage(TamvoForum_iPhone& list, bool hide, bool noNetwork) = 0;
    // The list asked for its first page: until it comes nothing may read as its answer.
    virtual void firstPageAsked(TamvoForum_iPhone&) {}
    // Where the list shows, for its spinner; none: the screen's middle.
    virtual const kit::View* listPlace() const { return nullptr; }
    // A pull on the list's table is under way: its own view shows the wait.
    virtual bool pullShowsWait() const { return false; }
    // The list's first page got no answer (`error`), after updataBackImage said so in its place.
    virtual void firstPageLost(TamvoForum_iPhone&, const net::Error*) {}
};
