#pragma once
// The settings screen without its views: its shape by login state (four
// rows logged out; five and the logout button logged in), the three
// switches and their keys in systemConfig.plist, and which piece of the
// grouped list each row draws.

#include <array>
#include <string>

class TamvoSettingsModel {
  public:
    enum Row { fastRow, voiceRow, pictureRow, clearCacheRow, passwordRow };
    static constexpr int kSwitchCount = 3;
    static constexpr const char* kLogoutTitle = "退出当前帐号";
    static constexpr const char* kCacheClearedText = "缓存已经清除";

    static const std::array<const char*, 5>& titles();
    // "needFastFlag", "needVoiceFlag", "needpictureFlag"; empty for another tag.
    static std::string flagKey(int tag);

    static int sections(bool loggedIn) { return loggedIn ? 2 : 1; }
    static int rows(int section, bool loggedIn);
    static bool hasSwitch(int row) { return row >= fastRow && row < kSwitchCount; }
    // Which grouped piece row `row` of `count` draws: "top_bar", "mid_bar" or "bottom_bar".
    static std::string piece(int row, int count);

    // Reads the three switches from the settings file.
    void load();
    bool flag(int tag) const;
    // Stores a switch at once; other tags change nothing.
    void setFlag(int tag, bool on);

  private:
    std::array<bool, kSwitchCount> flags_{};
};
