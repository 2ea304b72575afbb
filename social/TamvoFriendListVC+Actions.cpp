// The friend list's actions: answering requests, deleting and moving
// friends, adding a group. Each change sends one request at a time, its
// spinner over the list (another row's change goes at once); a success, or
// a change the manager's look-up found done after its answer did not come in
// time, reloads the lists it changed.

#include "base/Json.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/LongPressGestureRecognizer.h"
#include "kit/TextField.h"
#include "services/TamvoFriendManager.h"
#include "services/TamvoLoginManager.h"
#include "social/SocialViews.h"
#include "social/TamvoFriendListCell.h"
#include "social/TamvoFriendListVC.h"
#include "ui/ProgressHUD.h"

namespace {

bool friendReplyAccepted(const nlohmann::json* reply) {
    return reply && base::json::intValue(*reply, "ResultStatus") == 200;
}

std::string acceptKey(std::int64_t requestId) {
    return "accept:" + std::to_string(requestId);
}

}  // namespace

TamvoTapWait* TamvoFriendListVC::beginAction(const std::string& key) {
    auto& wait = actions_.of(key);
    return wait.begin(*view()) ? &wait : nullptr;
}

TamvoFriendManager::Error TamvoFriendListVC::actionFailed(TamvoTapWait& wait, const char* deed) {
    // The wait says what a request that got no answer means; the manager tells a refusal.
    return wait.whenFailed(TamvoTapWait::send(deed), [](const net::Request*, const net::Error*) {});
}

// ---- Requests ----------------------------------------------------------------

void TamvoFriendListVC::ignoreAddFriendRequest(kit::Control& sender) {
    const auto id = socialEntryId(model_.requestAt(sender.tag()), "frienduserid");
    auto* wait = id ? beginAction("refuse:" + std::to_string(*id)) : nullptr;
    if (!wait) return;
    std::weak_ptr<TamvoFriendListVC> weak = std::static_pointer_cast<TamvoFriendListVC>(shared_from_this());
    TamvoFriendManager::shareManager()->rejectAddFriend({{"frindid", std::to_string(*id)}},
                                                        wait->whenDone([weak](const nlohmann::json* reply) {
                                                            auto self = weak.lock();
                                                            if (self && friendReplyAccepted(reply))
                                                                self->getUnVerifyFriend();
                                                        }),
                                                        actionFailed(*wait, TamvoFriendManager::kRefuseDeed));
}

void TamvoFriendListVC::agreeAddFriendRequest(kit::Control& sender) {
    const auto& request = model_.requestAt(sender.tag());
    // Its accept on its way: a second sheet would only send it again.
    const auto id = socialEntryId(request, "frienduserid");
    if (!id || actions_.of(acceptKey(*id)).isWaiting()) return;
    agreeFriendItem_ = request;
    acceptChoices_ = model_.groupChoices();
    showGroupSheet("请选择分组", 0, acceptChoices_);
}

void TamvoFriendListVC::acceptSheetAnswered(int buttonIndex) {
    if (buttonIndex < 0 || std::size_t(buttonIndex) >= acceptChoices_.size()) return;
    const auto id = socialEntryId(agreeFriendItem_, "frienduserid");
    // Per request: another request can be accepted while this one is answered.
    auto* wait = id ? beginAction(acceptKey(*id)) : nullptr;
    if (!wait) return;
    net::Params params{{"frindid", std::to_string(*id)}};
    if (const auto& group = acceptChoices_[std::size_t(buttonIndex)].groupId) params.add("groupid", *group);
    std::weak_ptr<TamvoFriendListVC> weak = std::static_pointer_cast<TamvoFriendListVC>(shared_from_this());
    TamvoFriendManager::shareManager()->acceptAddFriend(params,
                                                        wait->whenDone([weak](const nlohmann::json* reply) {
                                                            auto self = weak.lock();
                                                            if (!self || !friendReplyAccepted(reply)) return;
                                                            self->getFriendList();
                                                            self->getUnVerifyFriend();
                                                        }),
                                                        actionFailed(*wait, TamvoFriendManager::kAcceptDeed));
}

std::shared_ptr<kit::ActionSheet> TamvoFriendListVC::showGroupSheet(
    const std::string& title, int tag, const std::vector<FriendGroupChoice>& choices) {
    std::vector<std::string> names;
    for (const auto& choice : choices) names.push_back(choice.name);
    // "取消" last: the phone's sheet closes only by a button.
    auto sheet = std::make_shared<kit::ActionSheet>(
        title, std::static_pointer_cast<TamvoFriendListVC>(shared_from_this()), std::string("取消"),
        std::nullopt, std::move(names));
    sheet->setTag(tag);
    sheet->showInView(*view());
    return sheet;
}

void TamvoFriendListVC::clickedButtonAtIndex(kit::ActionSheet& actionSheet, int buttonIndex) {
    switch (actionSheet.tag()) {
        case kMoveMenuTag:
            return moveMenuAnswered(buttonIndex);
        case kMoveTargetTag:
            return moveTargetAnswered(buttonIndex);
        default:
            return acceptSheetAnswered(buttonIndex);
    }
}

// ---- Delete ---------------------------------------------------------------------

bool TamvoFriendListVC::canEditRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath) {
    return !model_.isRequestSection(indexPath.section);
}

std::string TamvoFriendListVC::titleForDeleteConfirmationButtonForRowAtIndexPath(kit::TableView&,
                                                                                 const kit::IndexPath&) {
    return "删除";
}

void TamvoFriendListVC::commitEditingStyle(kit::TableView&, kit::TableViewCellEditingStyle,
                                           const kit::IndexPath& indexPath) {
    if (model_.isRequestSection(indexPath.section)) return;
    const auto id = socialEntryId(model_.friendAt(indexPath.section, indexPath.row), "frienduserid");
    auto* wait = id ? beginAction("delete:" + std::to_string(*id)) : nullptr;
    if (!wait) return;
    std::weak_ptr<TamvoFriendListVC> weak = std::static_pointer_cast<TamvoFriendListVC>(shared_from_this());
    TamvoFriendManager::shareManager()->deleFriendWithFriendId(
        *id, wait->whenDone([weak](const nlohmann::json* reply) {
            auto self = weak.lock();
            if (self && friendReplyAccepted(reply)) self->getFriendList();
        }),
        actionFailed(*wait, TamvoFriendManager::kDeleteFriendDeed));
}

// ---- Move ---------------------------------------------------------------------------

void TamvoFriendListVC::longPresee(kit::LongPressGestureRecognizer& recognizer) {
    // A held press reports again and again; one menu at a time.
    if (buttomSheet_ || recognizer.state() != kit::GestureState::Began) return;
    auto* cell = dynamic_cast<kit::TableViewCell*>(recognizer.view());
    const auto indexPath = cell ? friendListTB_->indexPathForCell(*cell) : std::nullopt;
    if (!indexPath || model_.isRequestSection(indexPath->section)) return;
    // The friend is taken now: a reload before the answer cannot swap it.
    moveFriend_ = model_.friendAt(indexPath->section, indexPath->row);
    buttomSheet_ = std::make_shared<kit::ActionSheet>(
        std::nullopt, std::static_pointer_cast<TamvoFriendListVC>(shared_from_this()), std::string("取消"),
        std::nullopt, std::vector<std::string>{"移动分组"});
    buttomSheet_->setTag(kMoveMenuTag);
    buttomSheet_->showInView(*view());
}

void TamvoFriendListVC::moveMenuAnswered(int buttonIndex) {
    if (buttonIndex == 0) {
        friendId_ = socialEntryId(moveFriend_, "frienduserid");
        // The group the friend is in already is no place to move them to.
        moveChoices_ = friendId_ ? model_.moveChoices(*friendId_) : model_.groupChoices();
        showGroupSheet("选择移动到的分组", kMoveTargetTag, moveChoices_);
    }
    buttomSheet_.reset();
}

void TamvoFriendListVC::moveTargetAnswered(int buttonIndex) {
    if (buttonIndex < 0 || std::size_t(buttonIndex) >= moveChoices_.size()) return;
    const auto& groupId = moveChoices_[std::size_t(buttonIndex)].groupId;
    // Per friend: another friend can be moved while this one is answered.
    auto* wait = friendId_ && groupId ? beginAction("move:" + std::to_string(*friendId_)) : nullptr;
    if (!wait) return;
    net::Params params;
    params.add("friendId", *friendId_);
    params.add("groupId", *groupId);
    std::weak_ptr<TamvoFriendListVC> weak = std::static_pointer_cast<TamvoFriendListVC>(shared_from_this());
    TamvoFriendManager::shareManager()->moveFriendGroup(
        params, wait->whenDone([weak](const nlohmann::json&) {
            auto self = weak.lock();
            if (!self) return;
            self->getFriendList();
            self->getUnVerifyFriend();
        }),
        actionFailed(*wait, TamvoFriendManager::kMoveFriendDeed));
}

// ---- Add a group ----------------------------------------------------------------------

void TamvoFriendListVC::addGroupButtonTapped(kit::Control&) {
    if (addBarOpen_)
        startAddNewGroup();
    else
        addNewGroupBtnTapped();
}

std::shared_ptr<kit::View> TamvoFriendListVC::buildAddNewGroupView() {
    const auto& measures = layout();
    const auto table = friendListTB_->frame();
    auto bar = std::make_shared<kit::View>(gfx::Rect{0, table.origin.y, table.size.width, kAddBarHeight});
    auto background = std::make_shared<kit::ImageView>(gfx::Image::named(kHeaderBar));
    background->setFrame(bar->bounds());
    bar->addSubview(background);
    auto field = std::make_shared<kit::TextField>(gfx::Rect{20, 0, measures.addFieldWidth, kAddBarHeight});
    field->setTag(kAddBarFieldTag);
    field->setPlaceholder("输入分组名");
    field->setFont(gfx::Font::system(14));
    bar->addSubview(field);
    auto remove = std::make_shared<kit::Button>(gfx::Rect{measures.addDeleteX, 4, 40, 22});
    remove->setBackgroundImage(gfx::Image::named("VYRK_iPhone_Topbar_l_obtn_n.png"));
    remove->setTitle(std::string("删除"));
    remove->setTitleColor(kSocialText);
    remove->titleLabel().setFont(gfx::Font::system(12));
    remove->addTarget(std::static_pointer_cast<TamvoFriendListVC>(shared_from_this()),
                      &TamvoFriendListVC::removeAddNewGroupView, kit::ControlEventTouchUpInside);
    bar->addSubview(remove);
    return bar;
}

void TamvoFriendListVC::addNewGroupBtnTapped() {
    if (!addNewGroupView_) {
        addNewGroupView_ = buildAddNewGroupView();
        view()->addSubview(addNewGroupView_);
    }
    addBarOpen_ = true;
    auto frame = friendListTB_->frame();
    frame.origin.y += kAddBarHeight;
    frame.size.height -= kAddBarHeight;
    if (auto* field = addNewGroupView_->viewWithTag(kAddBarFieldTag)) field->becomeFirstResponder();
    addNewGroupView_->setHidden(false);
    addNewGroupView_->setAlpha(0);
    kit::View::animate(kAddBarDuration, [&] {
        addNewGroupView_->setAlpha(1);
        friendListTB_->setFrame(frame);
    });
    switchAddNewBtnToSaveBtn();
}

void TamvoFriendListVC::startAddNewGroup() {
    auto* field = addNewGroupView_
                      ? dynamic_cast<kit::TextField*>(addNewGroupView_->viewWithTag(kAddBarFieldTag))
                      : nullptr;
    if (!field) return;
    if (isBlankGroupName(field->text())) {
        ProgressHUD::stopWithError("请输入组名");
        return;
    }
    // The bar closes and forgets the name only once it is on its way.
    if (!saveNewGroupNameToServer(field->text())) {
        ProgressHUD::stopWithError(kGroupBeingAdded);
        return;
    }
    field->resignFirstResponder();
    removeAddNewGroupView();
}

void TamvoFriendListVC::removeAddNewGroupView() {
    if (!addBarOpen_ || !addNewGroupView_) return;
    addBarOpen_ = false;
    if (auto* field = dynamic_cast<kit::TextField*>(addNewGroupView_->viewWithTag(kAddBarFieldTag))) {
        field->resignFirstResponder();
        field->setText({});
    }
    switchSaveBtnToAddNewBtn();
    auto frame = friendListTB_->frame();
    frame.origin.y -= kAddBarHeight;
    frame.size.height += kAddBarHeight;
    kit::View::animate(kAddBarDuration, [&] {
        addNewGroupView_->setAlpha(0);
        friendListTB_->setFrame(frame);
    });
}

void TamvoFriendListVC::switchAddNewBtnToSaveBtn() {
    addNewGroupBtn_->setFrame(layout().saveButtonFrame);
    addNewGroupBtn_->setTitle(std::string("保存"));
}

void TamvoFriendListVC::switchSaveBtnToAddNewBtn() {
    addNewGroupBtn_->setFrame(layout().addButtonFrame);
    addNewGroupBtn_->setTitle(std::string("添加分组"));
}

bool TamvoFriendListVC::saveNewGroupNameToServer(const std::string& name) {
    // One name at a time: while it is saved the button that opens the bar is
    // off, so no second bar opens beside a group that is still to come.
    auto* wait = beginAction(kAddGroupKey);
    if (!wait) return false;
    std::weak_ptr<TamvoFriendListVC> weak = std::static_pointer_cast<TamvoFriendListVC>(shared_from_this());
    TamvoFriendManager::shareManager()->addGroupWithGroupName(
        name, wait->whenDone([weak](const nlohmann::json* reply) {
            auto self = weak.lock();
            if (self) self->showAddGroupButton();
            // The manager's own message for a refusal comes after this one.
            if (!friendReplyAccepted(reply)) return ProgressHUD::stopWithError("添加失败");
            ProgressHUD::stopWithSuccess("添加成功");
            if (self) self->getFriendList();
        }),
        wait->whenFailed(TamvoTapWait::send(TamvoFriendManager::kAddGroupDeed),
                         [weak](const net::Request*, const net::Error*) {
                             if (auto self = weak.lock()) self->showAddGroupButton();
                         }));
    showAddGroupButton();
    return true;
}

void TamvoFriendListVC::showAddGroupButton() {
    addNewGroupBtn_->setEnabled(TamvoLoginManager::shareManager()->isLogin() &&
                                !actions_.of(kAddGroupKey).isWaiting());
}
