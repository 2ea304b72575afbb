#pragma once
// Registers every screen of the goods library, both idioms, and its tour stops.
void registerGoodsScreens();

// Tour stops: the goods detail, its information pages and comments of the sample shop's first goods, opened
// by id.
constexpr const char* kGoodsTourDetailPhone = "TamvoGoodsDetailTour_iPhone";
constexpr const char* kGoodsTourDetailTablet = "TamvoGoodsDetailTour_iPad";
constexpr const char* kGoodsTourCommentsPhone = "TamvoGoodsCommentsTour_iPhone";
constexpr const char* kGoodsTourCommentsTablet = "TamvoGoodsCommentsTour_iPad";
constexpr const char* kGoodsTourInfoPhone = "TamvoGoodsInfoTour_iPhone";
constexpr const char* kGoodsTourInfoTablet = "TamvoGoodsInfoTour_iPad";
