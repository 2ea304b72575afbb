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
    groupNameTF_->setFont(gfx::Font::system(15));
    groupNameTF_->setTextInsets(8, 8);
    groupNameTF_->setAutoresizingMask(kit::FlexibleWidth);
    groupNameTF_->setText(base::json::stringValue(groupItem_, "groupname"));
    root.addSubview(groupNameTF_);

    buttonsTop_ = top + 96;
    auto save = addSocialButton(root, {}, "保存", true);
    save->addTarget(self, &TamvoEditGroupVC::saveBtnTapped, kit::ControlEventTouchUpInside);
    buttons_.push_back(save);
    if (deletable_) {
        auto remove = addSocialButton(root, {}, "删除分组", false);
        remove->addTarget(self, &TamvoEditGroupVC::deleteBtnTapped, kit::ControlEventTouchUpInside);
        buttons_.push_back(remove);
    }
    auto cancel = addSocialButton(root, {}, "取消", false);
    cancel->addTarget(self, &TamvoEditGroupVC::cancelBtnTapped, kit::ControlEventTouchUpInside);
    buttons_.push_back(cancel);

    auto tap = std::make_shared<kit::TapGestureRecognizer>();
    tap->setNumberOfTapsRequired(1);
    tap->setNumberOfTouchesRequired(1);
    tap->addTarget(self, &TamvoEditGroupVC::mainViewTapped);
    root.addGestureRecognizer(tap);
}

void TamvoEditGroupVC::viewDidLayoutSubviews() {
    // Three slots share the width of the pane the editor lies in; without
    // 删除分组 the other two keep their slot's size, side by side.
    const double width = view()->bounds().size.width;
    const double buttonWidth = (width - 30 - 20) / 3;
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setFrame({15 + double(i) * (buttonWidth + 10), buttonsTop_, buttonWidth, 36});
}

void TamvoEditGroupVC::saveBtnTapped(kit::Control&) {
    const std::string name = groupNameTF_->text();
    if (isBlankGroupName(name)) {
        ProgressHUD::stopWithError("请输入分组名");
        return;
    }
    const auto groupId = socialEntryId(groupItem_, "groupid");
    if (!groupId || !changing_.begin(*view())) return;
    TamvoFriendManager::shareManager()->modifyGroupNameWithGroupId(
        *groupId, name, answerBlock("ModifyGroupInPost", "分组保存成功"),
        errorBlock(TamvoFriendManager::kRenameGroupDeed));
}

void TamvoEditGroupVC::deleteBtnTapped(kit::Control&) {
    const auto groupId = socialEntryId(groupItem_, "groupid");
    if (!deletable_ || !groupId || !changing_.begin(*view())) return;
    TamvoFriendManager::shareManager()->deleteGroupWithGroupId(
        *groupId, answerBlock("DeleteNewGroupInPost", "分组删除成功"),
        errorBlock(TamvoFriendManager::kDeleteGroupDeed));
}

TamvoFriendManager::Finished TamvoEditGroupVC::answerBlock(const char* notification, const char* success) {
    std::weak_ptr<TamvoEditGroupVC> weak = std::static_pointer_cast<TamvoEditGroupVC>(shared_from_this());
    return changing_.whenDone([weak, notification, success](const nlohmann::json* reply) {
        // A refusal's message is the manager's; an open editor stays with what was typed.
        if (!reply || base::json::intValue(*reply, "ResultStatus") != 200) return;
        // What the server changed reaches the friend list even when the
        // editor was left (取消, 返回) before the answer came.
        base::NotificationCenter::defaultCenter().post(notification);
        ProgressHUD::stopWithSuccess(success);
        if (auto self = weak.lock()) popSocialScreen(*self);
    });
}

TamvoFriendManager::Error TamvoEditGroupVC::errorBlock(const char* deed) {
    // The wait says what a request that got no answer means; the editor keeps what was typed.
    return changing_.whenFailed(TamvoTapWait::send(deed), [](const net::Request*, const net::Error*) {});
}

void TamvoEditGroupVC::cancelBtnTapped(kit::Control&) {
    popSocialScreen(*this);
}

void TamvoEditGroupVC::mainViewTapped(kit::TapGestureRecognizer&) {
    view()->endEditing(true);
}
