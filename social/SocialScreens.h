#pragma once
// Friends, private messages, the forum user centre and the message centres of both idioms, by class name.

void registerSocialScreens();
