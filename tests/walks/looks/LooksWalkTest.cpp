// The tablet as a person sees it, over every screen the walk opens where it
// shows (in its pane under the root's bars): a bar's title is never drawn
// under one of its buttons or the root's goods search field, and a form
// tapped field after field keeps each field where the finger aims: a field
// in sight above the keyboard stays put, a covered one rises just above the
// keyboard, and a tap at a field's middle types into that field. And a
// comment's reply bubble keeps inside the pane it shows in; the avatar's
// album leaves the profile's rows readable.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "account/TamvoPersonViewController.h"
#include "goods/TamvoCommentCell.h"
#include "host/HeadlessHost.h"
#include "kit/ActionSheet.h"
#include "kit/Button.h"
#include "kit/EventDispatcher.h"
#include "kit/Keyboard.h"
#include "kit/KeyboardLift.h"
#include "kit/Label.h"
#include "kit/TableView.h"
#include "kit/TableViewCell.h"
#include "kit/TextField.h"
#include "kit/TextView.h"
#include "kit/ViewController.h"
#include "support/DrawnText.h"
#include "support/FormSight.h"
#include "support/PickerPopover.h"
#include "support/ScreenWalkTest.h"
#include "ui/TamvoActionMaskWindow.h"
#include "ui/TamvoRootStrip.h"
#include "ui/TopBarView.h"

namespace looks_walk_test {
namespace {

using testing_support::describe;
using testing_support::drawnText;

gfx::Rect onScreen(const kit::View& view) {
    return view.convertRect(view.bounds(), nullptr);
}

bool overlaps(const gfx::Rect& a, const gfx::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

class LooksWalkTest : public testing_support::ScreenWalkTest {
  protected:
    std::vector<std::string> openable() {
        std::vector<std::string> names;
        for (const auto& name : walkedScreens())
            if (!unopenable(idiom()).count(name)) names.push_back(name);
        return names;
    }

    // The buttons a person sees over `bar`: its own, and those laid over it
    // by views after it in its superview.
    static std::vector<const kit::Button*> buttonsOver(const kit::View& bar) {
        std::vector<const kit::Button*> found;
        std::function<void(const kit::View&)> visit = [&](const kit::View& view) {
            if (view.isHidden() || view.alpha() < 0.01) return;
            if (auto* button = dynamic_cast<const kit::Button*>(&view)) {
                if (host::HeadlessHost::isVisible(*button) && button->bounds().size.width > 0)
                    found.push_back(button);
                return;
            }
            for (const auto& sub : view.subviews()) visit(*sub);
        };
        for (const auto& sub : bar.subviews()) visit(*sub);
        if (auto* parent = bar.superview()) {
            const auto& siblings = parent->subviews();
            auto at = std::find_if(siblings.begin(), siblings.end(),
                                   [&](const auto& s) { return s.get() == &bar; });
            for (auto it = at == siblings.end() ? at : at + 1; it != siblings.end(); ++it) visit(**it);
        }
        return found;
    }

    // Every bar title that shows, each checked against the buttons over its
    // bar and the root's search field (with the strip's gap); what is wrong, said.
    std::string titlesUnderSomething() {
        std::ostringstream wrong;
        for (auto* bar : host().findAll<TamvoStripClearBar>(
                 [](TamvoStripClearBar& b) { return host::HeadlessHost::isVisible(b); })) {
            std::vector<const kit::Label*> titles;
            if (auto* top = dynamic_cast<TopBarView*>(bar))
                titles.push_back(&top->titleLable());
            else
                for (const auto& sub : bar->subviews())
                    if (auto* label = dynamic_cast<const kit::Label*>(sub.get())) titles.push_back(label);
            for (const auto* title : titles) {
                if (!host::HeadlessHost::isVisible(*title) || title->text().empty()) continue;
                const gfx::Rect text = drawnText(*title);
                for (const auto* button : buttonsOver(*bar)) {
                    const gfx::Rect place = onScreen(*button);
                    if (overlaps(text, place))
                        wrong << "'" << title->text() << "' " << describe(text) << " lies under the button '"
                              << button->currentTitle() << "' " << describe(place) << "; ";
                }
                if (const auto strip = TamvoRootStrip::searchBarFrameIn(*bar)) {
                    gfx::Rect field = bar->convertRect(*strip, nullptr);
                    // The strip's gap at its left and below it.
                    field = {field.minX() - TamvoRootStrip::kGap, field.minY(),
                             field.size.width + TamvoRootStrip::kGap,
                             field.size.height + TamvoRootStrip::kGap};
                    if (overlaps(text, field))
                        wrong << "'" << title->text() << "' " << describe(text)
                              << " reaches the search field " << describe(field) << "; ";
                }
            }
        }
        return wrong.str();
    }

    // The fields of `screen` a person types into, where a tap reaches them.
    static std::vector<kit::View*> editableFields(kit::ViewController& screen) {
        return testing_support::editableFields(screen, /*withinReach=*/true);
    }

    // What of a field at `shown` must show while it is typed in: a line
    // field whole; of a text box, whose text scrolls inside it, the first
    // lines, where its caret starts.
    static gfx::Rect typedPart(const kit::View& field, gfx::Rect shown) {
        if (dynamic_cast<const kit::TextView*>(&field))
            shown.size.height = std::min(shown.size.height, kFirstLines);
        return shown;
    }
    static constexpr double kFirstLines = 40;

    static kit::View* focusedField() { return dynamic_cast<kit::View*>(kit::Responder::firstResponder()); }

    // The tablet's action sheet that shows stands right by `opener` (above or
    // below it, across its columns), not in the middle of the pane.
    static ::testing::AssertionResult sheetStandsBy(const kit::View& opener) {
        const auto sheets = kit::ActionSheet::visibleSheets();
        if (sheets.empty()) return ::testing::AssertionFailure() << "no sheet shows";
        const auto box = onScreen(*sheets.back());
        const auto from = onScreen(opener);
        const double gap = box.minY() >= from.maxY() ? box.minY() - from.maxY() : from.minY() - box.maxY();
        if (gap < 0 || gap > 12 || box.minX() >= from.maxX() || from.minX() >= box.maxX())
            return ::testing::AssertionFailure()
                   << "the sheet at " << describe(box) << " stands away from " << describe(from);
        return ::testing::AssertionSuccess();
    }

    void closePickers() {
        TamvoActionMaskWindow::endMaskWindow();
        for (auto& sheet : kit::ActionSheet::visibleSheets())
            sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
        host().advance(1);
    }

    // Taps each field of `screen` in turn at its middle, the keyboard left up
    // between taps; a field the keyboard covers is reached as a person
    // reaches it: the form dragged, or the keyboard put away. What went wrong, said.
    std::string tapEachField(kit::ViewController& screen) {
        std::ostringstream wrong;
        const auto fields = editableFields(screen);
        for (size_t i = 0; i < fields.size(); ++i) {
            kit::View* field = fields[i];
            const std::string name = "field " + std::to_string(i) + " '" + field->displayedText() + "'";
            auto& keyboard = kit::Keyboard::shared();
            gfx::Point middle = host::HeadlessHost::screenCenter(*field);
            if (keyboard.isVisible() &&
                typedPart(*field, onScreen(*field)).maxY() > keyboard.frame().minY()) {
                // A person drags the form until the field shows above the keyboard.
                if (!testing_support::dragIntoSight(host(), *field)) {
                    wrong << name << " at " << describe(onScreen(*field))
                          << " is reached only by putting the keyboard away; ";
                    kit::Keyboard::putAway();
                    host().advance(1);
                }
                middle = host::HeadlessHost::screenCenter(*field);
            }
            kit::View* hit = kit::EventDispatcher::hitTest(middle);
            if (!hit || !hit->isDescendantOf(field)) {
                // Scrolled out of its form's sight, or covered by what the form shows over it.
                if (!hit || !dynamic_cast<kit::TextField*>(hit)) continue;
            }
            std::vector<gfx::Rect> before;
            for (auto* each : fields) before.push_back(onScreen(*each));
            if (!host().tapAt(middle)) {
                wrong << name << ": the tap at its middle reached nothing; ";
                continue;
            }
            host().advance(1);
            kit::View* focused = focusedField();
            if (focused != field) {
                if (focused && focused != field)
                    wrong << name << ": a tap at its middle " << describe(before[i])
                          << " typed into another field " << describe(onScreen(*focused)) << "; ";
                // Else it opened its picker or sheet (a choice, not typing).
                closePickers();
                continue;
            }
            const double keyboardTop = keyboard.frame().minY();
            const gfx::Rect now = onScreen(*field);
            const double covered = before[i].maxY() + kit::KeyboardLift::margin - keyboardTop;
            if (covered <= 0.5) {
                for (size_t j = 0; j < fields.size(); ++j) {
                    const gfx::Rect other = onScreen(*fields[j]);
                    if (std::abs(other.minY() - before[j].minY()) > 0.5 ||
                        std::abs(other.minX() - before[j].minX()) > 0.5)
                        wrong << name << " in sight at " << describe(before[i]) << ", tapped: field " << j
                              << " moved from " << describe(before[j]) << " to " << describe(other) << "; ";
                }
                continue;
            }
            if (typedPart(*field, now).maxY() + kit::KeyboardLift::margin > keyboardTop + 0.5)
                wrong << name << " focused at " << describe(now) << " under the keyboard at " << keyboardTop
                      << "; ";
            if (before[i].minY() - now.minY() > covered + 0.5)
                wrong << name << " rose " << before[i].minY() - now.minY() << " for " << covered
                      << " the keyboard covered; ";
        }
        screen.view()->endEditing(true);
        host().advance(1);
        return wrong.str();
    }
};

TEST_P(LooksWalkTest, NoBarTitleLiesUnderAButtonOrTheSearchField) {
    logIn(kDemoUser, kDemoPassword);
    idle();
    int checked = 0;
    for (const auto& name : openable()) {
        SCOPED_TRACE(name);
        auto screen = openWhereShown(name);
        if (screen) {
            ++checked;
            const auto wrong = titlesUnderSomething();
            EXPECT_TRUE(wrong.empty()) << name << ": " << wrong;
        }
        backToTheTabs();
    }
    EXPECT_GT(checked, 0);
}

TEST_P(LooksWalkTest, EveryFormKeepsAFieldInSightWhereTheFingerAims) {
    logIn(kDemoUser, kDemoPassword);
    idle();
    std::vector<std::string> forms;
    for (const auto& name : openable()) {
        SCOPED_TRACE(name);
        auto screen = openWhereShown(name);
        if (screen && !editableFields(*screen).empty()) {
            forms.push_back(name);
            const auto wrong = tapEachField(*screen);
            EXPECT_TRUE(wrong.empty()) << name << ": " << wrong;
        }
        backToTheTabs();
    }
    // The forms the keyboard was first seen to trouble are among them.
    for (const char* form : {"TamvoNewAddressViewController_iPad", "TamvoRegistViewController_iPad"})
        EXPECT_NE(std::find(forms.begin(), forms.end(), form), forms.end()) << form;
}

// The 产品 pane is narrower than the window: a shop's reply bubble under a
// comment stays inside its row and the pane.
TEST_P(LooksWalkTest, TheShopsReplyBubbleStaysInsideItsRowAndPane) {
    auto screen = openWhereShown("TamvoGoodsComment_iPad");
    ASSERT_TRUE(screen);
    const gfx::Rect pane = onScreen(*screen->view());
    int replies = 0;
    for (auto* cell : host().findAll<TamvoCommentCell>(
             [](TamvoCommentCell& c) { return host::HeadlessHost::isVisible(*c.commentView); })) {
        ++replies;
        const gfx::Rect bubble = onScreen(*cell->commentView);
        const gfx::Rect row = onScreen(*cell);
        EXPECT_LE(bubble.maxX(), std::min(row.maxX(), pane.maxX()))
            << describe(bubble) << " in " << describe(row);
        EXPECT_GE(bubble.minX(), std::max(row.minX(), pane.minX()))
            << describe(bubble) << " in " << describe(row);
        const gfx::Rect text = onScreen(*cell->commentView->contentLable);
        EXPECT_LE(text.maxX(), bubble.maxX()) << "the reply runs out of its bubble";
    }
    EXPECT_GT(replies, 0) << "the sample goods shows no reply";
}

// The avatar's album on 个人资料: the sheets stand by the row or the avatar
// that raised them, the popover points at the avatar, and every text of the
// profile's rows (the nick name, sex, region, e-mail, signature) still reads
// beside its card.
TEST_P(LooksWalkTest, TheProfilesRowsReadBesideTheAvatarsAlbum) {
    logIn(kDemoUser, kDemoPassword);
    idle();
    auto screen = std::dynamic_pointer_cast<TamvoPersonViewController>(
        openWhereShown("TamvoPersonViewController_iPad"));
    ASSERT_TRUE(screen);
    // The sex row's sheet stands by its row.
    auto sexRow = screen->personTable().cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0));
    ASSERT_TRUE(sexRow && host().tap(*sexRow));
    host().advance(1);
    EXPECT_TRUE(sheetStandsBy(*sexRow)) << "the sex sheet";
    closePickers();
    // The avatar's 拍照 / 我的相册 sheet stands by the avatar.
    ASSERT_TRUE(host().tap(screen->headButton()));
    host().advance(1);
    EXPECT_TRUE(sheetStandsBy(screen->headButton())) << "the avatar's sheet";
    auto* album = host().findByText("我的相册");
    ASSERT_TRUE(album && host().tap(*album));
    host().advance(1);
    auto* picker = testing_support::shownPicker(host());
    ASSERT_TRUE(picker && picker->popover());
    EXPECT_TRUE(testing_support::popoverPointsAt(*picker->popover(), screen->headButton()));
    const gfx::Rect card = picker->popover()->popoverFrame();
    int texts = 0;
    for (auto* label : host().findAll<kit::Label>([&](kit::Label& l) {
             return l.isDescendantOf(screen->view().get()) && host::HeadlessHost::isVisible(l) &&
                    !l.text().empty();
         })) {
        ++texts;
        EXPECT_FALSE(overlaps(drawnText(*label), card)) << "'" << label->text() << "' lies under the album";
    }
    for (auto* field : host().findAll<kit::TextField>([&](kit::TextField& f) {
             return f.isDescendantOf(screen->view().get()) && host::HeadlessHost::isVisible(f) &&
                    !f.text().empty();
         })) {
        ++texts;
        EXPECT_FALSE(overlaps(onScreen(*field), card)) << "'" << field->text() << "' lies under the album";
    }
    EXPECT_GE(texts, 5) << "the profile's rows show no texts";
}

INSTANTIATE_TEST_SUITE_P(Tablet, LooksWalkTest, ::testing::Values(kit::Idiom::Tablet),
                         ::testing_support::IdiomTestName());

}  // namespace
}  // namespace looks_walk_test
