#pragma once
// Registers the screens of the home page and catalogue, both idioms, under
// their class names, and their tour stops.

void registerCatalogueScreens();
