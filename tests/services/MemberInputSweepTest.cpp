// The sweep at a member's end reaches the screens no window shows: a form
// its owner keeps aside for later, and a stack its owner keeps out of
// sight. Those in a window are the input walk's (tests/walks/input).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/NavigationController.h"
#include "kit/TextField.h"
#include "kit/ViewController.h"
#include "services/TamvoMemberInputSweep.h"
#include "support/ServicesTest.h"
#include "ui/TamvoMemberInput.h"

namespace member_input_sweep_test {

namespace {

// A form with one field and a pick of its own, leaving as it declares.
class Form : public kit::ViewController, public TamvoMemberInput {
  public:
    explicit Form(Leaving leaving) : leaving_(leaving) {}
    void loadView() override {
        kit::ViewController::loadView();
        view()->addSubview(field_);
    }
    Leaving whenMemberLeaves() const override { return leaving_; }
    bool holdsMemberPick() const override { return picked; }
    void forgetMemberInput() override { picked = false; }

    kit::TextField& field() { return *field_; }
    bool picked = false;

  private:
    Leaving leaving_;
    std::shared_ptr<kit::TextField> field_ = std::make_shared<kit::TextField>(gfx::Rect{10, 10, 200, 30});
};

class MemberInputSweepTest : public testing_support::ServicesTest {};

// Kept by its owner outside any navigation: it cannot go, so it stays for
// the owner to show again, emptied and with its picks forgotten, whether it
// says it goes or stays emptied; a login's own form is left as it is.
TEST_F(MemberInputSweepTest, AFormKeptAsideComesBackEmptiedUnlessItHoldsNobodys) {
    using Leaving = TamvoMemberInput::Leaving;
    const struct {
        Leaving leaving;
        bool picked;
        const char* text;
        bool emptied;
    } cases[] = {
        {Leaving::goes, false, "13012345678", true},
        {Leaving::empties, true, "13012345678", true},
        {Leaving::empties, true, "", true},  // a pick alone
        {Leaving::keeps, true, "demo", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.leaving)) + " '" + c.text + "'");
        auto kept = std::make_shared<Form>(c.leaving);
        kept->view();
        kept->field().setText(c.text);
        kept->picked = c.picked;

        TamvoMemberInputSweep::sweep();
        EXPECT_EQ(kept->field().text(), c.emptied ? "" : c.text);
        EXPECT_EQ(kept->picked, !c.emptied);
    }
}

// A stack its owner keeps out of sight (a pane or tab not shown): the form
// goes with what lies over it, at once, so the stack shows its list when
// its owner shows it again; a form at the stack's root stays, emptied.
TEST_F(MemberInputSweepTest, AFormInAStackOutOfSightGoesAtOnce) {
    auto list = std::make_shared<kit::ViewController>();
    auto form = std::make_shared<Form>(TamvoMemberInput::Leaving::goes);
    auto over = std::make_shared<kit::ViewController>();
    auto stack = std::make_shared<kit::NavigationController>(list);
    stack->view();
    stack->pushViewController(form, false);
    form->view();
    stack->pushViewController(over, false);
    form->field().setText("QxTyped");

    TamvoMemberInputSweep::sweep();
    EXPECT_EQ(form->field().text(), "");
    ASSERT_EQ(stack->viewControllers().size(), 1u) << "the form and what lies over it went, with no clock";
    EXPECT_EQ(stack->topViewController(), list);

    auto rootForm = std::make_shared<Form>(TamvoMemberInput::Leaving::goes);
    auto own = std::make_shared<kit::NavigationController>(rootForm);
    own->view();
    rootForm->view();
    rootForm->field().setText("QxTyped");
    TamvoMemberInputSweep::sweep();
    EXPECT_EQ(rootForm->field().text(), "");
    EXPECT_EQ(own->topViewController(), rootForm);
}

}  // namespace

}  // namespace member_input_sweep_test
