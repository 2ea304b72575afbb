#pragma once
// Registers the community tab's screens by class name.

void registerForumScreens();
