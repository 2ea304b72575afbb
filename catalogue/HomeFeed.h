#pragma once
// The home feed as the home pages show it: the banners of the carousel and
// the recommendation pictures, read from the feed reply with every lookup
// bounds-checked, so a tap on a page or row that a later, shorter feed
// removed finds nothing instead of reading past the list.

#include <optional>
#include <string>
#include <vector>

#include "base/Json.h"

struct HomeBanner {
    static constexpr const char* kActivityType = "activity";

    std::string imgPath;
    std::string type;
    std::string activityId;
    std::string poster;

    // An activity opens its poster page; any other type (none too) a promotion list.
    bool isActivity() const { return type == kActivityType; }
};

struct HomeRecommendation {
    std::string imgPath;
    std::string goodsId;
};

class HomeFeed {
  public:
    // Takes the reply's activityList and focusList; entries that are not objects are skipped.
    void take(const base::json::Json& reply);

    const std::vector<HomeBanner>& banners() const { return banners_; }
    const std::vector<HomeRecommendation>& recommendations() const { return recommendations_; }
    // Both lists have entries: the page no longer asks on appearing.
    bool isComplete() const { return !banners_.empty() && !recommendations_.empty(); }
    bool isEmpty() const { return banners_.empty() && recommendations_.empty(); }

    const HomeBanner* banner(int index) const;
    const HomeRecommendation* recommendation(int index) const;
    // The goods id of the recommendation at `index`, when there is one.
    std::optional<std::string> goodsIdAt(int index) const;

    // Tablet rows of two: count / 2 + count mod 2.
    int pairRowCount() const;
    // The entry index a tile of a tablet row shows (tile 0 left, 1 right).
    static int pairIndex(int row, int tile) { return row * 2 + tile; }

    // The shop's picture address of a path from a reply.
    static std::string imageURL(const std::string& relativePath);

  private:
    std::vector<HomeBanner> banners_;
    std::vector<HomeRecommendation> recommendations_;
};
