#pragma once
// The cart, checkout and payment screens of both idioms, by class name.

void registerCheckoutScreens();
