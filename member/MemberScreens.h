#pragma once
// The more tab, the member hub, addresses, stores, feedback and settings of both idioms, by class name.

void registerMemberScreens();
