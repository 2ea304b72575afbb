/*
 * Serves the root's tabs from one static table whose entries pick a class name and picture stem
 * per idiom, tablet or else phone. makeItem names both finished pictures from the stem, and
 * makeScreen creates a tab's screen by class name, sizing only the more tab's view.
 */
#include "app/TamvoTabTable.h"

#include "gfx/Image.h"
#include "kit/TabBarItem.h"
#include "kit/ViewController.h"
#include "ui/TamvoScreens.h"

const std::array<TamvoTab, TamvoTabTable::kCount>& TamvoTabTable::tabs() {
    // A function-local static, built on the first call and shared after it; the entries' order
    // must match kHome through kMore.
    static const std::array<TamvoTab, kCount> table{{
        {"TamvoHomeVC_iPhone", "TamvoHomeVC_iPad", "首页", "VYRK_iPhone_Tabbar_sy", "VYRK_iPadHD_Tabbar_sy"},
        {"TamvoProductVC_iPhone", "TamvoProductVC_iPad", "产品", "VYRK_iPhone_Tabbar_cp",
         "VYRK_iPadHD_Tabbar_cp"},
        {"TamvoForumViewController_iPhone", "TamvoForumViewController_iPad", "社区", "VYRK_iPhone_Tabbar_sq",
         "VYRK_iPadHD_Tabbar_sq"},
        {"TamvoShopCartViewController_iPhone", "TamvoShopCartViewController_iPad", "购物车",
         "VYRK_iPhone_Tabbar_gwc", "VYRK_iPadHD_Tabbar_gwc"},
        {"TamvoMoreViewController_iPhone", "TamvoMoreViewController_iPad", "更多", "VYRK_iPhone_Tabbar_gd",
         "VYRK_iPadHD_Tabbar_gd"},
    }};
    return table;
}

std::string TamvoTabTable::selectedImageName(const TamvoTab& tab, kit::Idiom idiom) {
    // For the home tab on a tablet this gives "VYRK_iPadHD_Tabbar_sy_p.png"; a phone, or any other
    // idiom, takes the phone stem.
    return std::string(tab.stem(idiom)) + "_p.png";
}

std::string TamvoTabTable::unselectedImageName(const TamvoTab& tab, kit::Idiom idiom) {
    return std::string(tab.stem(idiom)) + "_n.png";
}

std::shared_ptr<kit::TabBarItem> TamvoTabTable::makeItem(const TamvoTab& tab, kit::Idiom idiom,
                                                         const gfx::EdgeInsets& insets) {
    auto item = std::make_shared<kit::TabBarItem>();
    item->setTitle(tab.title);
    item->setFinishedImages(gfx::Image::named(selectedImageName(tab, idiom)),
                            gfx::Image::named(unselectedImageName(tab, idiom)));
    item->setImageInsets(insets);
    return item;
}

std::shared_ptr<kit::ViewController> TamvoTabTable::makeScreen(int index, kit::Idiom idiom,
                                                               const gfx::Rect& moreFrame) {
    // at() throws std::out_of_range for an index outside 0 to 4 instead of reading past the table.
    const auto& tab = tabs().at(size_t(index));
    auto screen = createScreen(tab.className(idiom), tab.title);
    // Only index 4 gets `moreFrame`; every other screen keeps the frame createScreen left it.
    if (index == kMore) screen->view()->setFrame(moreFrame);
    return screen;
}
