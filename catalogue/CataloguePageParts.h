#pragma once
// Pieces the catalogue's goods screens build alike: the top bar of the idiom
// with its back button, and the pictures that stand in for a list with no
// goods or no network (the latter with its reload button, tag kReloadTag).

#include <functional>
#include <memory>
#include <string>

#include "gfx/Geometry.h"

namespace kit {
class View;
class ViewController;
}  // namespace kit

namespace catalogue_parts {

constexpr const char* kListBackground = "VYRK_iPhone4_4S_Greytexture_bg.png";
constexpr const char* kOrangeButton = "VYRK_iPhone_Secpage_s_obtn_n.png";
constexpr const char* kOrangeButtonPressed = "VYRK_iPhone_Secpage_s_obtn_p.png";
constexpr const char* kNoGoodsPicture = "VYRK_iPhone_emptybg_nogoods.png";
constexpr const char* kNoGoodsText = "没有找到相关商品";
constexpr const char* kReloadTitle = "重新加载";
constexpr int kReloadTag = 1;
// The tablet goods list's head strip, as high as the root's search bar over
// the top right of every tab: what sits at the right keeps below it.
constexpr double kTabletHeadHeight = 47;
// Posted by the first page of the tablet home page's right pane to leave it.
constexpr const char* kHomeBackNotification = "HomeBackBtnTapped";

// The phone's bar (TamvoNavgationView, "返回" at the left) or the tablet's
// (TamvoiPadNavView); `screen` takes its taps as NavgationDelegate or
// iPadNavDelegate.
std::shared_ptr<kit::View> makeTopBar(kit::ViewController& screen, bool tablet, const std::string& title);

// A picture centred near the top of `frame` over the list background, with
// `text` below it when there is one.
std::shared_ptr<kit::View> makeStateView(const gfx::Rect& frame, const char* picture, const char* text);
// The no-network picture with a "重新加载" button below it.
std::shared_ptr<kit::View> makeNoNetworkView(const gfx::Rect& frame);
// Its 重新加载 runs `reload` as every 重新加载 asks (ui/TamvoReloadAsking.h).
void offerReload(kit::View& noNetworkView, std::function<void()> reload);

}  // namespace catalogue_parts
