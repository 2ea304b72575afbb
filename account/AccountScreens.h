#pragma once
// The account screens join the program: every class of account/ by name,
// both idioms, and their tour stops; the daily sign-in pop-up becomes the
// one the sign-in buttons show.

void registerAccountScreens();
