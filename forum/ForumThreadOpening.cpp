/*
 * Opens a thread from a row of the member's own lists. On the phone it builds the thread screen by
 * name, fills it from the row and pushes it. On the tablet it posts "OpenPostContent" carrying the
 * row's user info.
 */
#include "forum/ForumThreadOpening.h"

#include "base/NotificationCenter.h"
#include "forum/ForumMemberList.h"
#include "forum/TamvoForumMainViewController_iPhone.h"
#include "kit/NavigationController.h"
#include "ui/TamvoScreens.h"
#include "ui/TamvoThreadView.h"

void pushForumThreadOfRow(kit::ViewController& from, const nlohmann::json& row) {
    auto* navigation = from.navigationController();
    if (!navigation) return;
    // forumThreadOfRow reads the row once into the fields used below; the title both names the
    // screen and is set again on the view.
    const auto thread = forumThreadOfRow(row);
    auto screen = createScreen(TamvoForumMainViewController_iPhone::kThreadScreen, thread.title);
    // The tab bar is hidden while the thread is on screen.
    screen->setHidesBottomBarWhenPushed(true);
    // Only a TamvoThreadView receives the row's fields; any other screen built under this name is
    // still pushed, but unfilled.
    if (auto* view = dynamic_cast<TamvoThreadView*>(screen.get())) {
        view->setPostId(thread.postId);
        view->setPostTitle(thread.title);
        view->setForumId(thread.forumId);
        view->setIsVote(thread.isVote);
        view->setSectionString(thread.sectionName);
    }
    navigation->pushViewController(screen, true);
}

void postOpenPostContent(const nlohmann::json& row) {
    base::NotificationCenter::defaultCenter().post("OpenPostContent", {}, forumRowUserInfo(row));
}
