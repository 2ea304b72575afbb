#include "social/TamvoEditGroupVC.h"

#include "base/NotificationCenter.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/TapGestureRecognizer.h"
#include "kit/TextField.h"
#include "services/TamvoFriendManager.h"
#include "social/FriendListModel.h"
#include "social/SocialViews.h"
#include "ui/ProgressHUD.h"

void TamvoEditGroupVC::viewDidLoad() {
    initView();
}

void TamvoEditGroupVC::initView() {
    auto self = std::static_pointer_cast<TamvoEditGroupVC>(shared_from_this());
    auto& root = *view();
    const double top = addSocialTopBar(*this, kTitle);
    const double width = root.bounds().size.width;
    auto caption = addSocialLabel(root, {15, top + 16, width - 30, 20}, gfx::Font::system(14));
    caption->setText("分组名称");
    groupNameTF_ = std::make_shared<kit::TextField>(gfx::Rect{15, top + 42, width - 30, 36});
    groupNameTF_->setBorderStyle(kit::TextBorderStyle::RoundedRect);
    groupNameTF_->setBackgroundColor(gfx::Color::white());
    groupNameTF_->setFont(gfx::Font::system(15));
    groupNameTF_->setTextInsets(8, 8);
    groupNameTF_->setAutoresizingMask(kit::FlexibleWidth);
    groupNameTF_->setText(base::json::stringValue(groupItem_, "groupname"));
    root.addSubview(groupNameTF_);

    const double buttonWidth = (width - 30 - 20) / 3;
    const double y = top + 96;
    auto save = addSocialButton(root, {15, y, buttonWidth, 36}, "保存", true);
    save->addTarget(self, &TamvoEditGroupVC::saveBtnTapped, kit::ControlEventTouchUpInside);
    auto remove = addSocialButton(root, {25 + buttonWidth, y, buttonWidth, 36}, "删除分组", false);
    remove->addTarget(self, &TamvoEditGroupVC::deleteBtnTapped, kit::ControlEventTouchUpInside);
    auto cancel = addSocialButton(root, {35 + 2 * buttonWidth, y, buttonWidth, 36}, "取消", false);
    cancel->addTarget(self, &TamvoEditGroupVC::cancelBtnTapped, kit::ControlEventTouchUpInside);

    auto tap = std::make_shared<kit::TapGestureRecognizer>();
    tap->setNumberOfTapsRequired(1);
    tap->setNumberOfTouchesRequired(1);
    tap->addTarget(self, &TamvoEditGroupVC::mainViewTapped);
    root.addGestureRecognizer(tap);
}

void TamvoEditGroupVC::saveBtnTapped(kit::Control&) {
    const std::string name = groupNameTF_->text();
    if (name.empty()) {
        ProgressHUD::stopWithError("请输入分组名");
        return;
    }
    const auto groupId = socialEntryId(groupItem_, "groupid");
    if (!groupId || pending_) return;
    pending_ = true;
    std::weak_ptr<TamvoEditGroupVC> weak = std::static_pointer_cast<TamvoEditGroupVC>(shared_from_this());
    TamvoFriendManager::shareManager()->modifyGroupNameWithGroupId(
        *groupId, name,
        [weak](const nlohmann::json* reply) {
            if (auto self = weak.lock()) self->answered(reply, "ModifyGroupInPost", "分组保存成功");
        },
        [weak](const net::Request*, const net::Error*) {
            if (auto self = weak.lock()) self->pending_ = false;
        });
}

void TamvoEditGroupVC::deleteBtnTapped(kit::Control&) {
    const auto groupId = socialEntryId(groupItem_, "groupid");
    if (!groupId || pending_) return;
    pending_ = true;
    std::weak_ptr<TamvoEditGroupVC> weak = std::static_pointer_cast<TamvoEditGroupVC>(shared_from_this());
    TamvoFriendManager::shareManager()->deleteGroupWithGroupId(
        *groupId,
        [weak](const nlohmann::json* reply) {
            if (auto self = weak.lock()) self->answered(reply, "DeleteNewGroupInPost", "分组删除成功");
        },
        [weak](const net::Request*, const net::Error*) {
            if (auto self = weak.lock()) self->pending_ = false;
        });
}

void TamvoEditGroupVC::answered(const nlohmann::json* reply, const char* notification, const char* success) {
    pending_ = false;
    // A refusal's message is the manager's; the editor stays with what was typed.
    if (!reply || base::json::intValue(*reply, "ResultStatus") != 200) return;
    base::NotificationCenter::defaultCenter().post(notification);
    ProgressHUD::stopWithSuccess(success);
    popSocialScreen(*this);
}

void TamvoEditGroupVC::cancelBtnTapped(kit::Control&) {
    popSocialScreen(*this);
}

void TamvoEditGroupVC::mainViewTapped(kit::TapGestureRecognizer&) {
    view()->endEditing(true);
}
