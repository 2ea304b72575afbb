// The hotline's question and what its "好" does: a dialler, where the
// system has one, gets the number; otherwise the person is told that this
// device cannot call and given the number as shown.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Settings.h"
#include "kit/AlertView.h"
#include "services/TamvoHotline.h"
#include "support/ServicesTest.h"
#include "sys/Application.h"

namespace hotline_test {

namespace {

// A screen that offers the hotline hands the answer back.
class Asker : public kit::AlertViewDelegate {
  public:
    // The hotline's alert is answered through this delegate. The expectation holds only if
    // TamvoHotline::answered claims the alert and button it is handed, whichever button was
    // pressed.
    void clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) override {
        EXPECT_TRUE(TamvoHotline::answered(alertView, buttonIndex));
    }
};

class HotlineTest : public testing_support::ServicesTest {
  protected:
    // One delegate per test, held in a shared_ptr because that is how ask takes it; ask is given
    // it before each question.
    std::shared_ptr<Asker> asker_ = std::make_shared<Asker>();
};

TEST_F(HotlineTest, GoodCallsTheDiallerOrShowsTheNumberWhereNothingCalls) {
    const std::string shown = base::Settings::shared().string(base::setting::kHotlineDisplay);
    const std::string url = "tel:" + base::Settings::shared().string(base::setting::kHotline);
    // Asks the question twice, first with no TEL handler and then with one, so both branches of
    // the second button are checked in one test.
    for (const bool dialler : {false, true}) {
        SCOPED_TRACE(dialler ? "with a dialler" : "without a dialler");
        std::vector<std::string> dialled;
        if (dialler)
            sys::Application::shared().setURLHandler(
                "TEL", [&](const std::string& called) { dialled.push_back(called); });
        TamvoHotline::ask(asker_);
        ASSERT_TRUE(visibleAlert());
        EXPECT_EQ(visibleAlert()->message, "致电" + shown + "?");
        EXPECT_EQ(visibleAlert()->buttons, (std::vector<std::string>{"取消", "好"}));
        // Index 1 is the second button, 好.
        ASSERT_TRUE(pressAlertButton(1));
        if (dialler) {
            EXPECT_EQ(dialled, std::vector<std::string>{url});
            EXPECT_FALSE(visibleAlert()) << "a call is under way: nothing to tell";
        } else {
            // Even without a handler, the tel: URL is still handed to the application, which
            // records it.
            EXPECT_EQ(sys::Application::shared().recordedURLs().back(), url);
            ASSERT_TRUE(visibleAlert());
            EXPECT_EQ(visibleAlert()->title, TamvoHotline::kCannotCallTitle);
            EXPECT_EQ(visibleAlert()->message, std::string(TamvoHotline::kCannotCallMessage) + shown);
            // Dismisses the cannot-call alert so the next pass starts with nothing on screen.
            ASSERT_TRUE(pressAlertButton(0));
        }
        sys::Application::shared().removeURLHandler("tel");
    }
}

TEST_F(HotlineTest, CancelCallsNobody) {
    // Counted first because earlier tests may already have recorded URLs; the cancel must add
    // none.
    const auto recorded = sys::Application::shared().recordedURLs().size();
    TamvoHotline::ask(asker_);
    ASSERT_TRUE(pressAlertButton(0));
    EXPECT_EQ(sys::Application::shared().recordedURLs().size(), recorded);
    EXPECT_FALSE(visibleAlert());
}

}  // namespace

}  // namespace hotline_test
