#pragma once
// Registers every screen of the goods library, both idioms, and its tour stops.
void registerGoodsScreens();
