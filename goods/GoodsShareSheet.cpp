/*
 * Builds what a goods share carries and runs the platform sheet that sends it. goodsShareContent
 * makes the text from the summary's name and the shop address setting, and adds the picture's
 * disk-cache path only when that file already exists. showFrom keeps the action sheet in sheet_,
 * with this object as its weak delegate. clickedButtonAtIndex turns the tapped button into a
 * platform index, asks whyNotShareable whether the social client can take it, then shares; each
 * outcome ends in a success message or an alert from tellNotShared.
 */
#include "goods/GoodsShareSheet.h"

#include <filesystem>

#include "base/Settings.h"
#include "goods/GoodsVariantModel.h"
#include "kit/AlertView.h"
#include "kit/ImageDownloader.h"
#include "services/TamvoNetManager.h"
#include "sys/SocialClient.h"
#include "ui/ProgressHUD.h"

GoodsShareContent goodsShareContent(const base::json::Json& summary) {
    GoodsShareContent content;
    content.text = std::string(GoodsShareSheet::kPrefix) + "\"" + goodsJsonText(summary, "name") + "\"," +
                   base::Settings::shared().string(base::setting::kShopWebAddress);
    const auto picture = goodsJsonText(summary, "imgurl");
    if (!picture.empty()) {
        auto path =
            kit::ImageDownloader::shared().diskCachePath(TamvoNetManager::shopImageBaseUrl() + picture);
        std::error_code error;
        // The error_code overload keeps a missing or unreadable cache path from throwing; any
        // failure just leaves imagePath empty, so the share goes out as text alone.
        if (std::filesystem::is_regular_file(path, error)) content.imagePath = path.string();
    }
    return content;
}

void GoodsShareSheet::showFrom(const kit::View& control, kit::View& view) {
    std::vector<std::string> titles(std::begin(kPlatformTitles), std::end(kPlatformTitles));
    sheet_ = std::make_shared<kit::ActionSheet>(std::string("分享到"), weak_from_this(), std::string("取消"),
                                                std::nullopt, std::move(titles));
    sheet_->showFromRect(control.convertRect(control.bounds(), &view), view);
}

std::optional<std::string> GoodsShareSheet::whyNotShareable(int platform) {
    auto& client = sys::SocialClient::shared();
    // The key is set only on first use, and registration is checked again afterwards, so a key the
    // client does not accept gives the missing-key message below.
    if (!client.isRegistered())
        client.setAppKey(base::Settings::shared().string(base::setting::kShareAppKey));
    const std::string title = kPlatformTitles[platform];
    if (!client.isRegistered()) return "本机尚未设置分享服务（缺少分享应用密钥），未能分享到" + title + "。";
    if (!client.isConnected(kPlatformServices[platform]))
        return "本机尚未设置" + std::string(kPlatformServiceNames[platform]) + "分享，未能分享到" + title +
               "。";
    return std::nullopt;
}

void GoodsShareSheet::clickedButtonAtIndex(kit::ActionSheet& actionSheet, int buttonIndex) {
    // Buttons after the cancel one count from zero: with firstOtherButtonIndex 1, button 3 is
    // platform 2. Cancel, and any index outside kPlatforms, returns without sharing, which also
    // keeps whyNotShareable's array reads in range.
    const int platform = buttonIndex - actionSheet.firstOtherButtonIndex();
    if (buttonIndex == actionSheet.cancelButtonIndex() || platform < 0 ||
        platform >= int(std::size(kPlatforms)))
        return;
    // Whatever becomes of the share, the person is told: shared, or why not.
    if (auto why = whyNotShareable(platform)) return tellNotShared(*why);
    const std::string title = kPlatformTitles[platform];
    // The completion captures title by value because it may run after this call and the sheet are
    // gone; the person then sees either the success message or a retry alert.
    sys::SocialClient::shared().share({kPlatforms[platform], content_.text, content_.imagePath, {}},
                                      [title](bool shared) {
                                          if (shared)
                                              ProgressHUD::stopWithSuccess(kSharedText);
                                          else
                                              tellNotShared("未能分享到" + title + "，请稍后再试。");
                                      });
}

void GoodsShareSheet::tellNotShared(const std::string& why) {
    std::make_shared<kit::AlertView>(std::string(kFailureTitle), why, std::weak_ptr<kit::AlertViewDelegate>(),
                                     std::string("确定"))
        ->show();
}
