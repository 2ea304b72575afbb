#pragma once
// What the goods screens share about their place on the navigation stack:
// their top bars, and putting a screen in place of the top one (the detail
// and the package list take turns there, so going back leaves both).

#include <memory>
#include <string>

#include "kit/ViewController.h"

// The phone's bar with the title and "返回", its right button shown only with a title; taps go
// to `screen` as a NavgationDelegate.
std::shared_ptr<kit::View> makeGoodsPhoneBar(kit::ViewController& screen, const std::string& title,
                                             const std::string& rightTitle = {});
// The tablet's bar with the title, and its right button with a title; taps go to `screen` as an
// iPadNavDelegate.
std::shared_ptr<kit::View> makeGoodsTabletBar(kit::ViewController& screen, const std::string& title,
                                              const std::string& rightTitle = {});

// Gives the screen's root view its background and `bar` at the top; the bar's bottom, where content starts.
double addGoodsTopBar(kit::ViewController& screen, const std::shared_ptr<kit::View>& bar,
                      const gfx::Color& background);

// Puts `next` where `current` is at the top of its navigation stack, animated, hiding the tab bar
// as `current` did.
void replaceTopGoodsScreen(kit::ViewController& current, const std::shared_ptr<kit::ViewController>& next);
