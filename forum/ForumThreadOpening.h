#pragma once
// How the member's own lists open a row's thread: the phone pushes the
// thread view over the whole tab, the tablet posts "OpenPostContent" with the
// row so that the forum pane opens it on its right.

#include <nlohmann/json_fwd.hpp>

namespace kit {
class ViewController;
}

// Phone: pushes the thread view onto `from`'s navigation (nothing without one).
void pushForumThreadOfRow(kit::ViewController& from, const nlohmann::json& row);
// Tablet: "OpenPostContent", user info the row.
void postOpenPostContent(const nlohmann::json& row);
