/*
 * Recording controllers append one line per lifecycle callback to a journal held through a
 * shared_ptr, so one test can read the interleaved order of callbacks across several controllers.
 * Each line is the name, the event and, where the callback has the flag, " animated".
 * ControllerTest builds a headless host for the idiom a subclass picks, plus a key, visible
 * window, before each test. make gives every new Recording the fixture's own journal. take empties
 * the journal and returns what it held, so each assertion sees only the callbacks since the
 * previous take.
 */
#pragma once
// Controllers that write what they hear into a shared journal, and a
// fixture with a headless host and a shown window.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/HeadlessHost.h"
#include "kit/ViewController.h"
#include "kit/Window.h"
#include "support/TestFixture.h"

namespace controller_test {

using Journal = std::vector<std::string>;

class Recording : public kit::ViewController {
  public:
    Recording(std::string name, std::shared_ptr<Journal> journal)
        : name_(std::move(name)), journal_(std::move(journal)) {
        setTitle(name_);
    }
    void viewDidLoad() override { note("load"); }
    void viewWillAppear(bool animated) override { note("willAppear", animated); }
    void viewDidAppear(bool animated) override { note("didAppear", animated); }
    void viewWillDisappear(bool animated) override { note("willDisappear", animated); }
    void viewDidDisappear(bool animated) override { note("didDisappear", animated); }
    // Layout callbacks are written only when recordLayout is set, so journals in tests that leave
    // it off hold no layout lines.
    void viewWillLayoutSubviews() override {
        if (recordLayout) note("willLayout");
    }
    void viewDidLayoutSubviews() override {
        if (recordLayout) note("didLayout");
    }
    bool recordLayout = false;

  private:
    void note(const char* what) { journal_->push_back(name_ + " " + what); }
    void note(const char* what, bool animated) {
        journal_->push_back(name_ + " " + what + (animated ? " animated" : ""));
    }
    std::string name_;
    std::shared_ptr<Journal> journal_;
};

class ControllerTest : public testing_support::TamvoTest {
  protected:
    void SetUp() override {
        TamvoTest::SetUp();
        host_ = std::make_unique<host::HeadlessHost>(idiom());
        window_ = std::make_shared<kit::Window>();
        window_->makeKeyAndVisible();
    }
    void TearDown() override {
        // Teardown runs in reverse of setup: the root controller is cleared, then the window is
        // hidden and dropped, then the host goes, and the base class last.
        kit::ViewController::setRootViewController(*window_, nullptr);
        window_->setHidden(true);
        window_.reset();
        host_.reset();
        TamvoTest::TearDown();
    }
    // SetUp passes this to the host; a subclass overrides it to run the same tests under another
    // idiom.
    virtual kit::Idiom idiom() const { return kit::Idiom::Phone; }

    std::shared_ptr<Recording> make(std::string name) {
        return std::make_shared<Recording>(std::move(name), journal_);
    }
    // What the journal got since the last call.
    Journal take() { return std::exchange(*journal_, {}); }

    std::shared_ptr<Journal> journal_ = std::make_shared<Journal>();
    std::unique_ptr<host::HeadlessHost> host_;
    std::shared_ptr<kit::Window> window_;
};

}  // namespace controller_test
