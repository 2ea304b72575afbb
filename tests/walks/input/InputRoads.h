#pragma once
// What the roads of one member's input share, over any screen road fixture:
// every request the sample server answers, recorded with the member of its
// session; a look for a text in every view of every window, shown or not;
// and the login form the program shows, filled and sent as a person does.

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "account/TamvoLoginViewController.h"
#include "account/TamvoLoginViewController_iPad.h"
#include "account/TamvoLoginViewController_iPhone.h"
#include "host/HeadlessHost.h"
#include "kit/TextField.h"
#include "kit/Window.h"
#include "server/SampleServer.h"
#include "services/TamvoLoginManager.h"
#include "support/ScreenRoadTest.h"
#include "ui/TamvoNavgationView.h"

namespace input_roads {

template <class Road>
class InputRoad : public Road {
  protected:
    void SetUp() override {
        Road::SetUp();
        this->sampleServer().setRequestObserver([this](const server::RequestRecord& request) {
            std::lock_guard lock(requestsMutex_);
            requests_.push_back(request);
        });
    }
    void TearDown() override {
        this->sampleServer().setRequestObserver({});
        Road::TearDown();
    }

    // The requests answered under `member`'s session that carry `marker`
    // (in the query or the body, as sent), as "METHOD path".
    std::vector<std::string> sentUnder(std::int64_t member, const std::string& marker) {
        std::lock_guard lock(requestsMutex_);
        std::vector<std::string> found;
        for (const auto& request : requests_)
            if (request.memberId == member && (request.query.find(marker) != std::string::npos ||
                                               request.body.find(marker) != std::string::npos))
                found.push_back(request.method + " " + request.path);
        return found;
    }
    void forgetRequests() {
        std::lock_guard lock(requestsMutex_);
        requests_.clear();
    }

    // Every view of every window, shown or not, whose text holds `text`, by its class.
    static std::vector<std::string> viewsHolding(const std::string& text) {
        std::vector<std::string> found;
        std::function<void(kit::View&)> visit = [&](kit::View& view) {
            if (view.displayedText().find(text) != std::string::npos) found.push_back(typeid(view).name());
            for (const auto& subview : view.subviews()) visit(*subview);
        };
        for (const auto& window : kit::Window::windows()) visit(*window);
        return found;
    }

    // The login form on show, filled with `user` and `password` and sent by
    // its button; true once the login has been heard and the form has gone.
    bool logInOnTheForm(const std::string& user, const std::string& password) {
        auto login = testing_support::findController<TamvoLoginViewController>(this->root());
        if (!login || !login->view()->window()) return false;
        for (auto [field, text] :
             {std::pair{&login->accountField(), user}, {&login->passwordField(), password}}) {
            field->setText("");
            if (!this->host().tap(*field) || !this->host().typeText(text)) return false;
        }
        const int logins = this->postCount("userLogin");
        bool tapped = false;
        if (auto* phone = dynamic_cast<TamvoLoginViewController_iPhone*>(login.get()))
            tapped = this->host().tap(phone->topBar()->rightButton());
        else if (auto* tablet = dynamic_cast<TamvoLoginViewController_iPad*>(login.get()))
            tapped = this->host().tap(tablet->loginButton());
        if (!tapped) return false;
        const bool heard = this->runUntil([&] {
            this->host().advance(0.25);
            return this->postCount("userLogin") == logins + 1 &&
                   !TamvoLoginManager::shareManager()->isCartMergeUnderWay();
        });
        this->idle();
        this->host().advance(1);
        this->idle();
        return heard && !login->view()->window();
    }

  private:
    std::mutex requestsMutex_;
    std::vector<server::RequestRecord> requests_;
};

}  // namespace input_roads
