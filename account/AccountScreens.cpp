/*
 * Registers each account screen class with the shared class registry under a name string equal to
 * its class name, then adds six tour stops: the login, registration and profile screens for each
 * idiom. The password, retrieval, third, sign-in and bind screens are registered but get no tour
 * stop. TamvoSignView's hook is installed before any registration.
 */
#include "account/AccountScreens.h"

#include "account/TamvoBindAccountViewController.h"
#include "account/TamvoBindViewController_iPad.h"
#include "account/TamvoFindWordViewController_iPad.h"
#include "account/TamvoFindWordViewController_iPhone.h"
#include "account/TamvoLoginViewController_iPad.h"
#include "account/TamvoLoginViewController_iPhone.h"
#include "account/TamvoPasswordViewController_iPad.h"
#include "account/TamvoPasswordViewController_iPhone.h"
#include "account/TamvoPersonViewController_iPad.h"
#include "account/TamvoPersonViewController_iPhone.h"
#include "account/TamvoRegistViewController_iPad.h"
#include "account/TamvoRegistViewController_iPhone.h"
#include "account/TamvoSignView.h"
#include "account/TamvoSignViewController_iPhone.h"
#include "account/TamvoThirdViewController.h"
#include "kit/ClassRegistry.h"
#include "ui/TamvoTourStops.h"

void registerAccountScreens() {
    TamvoSignView::installHook();
    // The tour stop entries below use these same name strings, so a renamed registration must be
    // renamed there too.
    auto& registry = kit::ClassRegistry::shared();
    registry.registerClass<TamvoLoginViewController_iPhone>("TamvoLoginViewController_iPhone");
    registry.registerClass<TamvoLoginViewController_iPad>("TamvoLoginViewController_iPad");
    registry.registerClass<TamvoPasswordViewController_iPhone>("TamvoPasswordViewController_iPhone");
    registry.registerClass<TamvoPasswordViewController_iPad>("TamvoPasswordViewController_iPad");
    registry.registerClass<TamvoRegistViewController_iPhone>("TamvoRegistViewController_iPhone");
    registry.registerClass<TamvoRegistViewController_iPad>("TamvoRegistViewController_iPad");
    registry.registerClass<TamvoFindWordViewController_iPhone>("TamvoFindWordViewController_iPhone");
    registry.registerClass<TamvoFindWordViewController_iPad>("TamvoFindWordViewController_iPad");
    registry.registerClass<TamvoPersonViewController_iPhone>("TamvoPersonViewController_iPhone");
    registry.registerClass<TamvoPersonViewController_iPad>("TamvoPersonViewController_iPad");
    registry.registerClass<TamvoThirdViewController>("TamvoThirdViewController");
    registry.registerClass<TamvoSignViewController_iPhone>("TamvoSignViewController_iPhone");
    registry.registerClass<TamvoBindAccountViewController>("TamvoBindAccountViewController");
    registry.registerClass<TamvoBindViewController_iPad>("TamvoBindViewController_iPad");
    // Each stop gives a registered name, the idiom it runs on, a flag and how the screen is shown;
    // both login stops are presented.
    TamvoTourStops::add(
        {"TamvoLoginViewController_iPhone", kit::Idiom::Phone, false, TamvoTourStop::Show::present});
    TamvoTourStops::add(
        {"TamvoLoginViewController_iPad", kit::Idiom::Tablet, false, TamvoTourStop::Show::present});
    // On the phone the registration screen is pushed; its tablet stop below is presented.
    TamvoTourStops::add(
        {"TamvoRegistViewController_iPhone", kit::Idiom::Phone, false, TamvoTourStop::Show::push});
    TamvoTourStops::add(
        {"TamvoRegistViewController_iPad", kit::Idiom::Tablet, false, TamvoTourStop::Show::present});
    // Only the two profile stops set the third field to true.
    TamvoTourStops::add(
        {"TamvoPersonViewController_iPhone", kit::Idiom::Phone, true, TamvoTourStop::Show::push});
    // The tablet profile stop is placed with inPane, in the more tab's right pane, instead of
    // being given a show mode.
    TamvoTourStops::add(TamvoTourStop::inPane("TamvoPersonViewController_iPad", kit::Idiom::Tablet, true,
                                              TamvoTourStop::moreTab, TamvoTourStop::rightPane));
}
