#pragma once
// The order lists, shipments, comments, show-orders and coupons of both idioms, by class name.

void registerOrdersScreens();
