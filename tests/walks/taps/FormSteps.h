#pragma once
// The picks a form needs before its send leaves, as a person makes them:
// what typing cannot give (a region on the wheel, a rating, a board, a vote's
// option). Run after the fields were typed into; keyed by the screen's name
// without its idiom.

#include <functional>
#include <map>
#include <string>

#include "checkout/BuyerFormSteps.h"
#include "checkout/TamvoFillUserInfoVC.h"
#include "forum/TamvoNewPostComposer.h"
#include "forum/TamvoVoteViewController.h"
#include "goods/GoodsCartHandOff.h"
#include "goods/TamvoGoodsVC.h"
#include "host/HeadlessHost.h"
#include "kit/PickerView.h"
#include "kit/TableView.h"
#include "kit/ViewController.h"
#include "member/TamvoNewAddressViewController.h"
#include "orders/OrderLineForms.h"
#include "orders/TamvoCommentViewController.h"
#include "support/FormSight.h"
#include "support/GoodsDetailSteps.h"
#include "support/TextTaps.h"
#include "ui/TamvoRegionPickerModel.h"

namespace form_steps {

using Step = std::function<void(host::HeadlessHost&, kit::ViewController&)>;

// The forms whose steps fill every field themselves, typing included.
inline bool fillsEverything(const std::string& stem) {
    return stem == "TamvoFillUserInfoVC";
}

// The wheel's rows where they stand, each chosen as a person leaves them.
inline void leaveTheWheel(kit::PickerView& picker) {
    auto chooser = picker.delegate();
    if (!chooser) return;
    for (int component = 0; component < picker.numberOfComponents(); ++component)
        chooser->didSelectRow(picker, std::max(0, picker.selectedRowInComponent(component)), component);
}

inline const std::map<std::string, Step>& steps() {
    static const std::map<std::string, Step> byScreen{
        // 所在地区: the region row opens the wheel; its first province, city and district.
        {"TamvoNewAddressViewController",
         [](host::HeadlessHost& host, kit::ViewController& screen) {
             auto& form = dynamic_cast<TamvoNewAddressViewController&>(screen);
             auto row = form.addressTable().cellForRowAtIndexPath(
                 kit::IndexPath::forRow(TamvoAddressForm::kRegionRow, 0));
             if (!row || !host.tap(*row)) return;
             host.advance(0.5);
             for (int component = 0; component < 3; ++component)
                 form.regionModel().didSelectRow(form.pickerView(), 0, component);
             host.advance(0.5);
         }},
        // A rating and four stars.
        {"TamvoCommentViewController",
         [](host::HeadlessHost& host, kit::ViewController& screen) {
             auto& form = dynamic_cast<TamvoCommentViewController&>(screen);
             host.tap(form.ratingButton(order_line::kMiddleTag));
             auto& stars = form.starView();
             host.tapAt(host::HeadlessHost::screenPoint(stars, {stars.bounds().size.width * 0.7, 8}));
             host.advance(0.5);
         }},
        // A board: the wheel the prompt opens, left where it stands.
        {"TamvoNewPostViewController",
         [](host::HeadlessHost& host, kit::ViewController& screen) {
             auto* composer = dynamic_cast<TamvoNewPostComposer*>(&screen);
             // Typing the text scrolled the form: the board's row is dragged back into sight.
             if (auto* prompt = host.findByText(TamvoNewPostComposer::kBoardPrompt))
                 testing_support::dragIntoSight(host, *prompt);
             if (!composer || !testing_support::tapText(host, TamvoNewPostComposer::kBoardPrompt)) return;
             host.advance(1);
             leaveTheWheel(composer->pickerView());
             host.advance(1);
         }},
        // Every field of the buyer form, its sex, dates, pool number and card photos.
        {"TamvoFillUserInfoVC",
         [](host::HeadlessHost& host, kit::ViewController& screen) {
             auto& form = dynamic_cast<TamvoFillUserInfoVC&>(screen);
             checkout_test::BuyerFormSteps(host, form).fillEverything(0, [] { return true; });
         }},
        // A variant of each parameter, so 加入购物车 takes its tap.
        {"TamvoGoodsVC",
         [](host::HeadlessHost& host, kit::ViewController& screen) {
             testing_support::GoodsDetailSteps steps(host);
             auto* add = steps.button(GoodsCartHandOff::kDeed);
             if (add && !add->isEnabled())
                 steps.chooseVariant(dynamic_cast<TamvoGoodsVC&>(screen), GoodsCartHandOff::kDeed);
             host.advance(0.5);
         }},
        // The vote's first option.
        {"TamvoVoteViewController",
         [](host::HeadlessHost& host, kit::ViewController& screen) {
             auto* table = host.find<kit::TableView>([&](kit::TableView& each) {
                 return host::HeadlessHost::isVisible(each) && each.isDescendantOf(screen.view().get());
             });
             auto first = table ? table->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)) : nullptr;
             if (first && host::HeadlessHost::isVisible(*first)) host.tap(*first);
             host.advance(0.5);
         }},
    };
    return byScreen;
}

}  // namespace form_steps
