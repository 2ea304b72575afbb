#pragma once
// Renames or deletes one friend group, handed over by the friend list. A
// rename posts "ModifyGroupInPost", a deletion "DeleteNewGroupInPost" (no
// object), shows its success text and closes; a refusal keeps the editor
// open with what was typed. One request at a time, its spinner over the
// editor (取消 and 返回 stay live). An accepted change is posted even when
// the editor was left before the answer came, also one found done by the
// manager's look-up after its answer did not come in time. The member's
// default group, which the server keeps, offers no 删除分组.

#include <memory>
#include <vector>

#include "base/Json.h"
#include "kit/ViewController.h"
#include "services/TamvoFriendManager.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoTapWait.h"

namespace kit {
class TapGestureRecognizer;
class TextField;
}  // namespace kit

class TamvoEditGroupVC : public kit::ViewController, public NavgationDelegate {
  public:
    static constexpr const char* kTitle = "编辑分组";

    void setGroupItem(base::json::Json groupItem) { groupItem_ = std::move(groupItem); }
    // Set by the opener before the view loads; the default group is not.
    void setDeletable(bool deletable) { deletable_ = deletable; }
    const base::json::Json& groupItem() const { return groupItem_; }
    kit::TextField& groupNameTF() const { return *groupNameTF_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void saveBtnTapped(kit::Control& sender);
    void cancelBtnTapped(kit::Control& sender);
    void deleteBtnTapped(kit::Control& sender);
    void mainViewTapped(kit::TapGestureRecognizer& recognizer);
    void navBackClick(kit::Button& sender) override { cancelBtnTapped(sender); }

  private:
    void initView();
    // The blocks of one request: an accepted change is announced whether or
    // not the editor still shows; only closing it needs the editor.
    TamvoFriendManager::Finished answerBlock(const char* notification, const char* success);
    TamvoFriendManager::Error errorBlock(const char* deed);

    base::json::Json groupItem_ = base::json::Json::object();
    std::shared_ptr<kit::TextField> groupNameTF_;
    // 保存, 删除分组 where the group can go, 取消.
    std::vector<std::shared_ptr<kit::Button>> buttons_;
    double buttonsTop_ = 0;
    bool deletable_ = true;
    TamvoTapWait changing_;
};

class TamvoEditGroupVC_iPhone final : public TamvoEditGroupVC {};
class TamvoEditGroupVC_iPad final : public TamvoEditGroupVC {};
