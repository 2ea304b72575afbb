/*
 * Rebuilds the banner and recommendation lists from each feed reply and answers index lookups with
 * null or none when out of range.
 */
#include "catalogue/HomeFeed.h"

#include <nlohmann/json.hpp>

#include "services/TamvoNetManager.h"

void HomeFeed::take(const base::json::Json& reply) {
    namespace json = base::json;
    // Both lists are emptied first, so a reply that lacks one of them leaves that list empty
    // instead of keeping the old entries.
    banners_.clear();
    recommendations_.clear();
    for (const auto& entry : json::arrayValue(reply, "activityList")) {
        if (!entry.is_object()) continue;
        banners_.push_back({json::stringValue(entry, "imgPath"), json::stringValue(entry, "type"),
                            json::stringValue(entry, "activityId"), json::stringValue(entry, "poster")});
    }
    for (const auto& entry : json::arrayValue(reply, "focusList")) {
        if (!entry.is_object()) continue;
        recommendations_.push_back(
            {json::stringValue(entry, "imgPath"), json::stringValue(entry, "goodsId")});
    }
}

const HomeBanner* HomeFeed::banner(int index) const {
    return index >= 0 && size_t(index) < banners_.size() ? &banners_[size_t(index)] : nullptr;
}

const HomeRecommendation* HomeFeed::recommendation(int index) const {
    return index >= 0 && size_t(index) < recommendations_.size() ? &recommendations_[size_t(index)] : nullptr;
}

std::optional<std::string> HomeFeed::goodsIdAt(int index) const {
    const auto* entry = recommendation(index);
    // An empty goodsId counts as no goods to open.
    if (!entry || entry->goodsId.empty()) return std::nullopt;
    return entry->goodsId;
}

int HomeFeed::pairRowCount() const {
    const int count = int(recommendations_.size());
    // Five recommendations give 2 + 1 = 3 rows, and the last row has only its left tile.
    return count / 2 + count % 2;
}

std::string HomeFeed::imageURL(const std::string& relativePath) {
    // The path is appended straight to the base with no separator added.
    return TamvoNetManager::shopImageBaseUrl() + relativePath;
}
