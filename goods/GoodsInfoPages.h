#pragma once
// The pages of the goods information screen, without views: which page each
// tab shows, the parameter table built from the detail's parameters, the
// wrapping of a fragment in the device's head and the shared foot, and the
// test that a downloaded page is text we can show.

#include <optional>
#include <string>
#include <string_view>

#include "base/Json.h"

enum class GoodsInfoTab { introduction = 0, parameters = 1, packList = 2, afterSale = 3 };
inline constexpr int kGoodsInfoTabCount = 4;
inline constexpr const char* kGoodsInfoTabTitles[kGoodsInfoTabCount] = {"商品介绍", "规格参数", "包装清单",
                                                                        "售后服务"};

// The server page a tab shows, by its name: none for the parameters (built
// here) or when the reply lacks the path.
std::optional<std::string> goodsInfoPagePath(const base::json::Json& goodsParams, GoodsInfoTab tab);

// The detail's "allParams" as a table of each parameter and its values,
// every text escaped; a line saying there are none when it is empty.
std::string goodsParamsPage(const base::json::Json& allParams);

// head + fragment + foot, nothing between.
std::string wrapGoodsPage(std::string_view head, std::string_view fragment, std::string_view foot);

// A downloaded page can be shown: a 2xx answer whose body is UTF-8.
bool goodsPageReadable(long statusCode, std::string_view body);
