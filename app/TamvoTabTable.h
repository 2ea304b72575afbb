#pragma once
// The five tabs of both roots, in order: the screen class of each idiom,
// the title and the picture stem of each idiom. A tab item shows the
// finished pictures "<stem>_p.png" (selected) and "<stem>_n.png".

#include <array>
#include <memory>
#include <string>

#include "gfx/Geometry.h"
#include "kit/Screen.h"

namespace kit {
class TabBarItem;
class ViewController;
}  // namespace kit

struct TamvoTab {
    const char* phoneClass;
    const char* tabletClass;
    const char* title;
    const char* phoneStem;
    const char* tabletStem;

    const char* className(kit::Idiom idiom) const {
        return idiom == kit::Idiom::Tablet ? tabletClass : phoneClass;
    }
    const char* stem(kit::Idiom idiom) const { return idiom == kit::Idiom::Tablet ? tabletStem : phoneStem; }
};

class TamvoTabTable {
  public:
    static constexpr int kHome = 0;
    static constexpr int kProducts = 1;
    static constexpr int kForum = 2;
    static constexpr int kCart = 3;
    static constexpr int kMore = 4;
    static constexpr int kCount = 5;

    static const std::array<TamvoTab, kCount>& tabs();

    static std::string selectedImageName(const TamvoTab& tab, kit::Idiom idiom);
    static std::string unselectedImageName(const TamvoTab& tab, kit::Idiom idiom);
    // The tab's item: title, finished pictures and `insets`.
    static std::shared_ptr<kit::TabBarItem> makeItem(const TamvoTab& tab, kit::Idiom idiom,
                                                     const gfx::EdgeInsets& insets);
    // The tab's screen, made by class name. The more page's view is loaded
    // at once with `moreFrame`: it builds its panes before it first shows.
    static std::shared_ptr<kit::ViewController> makeScreen(int index, kit::Idiom idiom,
                                                           const gfx::Rect& moreFrame);
};
