/*
 * Builds the three secure password rows and sends a password change. save runs the shared form
 * check and alerts its first problem; otherwise it posts the old and new passwords through the
 * shop-cart manager under the changing_ wait. The done callback updates the remembered login and,
 * while the screen still lives, calls changed, which hands over to the subclass's close. A failure
 * ends in refused, which leaves the form untouched. makeFields must run before save, because save
 * reads the three field pointers that makeFields fills.
 */
#include "account/TamvoPasswordViewController.h"

#include "account/TamvoPasswordForm.h"
#include "account/TamvoRememberedLogin.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/AlertView.h"
#include "kit/ImageView.h"
#include "kit/TextField.h"
#include "net/Params.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoShopCartManager.h"
#include "ui/WeakCalls.h"

void TamvoPasswordViewController::makeFields(kit::View& container, gfx::Point origin, double width) {
    struct Row {
        const char* picture;
        const char* placeholder;
        std::shared_ptr<kit::TextField>* field;
    };
    // Each row links its picture and placeholder to the member it fills, so one loop both builds
    // the fields and stores them in order: old, new, confirmation.
    const Row rows[] = {
        {"VYRK_iPhone_morepage_loginbox_top_bar.png", "原始密码", &oldTextField_},
        {"VYRK_iPhone_morepage_loginbox_mid_bar.png", "新密码", &nowTextField_},
        {"VYRK_iPhone_morepage_loginbox_bottom_bar.png", "确认新密码", &comirmField_},
    };
    double y = origin.y;
    for (const auto& row : rows) {
        auto background = std::make_shared<kit::ImageView>(gfx::Rect{origin.x, y, width, kRowHeight});
        background->setImage(gfx::Image::named(row.picture)->stretchable({10, 10, 10, 10}));
        container.addSubview(background);
        // The 22-point icon at y + 11.5 sits centred in the 45-point row: 11.5 + 22 + 11.5 = 45.
        auto icon = std::make_shared<kit::ImageView>(gfx::Rect{origin.x + 12, y + 11.5, 22, 22});
        icon->setImage(gfx::Image::named("VYRK_iPhone_morepage_loginicons_password.png"));
        container.addSubview(icon);
        auto field = std::make_shared<kit::TextField>(gfx::Rect{origin.x + 44, y, width - 54, kRowHeight});
        field->setPlaceholder(row.placeholder);
        field->setSecureTextEntry(true);
        field->setFont(gfx::Font::system(kFieldFontSize));
        container.addSubview(field);
        *row.field = field;
        // Rows stack without gaps: starting from an origin.y of 60 they begin at 60, 105 and 150.
        y += kRowHeight;
    }
}

void TamvoPasswordViewController::save() {
    view()->endEditing(true);
    // The spinner lets touches through: a second tap sends nothing more.
    if (changing_.isWaiting()) return;
    const auto problem =
        password_form::changeFormProblem(TamvoLoginManager::shareManager()->isLogin(), oldTextField_->text(),
                                         nowTextField_->text(), comirmField_->text());
    if (problem) {
        // An empty delegate means the alert reports no button taps back to anyone.
        auto alert = std::make_shared<kit::AlertView>(
            std::string("提示"), *problem, std::weak_ptr<kit::AlertViewDelegate>(), std::string("确定"));
        alert->show();
        return;
    }
    changing_.begin(*view());
    net::Params form;
    form.add("oldPassword", oldTextField_->text());
    form.add("newPassword", nowTextField_->text());
    auto self = std::static_pointer_cast<TamvoPasswordViewController>(shared_from_this());
    // The next login form offers the new password, also when this screen has
    // gone before the answer came (or the look-up of one that did not come).
    TamvoShopCartManager::shopCartManager()->modifyPassWord(
        form,
        changing_.whenDone([weak = std::weak_ptr<TamvoPasswordViewController>(self),
                            account = TamvoLoginManager::shareManager()->loginName(),
                            password = nowTextField_->text()](const net::Request* request) {
            // The account and password were captured when the change was sent, so typing
            // afterwards does not alter what is remembered; with no login name nothing is
            // remembered.
            if (!account.empty()) TamvoRememberedLogin().replace(account, password);
            if (auto screen = weak.lock()) screen->changed(request);
        }),
        changing_.whenFailed(TamvoTapWait::send("修改密码"),
                             weak_calls::call(self, &TamvoPasswordViewController::refused)));
}

void TamvoPasswordViewController::changed(const net::Request*) {
    close();
}

void TamvoPasswordViewController::refused(const net::Request*, const net::Error*) {
    // Told already (the manager, or the wait for a request that got no
    // answer); the form stays as it was.
}
