#pragma once
// The account screens join the program: every class of account/ by name,
// both idioms, and their tour stops.

void registerAccountScreens();
