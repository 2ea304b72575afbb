#pragma once
// Registers every screen of the goods library, both idioms, and its tour stops.
void registerGoodsScreens();

// Tour stops: a goods detail of the sample shop's first goods, opened by id.
constexpr const char* kGoodsTourDetailPhone = "TamvoGoodsDetailTour_iPhone";
constexpr const char* kGoodsTourDetailTablet = "TamvoGoodsDetailTour_iPad";
