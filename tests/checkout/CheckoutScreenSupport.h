#pragma once
// Taps the checkout tests share: a button of the payment-method sheet, a
// showing button by its title, and a cart line's buttons, as a person finds them.

#include <string>

#include "checkout/CustomiPadCartButton.h"
#include "checkout/ShoppingCell.h"
#include "checkout/TamvoShopCartViewController.h"
#include "checkout/TamvoShotCartiPadCell.h"
#include "host/HeadlessHost.h"
#include "kit/ActionSheet.h"
#include "kit/Button.h"
#include "kit/Screen.h"
#include "kit/TableView.h"
#include "services/TamvoShopCartItem.h"

namespace checkout_test {

// Taps the sheet's button titled `title` once the sheet has slid in.
inline bool tapSheetButton(host::HeadlessHost& host, const std::string& title) {
    host.advance(0.5);
    auto sheets = kit::ActionSheet::visibleSheets();
    if (sheets.empty()) return false;
    for (auto* button : sheets.back()->buttons()) {
        if (button->currentTitle() != title) continue;
        host.tap(*button);
        host.settle();
        return true;
    }
    return false;
}

// Taps the showing button titled `title`.
inline bool tapButton(host::HeadlessHost& host, const std::string& title) {
    auto* button = host.find<kit::Button>(
        [&](kit::Button& b) { return b.currentTitle() == title && host::HeadlessHost::isVisible(b); });
    if (!button || !host.tap(*button)) return false;
    host.advance(0.5);
    return true;
}

// The select mark ("mark"), pencil ("edit"), "+", "-" or bin ("delete") of
// the cart's line showing `goodsId` (on the phone a row, on the tablet a
// card, two to a row); null while it is not on show.
inline kit::Button* cartLineButton(TamvoShopCartViewController& screen, const std::string& goodsId,
                                   const std::string& part) {
    for (const auto& cell : screen.shopTableView().visibleCells()) {
        if (auto* phone = dynamic_cast<ShoppingCell*>(cell.get())) {
            auto line = screen.model().lines();
            auto path = screen.shopTableView().indexPathForCell(*phone);
            if (!path || line[std::size_t(path->section)]->goodsId() != goodsId) continue;
            if (part == "mark") return &phone->commitButton();
            if (part == "edit") return &phone->modifyButton();
            if (part == "+") return &phone->addButton();
            if (part == "-") return &phone->reduceButton();
            return &phone->deleteButton();
        }
        if (auto* pad = dynamic_cast<TamvoShotCartiPadCell*>(cell.get())) {
            for (const auto* half : {&pad->shopCartOneView(), &pad->shopCartTwoView()}) {
                if (half->view->isHidden() || half->goodid != goodsId) continue;
                if (part == "mark") return half->commitButton.get();
                if (part == "edit") return half->modifyButton.get();
                if (part == "+") return half->addButton.get();
                if (part == "-") return half->reduceButton.get();
                return half->deleteButton.get();
            }
        }
    }
    return nullptr;
}

// Scrolls the line of `goodsId` into sight and taps its `part`.
inline bool tapCartLine(host::HeadlessHost& host, TamvoShopCartViewController& screen,
                        const std::string& goodsId, const std::string& part) {
    const auto& lines = screen.model().lines();
    const bool tablet = kit::Screen::main().idiom() == kit::Idiom::Tablet;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i]->goodsId() != goodsId) continue;
        const auto path = tablet ? kit::IndexPath::forRow(int(i / 2), 0) : kit::IndexPath::forRow(0, int(i));
        screen.shopTableView().scrollToRowAtIndexPath(path, kit::TableViewScrollPosition::Top, false);
        host.settle();
    }
    auto* button = cartLineButton(screen, goodsId, part);
    if (!button) return false;
    const bool tapped = host.tap(*button);
    host.settle();
    return tapped;
}

}  // namespace checkout_test
