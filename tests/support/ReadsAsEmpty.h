#pragma once
// What a screen shows as if it held nothing: a visible "暂无…" or "还没有…"
// text, an empty-state picture (the no-network picture is not one), or the
// login offered to a member who is logged in. The roads and screen tests of the community and
// the favourites ask it of a screen that waits or could not get its answer; the walk over an
// unreachable server holds every screen to its empty-state pictures.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Image.h"
#include "host/HeadlessHost.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "services/TamvoLoginManager.h"
#include "ui/TamvoLoginOfferView.h"

namespace reads_as_empty {

// The pictures of an empty list, from resources/images.
inline const std::vector<std::shared_ptr<const gfx::Image>>& emptyStatePictures() {
    static const std::vector<std::shared_ptr<const gfx::Image>> pictures = [] {
        std::vector<std::shared_ptr<const gfx::Image>> found;
        const char* source = std::getenv("TAMVO_SOURCE_DIR");
        const std::filesystem::path folder =
            std::filesystem::path(source ? source : ".") / "resources/images";
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const auto stem = entry.path().stem().string();
            if (stem.find("_emptybg_") == std::string::npos || stem.find("_wwl") != std::string::npos)
                continue;
            found.push_back(gfx::Image::named(stem + ".png"));
        }
        return found;
    }();
    return pictures;
}

// What inside `area` reads as nothing there; empty when nothing does.
inline std::string emptyStateIn(host::HeadlessHost& host, kit::View& area) {
    auto* text = host.find<kit::Label>([&](kit::Label& l) {
        const auto& t = l.text();
        return (t.find("暂无") != std::string::npos || t.find("还没有") != std::string::npos) &&
               host::HeadlessHost::isVisible(l) && l.isDescendantOf(&area);
    });
    if (text) return "the text \"" + text->text() + "\"";
    const auto& empties = emptyStatePictures();
    auto* picture = host.find<kit::ImageView>([&](kit::ImageView& v) {
        return v.image() && host::HeadlessHost::isVisible(v) && v.isDescendantOf(&area) &&
               std::find(empties.begin(), empties.end(), v.image()) != empties.end();
    });
    if (picture) return "an empty-state picture";
    if (!TamvoLoginManager::shareManager()->isLogin()) return "";
    auto* offer = host.find<TamvoLoginOfferView>(
        [&](TamvoLoginOfferView& v) { return host::HeadlessHost::isVisible(v) && v.isDescendantOf(&area); });
    return offer ? "the login offered to the member logged in" : "";
}

}  // namespace reads_as_empty
