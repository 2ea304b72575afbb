#pragma once
// The phone friend list pushes the composer for a tapped friend; the tablet
// one posts "addSubMessage" with the friend entry for the forum pane, and is
// laid out for the narrow left pane.

#include "social/TamvoFriendListVC.h"

class TamvoFriendListVC_iPhone final : public TamvoFriendListVC {
  protected:
    const Layout& layout() const override;
    void openFriend(const base::json::Json& friendEntry) override;
    const char* editorClass() const override { return "TamvoEditGroupVC_iPhone"; }
    const char* searchClass() const override { return "TamvoFriendSearchListVC_iPhone"; }
};

class TamvoFriendListVC_iPad final : public TamvoFriendListVC {
  protected:
    const Layout& layout() const override;
    void openFriend(const base::json::Json& friendEntry) override;
    const char* editorClass() const override { return "TamvoEditGroupVC_iPad"; }
    const char* searchClass() const override { return "TamvoFriendSearchListVC_iPad"; }
    bool returnEndsSearchEditing() const override { return true; }
};
