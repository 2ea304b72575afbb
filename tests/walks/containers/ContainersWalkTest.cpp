// A screen shown inside a container (a popover's card, an action sheet, a
// card on a mask, a form sheet, a panel shown in place) lays out at the
// container's size, whatever size the container has now. Every place the
// program presents into a container is found in its sources and opened
// here as the program opens it, on both devices, where a person sees it;
// there the reach check holds (every visible, enabled control takes a tap
// at its centre, none cut off by a clipping container), each control lies
// inside the container and each text reads inside it. A place the walk
// does not open is named with its reason.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "account/TamvoLoginViewController.h"
#include "account/TamvoPersonViewController.h"
#include "account/TamvoRegistViewController.h"
#include "account/TamvoSignView.h"
#include "account/TamvoSmsCountdown.h"
#include "app/TamvoAppScreens.h"
#include "app/TamvoMainViewController_iPad.h"
#include "catalogue/TamvoCategoryVC_iPad.h"
#include "catalogue/TamvoProductVC_iPad.h"
#include "checkout/TamvoChoseNumView_iPhone.h"
#include "checkout/TamvoFillUserInfoForm.h"
#include "checkout/TamvoFillUserInfoVC.h"
#include "checkout/TamvoOrderPayViewController.h"
#include "checkout/TamvoPayView.h"
#include "checkout/TamvoRechargeVC.h"
#include "forum/KQPopView.h"
#include "forum/TamvoForumHome.h"
#include "forum/TamvoNewPostComposer.h"
#include "forum/TamvoPostComposer.h"
#include "host/ControlReach.h"
#include "host/HeadlessHost.h"
#include "kit/ActionSheet.h"
#include "kit/Button.h"
#include "kit/Control.h"
#include "kit/EventDispatcher.h"
#include "kit/Label.h"
#include "kit/PickerView.h"
#include "kit/PopoverController.h"
#include "kit/TableView.h"
#include "kit/TableViewCell.h"
#include "kit/TextField.h"
#include "kit/TextView.h"
#include "kit/Window.h"
#include "member/TamvoMoreViewController_iPhone.h"
#include "member/TamvoNewAddressViewController.h"
#include "orders/TamvoBaskOrderForm.h"
#include "orders/TamvoOrderListViewController.h"
#include "orders/TamvoorderViewController_iPad.h"
#include "services/TamvoAddressItem.h"
#include "services/TamvoShopCartItem.h"
#include "social/TamvoFriendListVC.h"
#include "support/DrawnText.h"
#include "support/FormSight.h"
#include "support/PickerPopover.h"
#include "support/ScreenWalkTest.h"
#include "support/TextTaps.h"
#include "sys/ImagePicker.h"
#include "ui/TamvoActionMaskWindow.h"
#include "ui/TamvoCustomOrderButton.h"
#include "ui/TamvoImagePicker.h"
#include "ui/TamvoPickerController.h"
#include "ui/UnderLineLabel.h"

namespace containers_walk_test {
namespace {

using testing_support::describe;
using testing_support::drawnText;

namespace fs = std::filesystem;
using testing_support::onScreen;

// The calls through which the program presents into a container: the
// kit's sheets, popovers, form sheets and modal windows, and the program's
// pickers, masks, panels shown in place (closed by a touch outside them)
// and the settlement's coupon list over its screen.
constexpr std::string_view kPresentingCalls[] = {
    "TamvoImagePicker::show(",
    "TamvoContactsPicker::show(",
    "popOverFrom(",
    "presentPopoverFromRect(",
    "showInView(",
    "showFromRect(",
    "showFromTabBar(",
    "ModalPresentationStyle::FormSheet",
    "TamvoActionMaskWindow::showMaskWindow(",
    "TouchOutsideWatch>(",
    "setModal(true)",
    "makeCouponPicker(",
};
// The program's own folders (the kit's containers are what they present into).
constexpr std::string_view kProgramFolders[] = {"account",  "app",    "catalogue", "checkout",
                                                "forum",    "goods",  "member",    "orders",
                                                "services", "social", "ui"};

fs::path sourceRoot() {
    if (const char* dir = std::getenv("TAMVO_SOURCE_DIR")) return dir;
    return fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
}

// Each program source ("forum/TamvoForumHome.cpp") that makes one of `calls`.
template <std::size_t N>
std::set<std::string> sourcesCalling(const std::string_view (&calls)[N]) {
    std::set<std::string> found;
    const fs::path root = sourceRoot();
    for (auto folder : kProgramFolders) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (entry.path().extension() != ".cpp") continue;
            std::ifstream file(entry.path());
            std::stringstream text;
            text << file.rdbuf();
            const std::string body = text.str();
            if (std::any_of(std::begin(calls), std::end(calls),
                            [&](std::string_view call) { return body.find(call) != std::string::npos; }))
                found.insert(fs::relative(entry.path(), root).generic_string());
        }
    }
    return found;
}

// Each program source that presents into a container.
std::set<std::string> presentingSources() {
    return sourcesCalling(kPresentingCalls);
}

// Every source found is walked or named with its reason; every source
// walked or named is found (`does` says what finding it means).
template <class Place>
void expectWalkedOrNamed(const std::set<std::string>& sources, const std::vector<Place>& places,
                         const std::map<std::string, std::string>& named, const std::string& does) {
    std::set<std::string> walked;
    for (const auto& place : places) walked.insert(place.sources.begin(), place.sources.end());
    for (const auto& source : sources)
        EXPECT_TRUE(walked.count(source) || named.count(source)) << source << " " << does << ", not walked";
    for (const auto& source : walked) EXPECT_TRUE(sources.count(source)) << source << " no longer " << does;
    for (const auto& [source, reason] : named) {
        EXPECT_TRUE(sources.count(source)) << source << " no longer " << does;
        EXPECT_FALSE(reason.empty()) << source;
    }
}

// The sources that present into a container and are not opened as a place
// of their own, each with its reason.
const std::map<std::string, std::string>& notWalkedSources() {
    static const std::map<std::string, std::string> reasons{
        {"ui/TamvoImagePicker.cpp", "the photo picker itself: walked where each caller opens it"},
        {"ui/TamvoPickerController.cpp", "what the pickers share (their popover): walked with each picker"},
        {"ui/TamvoContactsPicker.cpp", "the contacts picker itself: walked where the recharge form opens it"},
        {"ui/TamvoActionMaskWindow.cpp", "the mask itself: walked with the buyer form's panels on it"},
    };
    return reasons;
}

bool within(const gfx::Rect& outer, const gfx::Rect& inner) {
    constexpr double slack = 1;
    return inner.minX() >= outer.minX() - slack && inner.maxX() <= outer.maxX() + slack &&
           inner.minY() >= outer.minY() - slack && inner.maxY() <= outer.maxY() + slack;
}

class ContainersWalkTest : public testing_support::ScreenWalkTest {
  protected:
    // One place where the program shows something inside a container: the
    // screen it is raised from (opened where shown) and the person's taps
    // that raise it, which give the container's view (null when it did not show).
    using ScreenName = std::function<std::string(kit::Idiom)>;
    struct Place {
        std::vector<std::string> sources;
        ScreenName screen;
        std::string what;
        std::function<kit::View*(ContainersWalkTest&, kit::ViewController&)> raise;
        bool phone = true;
        bool tablet = true;
        bool loggedIn = true;
        // What the server must hold first (the cart's lines).
        std::function<void(ContainersWalkTest&)> before;
    };
    static const std::vector<Place>& places();
    // The accessory a place put into the cart.
    std::string accessory_;

    // One picker of a form (a wheel, a sheet of values, a panel): the form
    // made to hold a value first, as a person gets one there (from the
    // server, or her own pick), and the picker opened over it; null when it
    // did not show.
    struct PickerPlace {
        std::vector<std::string> sources;
        ScreenName screen;
        std::string what;
        std::function<bool(ContainersWalkTest&, kit::ViewController&)> hold;
        std::function<kit::View*(ContainersWalkTest&, kit::ViewController&)> open;
        // What the form holds beyond the texts it shows (a chosen id), read.
        std::function<std::string(kit::ViewController&)> held = nullptr;
        // The one way a picker that offers neither 取消 nor a tap outside is put away.
        std::function<bool(ContainersWalkTest&, kit::ViewController&)> close = nullptr;
        bool phone = true;
        bool tablet = true;
        bool loggedIn = true;
        std::function<void(ContainersWalkTest&)> before;
    };
    static const std::vector<PickerPlace>& pickerPlaces();

    void SetUp() override {
        ScreenWalkTest::SetUp();
        if (HasFatalFailure()) return;
        // The key the sample server checks outside logins with.
        addSetting("thirdLoginKey", "tamvo-test-third-login-key");
    }

    // The idiom's twin of a screen; or a screen named apart on each idiom.
    static ScreenName twin(std::string stem) {
        return
            [stem](kit::Idiom idiom) { return stem + (idiom == kit::Idiom::Tablet ? "_iPad" : "_iPhone"); };
    }
    static ScreenName named(std::string phone, std::string tablet) {
        return [phone, tablet](kit::Idiom idiom) { return idiom == kit::Idiom::Tablet ? tablet : phone; };
    }

    // What is wrong with what shows in `container`, said; empty when nothing.
    std::string faultsIn(const kit::View& container) {
        std::ostringstream wrong;
        host().advance(1);
        const gfx::Rect bounds = onScreen(container);
        for (auto* control : host().findAll<kit::Control>([&](kit::Control& c) {
                 return c.isDescendantOf(&container) && c.isEnabled() && host::HeadlessHost::isVisible(c) &&
                        testing_support::insideItsClips(c);
             })) {
            if (!within(bounds, onScreen(*control)))
                wrong << "'" << control->displayedText() << "' " << describe(onScreen(*control))
                      << " lies outside its container " << describe(bounds) << "; ";
        }
        for (auto* label : host().findAll<kit::Label>([&](kit::Label& l) {
                 return l.isDescendantOf(&container) && !l.text().empty() && l.numberOfLines() == 1 &&
                        host::HeadlessHost::isVisible(l) && testing_support::insideItsClips(l);
             })) {
            if (!within(bounds, drawnText(*label)))
                wrong << "the text '" << label->text() << "' " << describe(drawnText(*label))
                      << " reads outside its container " << describe(bounds) << "; ";
        }
        // Reached where it shows: the whole screen's check (what lies behind a
        // modal container is not offered), else the container's own tree.
        const auto* window = container.window();
        const bool modal = window && window->isModal();
        const auto unreached =
            host::unreachableControls(modal || isPresentedScreen(container) ? nullptr : &container);
        wrong << host::describe(unreached);
        return wrong.str();
    }
    bool isPresentedScreen(const kit::View& container) const {
        for (auto presented = root()->presentedViewController(); presented;
             presented = presented->presentedViewController())
            if (presented->isViewLoaded() && presented->view().get() == &container) return true;
        return false;
    }

    // Takes down what the places leave up beside what backToTheTabs closes.
    void closeContainers() {
        for (auto& popover : kit::PopoverController::visiblePopovers())
            if (!dynamic_cast<TamvoPickerController*>(popover->contentViewController().get()))
                popover->dismissPopoverAnimated(false);
        // Pickers in their popover, or presented by a screen that is no child of the root's.
        for (const auto& screen : kit::ViewController::liveScreens())
            if (auto* picker = dynamic_cast<TamvoPickerController*>(screen.get());
                picker && host::HeadlessHost::isVisible(*picker->view()))
                picker->close(false);
        TamvoActionMaskWindow::endMaskWindow();
        if (auto home = testing_support::findController<TamvoForumHome>(root()); home && home->maskWindow())
            home->removeWindow();
        // A tap beside the sign-in card closes it.
        if (TamvoSignView::sharedView()->maskWindow()) host().tapAt({5, 300});
        host().advance(1);
        backToTheTabs();
        host().advance(1);
    }

    // ---- What the places find once raised -------------------------------------

    static kit::View* sheet() {
        const auto sheets = kit::ActionSheet::visibleSheets();
        return sheets.empty() ? nullptr : sheets.back().get();
    }
    // A picker in the tablet's popover (its card's content), else presented.
    kit::View* picker() {
        host().advance(1);
        if (const auto popovers = kit::PopoverController::visiblePopovers(); !popovers.empty())
            return popovers.back()->contentView();
        // A screen laid over another without being its child presents on its own.
        for (const auto& screen : kit::ViewController::liveScreens())
            if (auto* shown = dynamic_cast<TamvoPickerController*>(screen.get());
                shown && !shown->popover() && host::HeadlessHost::isVisible(*shown->view()) &&
                !shown->presentedViewController())
                return shown->view().get();
        auto top = root()->presentedViewController();
        while (top && top->presentedViewController()) top = top->presentedViewController();
        return top && top->isViewLoaded() ? top->view().get() : nullptr;
    }
    // The panel on the front modal mask: its last subview smaller than the screen.
    static kit::View* maskPanel() {
        for (const auto& window : kit::Window::visibleWindowsFrontToBack()) {
            if (!window->isModal()) continue;
            const auto& subviews = window->subviews();
            for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
                if ((*it)->frame().size.width < window->bounds().size.width ||
                    (*it)->frame().size.height < window->bounds().size.height)
                    return it->get();
            // A panel as large as the screen (the phone's vote) is its own container.
            return subviews.empty() ? nullptr : subviews.back().get();
        }
        return nullptr;
    }
    // The wheel a screen shows in place, while it shows.
    static kit::View* shownWheel(kit::PickerView& wheel) {
        return host::HeadlessHost::isVisible(wheel) ? &wheel : nullptr;
    }

    // ---- A person's taps ---------------------------------------------------

    bool tapShown(const std::string& text) {
        const bool tapped = testing_support::tapText(host(), text);
        host().advance(1);
        idle();
        return tapped;
    }
    bool tapView(kit::View& view) {
        testing_support::dragIntoSight(host(), view);
        const bool tapped = host().tap(view);
        host().advance(1);
        idle();
        return tapped;
    }
    // The album's first picture, then the cropper once it shows.
    kit::View* cropAfterAPicture() {
        auto* first = host().findByTag(TamvoImagePicker::kFirstThumbnailTag);
        if (!first || !host().tap(*first)) return nullptr;
        host().runUntil([&] {
            host().advance(0.1);
            return host().findByText("图片剪切") != nullptr;
        });
        return picker();
    }
    // The recharge form: the phone's pushed screen; the tablet lays it over
    // the goods list for the 话费充值 category.
    TamvoRechargeVC* recharge(kit::ViewController& screen) {
        if (auto* form = as<TamvoRechargeVC>(screen)) return form;
        auto* products = as<TamvoProductVC_iPad>(screen);
        if (!products) return nullptr;
        auto shownForm = [&]() -> TamvoRechargeVC* {
            auto form =
                std::dynamic_pointer_cast<TamvoRechargeVC>(products->leftViewController()->chargeVC());
            return form && form->isViewLoaded() && host::HeadlessHost::isVisible(*form->view()) ? form.get()
                                                                                                : nullptr;
        };
        if (auto* form = shownForm()) return form;
        return tapShown("话费充值") ? shownForm() : nullptr;
    }
    // A section of the community, from the phone's side menu slid out by its bar button.
    bool openForumSection(const std::string& section) {
        if (idiom() == kit::Idiom::Phone) {
            auto* menu = host().find<kit::Button>([](kit::Button& b) {
                return host::HeadlessHost::isVisible(b) && b.frame().origin.x == 7 &&
                       b.frame().size.width == 35;
            });
            if (!menu || !tapView(*menu)) return false;
        }
        return tapShown(section);
    }
    // ---- Pickers closed without a pick ----------------------------------------

    // What the form shows and holds: the texts of its fields and labels
    // (not a button's title nor a wheel's rows), in order, and what `held` reads.
    std::vector<std::string> formValues(kit::ViewController& screen, const PickerPlace& place) {
        std::vector<std::string> values;
        auto* root = screen.view().get();
        auto ownText = [&](kit::View& v) {
            for (auto* up = v.superview(); up && up != root; up = up->superview())
                if (dynamic_cast<kit::Control*>(up) || dynamic_cast<kit::PickerView*>(up)) return false;
            return v.isDescendantOf(root);
        };
        for (auto* field : host().findAll<kit::TextField>([&](kit::TextField& f) { return ownText(f); }))
            values.push_back("field: " + field->text());
        for (auto* label : host().findAll<kit::Label>([&](kit::Label& l) { return ownText(l); }))
            values.push_back("label: " + label->text());
        std::sort(values.begin(), values.end());
        if (place.held) values.push_back("held: " + place.held(screen));
        return values;
    }
    // A person's turn of a wheel by `rows` in its first column (a tap on the row there).
    bool turnWheel(kit::PickerView& wheel, int rows) {
        auto at = host::HeadlessHost::screenCenter(wheel);
        if (wheel.numberOfComponents() > 1) at.x -= wheel.rowSizeForComponent(0).width;
        at.y += rows * kit::PickerView::defaultRowHeight;
        const bool tapped = host().tapAt(at);
        host().advance(1);
        idle();
        return tapped;
    }
    static kit::PickerView* wheelIn(kit::View& container) {
        if (auto* wheel = dynamic_cast<kit::PickerView*>(&container)) return wheel;
        for (const auto& sub : container.subviews())
            if (auto* wheel = wheelIn(*sub)) return wheel;
        return nullptr;
    }
    // A tap beside `container` where nothing else answers it: no control,
    // field, row or text box under it (on the screen, for a wheel shown in
    // place; on the container's own window, for a sheet or a mask).
    bool tapBeside(kit::View& container, kit::ViewController& screen) {
        const kit::View* within = screen.view().get();
        if (container.window() && container.window() != screen.view()->window()) within = container.window();
        const gfx::Rect area = onScreen(*within);
        for (double y = area.minY() + 10; y < area.maxY() - 10; y += 15) {
            for (double x = area.minX() + 10; x < area.maxX() - 10; x += 15) {
                auto* hit = kit::EventDispatcher::hitTest({x, y});
                if (!hit || hit->isDescendantOf(&container) || !hit->isDescendantOf(within)) continue;
                bool answers = false;
                for (auto* v = hit; v && !answers; v = v->superview())
                    answers = dynamic_cast<kit::Control*>(v) || dynamic_cast<kit::TableViewCell*>(v) ||
                              dynamic_cast<kit::TextView*>(v) || dynamic_cast<kit::PickerView*>(v);
                if (answers) continue;
                const bool tapped = host().tapAt({x, y});
                host().advance(1);
                idle();
                return tapped;
            }
        }
        return false;
    }
    // 取消 in the container (a sheet's, a panel's).
    bool tapCancelIn(kit::View& container) {
        auto* cancel = host().find<kit::Button>([&](kit::Button& b) {
            return b.isDescendantOf(&container) && b.currentTitle() == "取消" &&
                   host::HeadlessHost::isVisible(b);
        });
        if (!cancel) return false;
        const bool tapped = host().tap(*cancel);
        host().advance(1);
        idle();
        return tapped;
    }
    // Puts away what a way left up, without a word to the form.
    void putPickersAway() {
        kit::ActionSheet::resetAll();
        TamvoActionMaskWindow::endMaskWindow();
        host().advance(1);
    }

    // A place's screen opened where it shows, after the login (once) and
    // what the server must hold first; null, said, when it did not open.
    template <class P>
    std::shared_ptr<kit::ViewController> openPlace(const P& place, bool& loggedIn) {
        if (place.loggedIn && !loggedIn) {
            logIn(kDemoUser, kDemoPassword);
            idle();
            loggedIn = true;
        }
        if (place.before) {
            place.before(*this);
            idle();
        }
        const std::string name = place.screen(idiom());
        auto screen = openWhereShown(name);
        if (!screen) {
            ADD_FAILURE() << name << " did not open";
            closeContainers();
        }
        return screen;
    }

    template <class T>
    static T* as(kit::ViewController& screen) {
        return dynamic_cast<T*>(&screen);
    }
    template <class T>
    T* shown() {
        return host().find<T>([](T& each) { return host::HeadlessHost::isVisible(each); });
    }
};

const std::vector<ContainersWalkTest::Place>& ContainersWalkTest::places() {
    using Walk = ContainersWalkTest;
    using Screen = kit::ViewController;
    static const std::vector<Place> all{
        // The member's profile: its sheets, the album and the crop in the
        // album card (the tablet's narrowed card), the camera, the region wheel.
        {{"account/TamvoPersonViewController.cpp"},
         twin("TamvoPersonViewController"),
         "the sex sheet",
         [](Walk& w, Screen& s) -> kit::View* {
             auto cell = as<TamvoPersonViewController>(s)->personTable().cellForRowAtIndexPath(
                 kit::IndexPath::forRow(0, 0));
             return cell && w.tapView(*cell) ? sheet() : nullptr;
         }},
        {{"account/TamvoPersonViewController.cpp"},
         twin("TamvoPersonViewController"),
         "the avatar's sheet",
         [](Walk& w, Screen& s) -> kit::View* {
             return w.tapView(as<TamvoPersonViewController>(s)->headButton()) ? sheet() : nullptr;
         }},
        {{"account/TamvoPersonViewController.cpp"},
         twin("TamvoPersonViewController"),
         "the album",
         [](Walk& w, Screen& s) -> kit::View* {
             if (!w.tapView(as<TamvoPersonViewController>(s)->headButton()) || !w.tapShown("我的相册"))
                 return nullptr;
             return w.picker();
         }},
        {{"account/TamvoPersonViewController.cpp"},
         twin("TamvoPersonViewController"),
         "the crop after a picture in the album",
         [](Walk& w, Screen& s) -> kit::View* {
             if (!w.tapView(as<TamvoPersonViewController>(s)->headButton()) || !w.tapShown("我的相册"))
                 return nullptr;
             return w.cropAfterAPicture();
         }},
        {{"account/TamvoPersonViewController.cpp"},
         twin("TamvoPersonViewController"),
         "the camera",
         [](Walk& w, Screen& s) -> kit::View* {
             const auto pictures = sys::ImagePicker::shared().libraryImages();
             if (pictures.empty()) return nullptr;
             std::ifstream file(pictures.front(), std::ios::binary);
             sys::PickedImage photo{pictures.front().filename().string(),
                                    {std::istreambuf_iterator<char>(file), {}}};
             sys::ImagePicker::shared().handInCameraImage(std::move(photo));
             if (!w.tapView(as<TamvoPersonViewController>(s)->headButton()) || !w.tapShown("拍照"))
                 return nullptr;
             return w.picker();
         }},
        {{"account/TamvoPersonViewController.cpp"},
         twin("TamvoPersonViewController"),
         "the region wheel",
         [](Walk& w, Screen& s) -> kit::View* {
             auto& person = *as<TamvoPersonViewController>(s);
             auto cell = person.personTable().cellForRowAtIndexPath(kit::IndexPath::forRow(1, 0));
             const bool t = cell && w.tapView(*cell);
             return t ? shownWheel(person.pickerView()) : nullptr;
         }},
        // The login: the platforms, and the tablet's choice for an outside account no member holds.
        {{"account/TamvoLoginViewController.cpp"},
         named(app_screens::loginScreen(kit::Idiom::Phone), app_screens::loginScreen(kit::Idiom::Tablet)),
         "the platform sheet",
         [](Walk& w, Screen& s) -> kit::View* {
             return w.tapView(as<TamvoLoginViewController>(s)->thirdLable()) ? sheet() : nullptr;
         },
         true,
         true,
         false},
        {{"account/TamvoLoginViewController_iPad.cpp"},
         named("", app_screens::loginScreen(kit::Idiom::Tablet)),
         "the choice for an outside account no member holds",
         [](Walk& w, Screen& s) -> kit::View* {
             if (!w.tapView(as<TamvoLoginViewController>(s)->thirdLable()) || !w.tapShown("新浪微博"))
                 return nullptr;
             return sheet();
         },
         false,
         true,
         false},
        // Registration's region wheel, once the code came and the address row shows.
        {{"account/TamvoRegistViewController.cpp"},
         twin("TamvoRegistViewController"),
         "the region wheel",
         [](Walk& w, Screen& s) -> kit::View* {
             auto& form = *as<TamvoRegistViewController>(s);
             auto& mobile = form.row(regist_form::kMobileTag).titleField();
             // A number no member holds yet: the code comes and the full form shows.
             if (!w.tapView(mobile) || !w.host().typeText("13612345679")) return nullptr;
             if (!w.tapView(form.countdown().button())) return nullptr;
             form.view()->endEditing(true);
             w.host().advance(1);
             if (!form.layout().isFull() || !w.tapView(form.row(regist_form::kAddressTag).areaText()))
                 return nullptr;
             return shownWheel(form.pickerView());
         },
         true,
         true,
         false},
        // The daily sign-in's card on its mask.
        {{"account/TamvoSignView.cpp"},
         twin("TamvoMoreViewController"),
         "the daily sign-in card",
         [](Walk& w, Screen& s) -> kit::View* {
             if (auto* phone = as<TamvoMoreViewController_iPhone>(s)) {
                 if (!w.tapView(phone->topBar()->rightButton())) return nullptr;
             } else {
                 auto* tablet = dynamic_cast<TamvoMainViewController_iPad*>(w.root().get());
                 if (!tablet || !tablet->signButton() || !w.tapView(*tablet->signButton())) return nullptr;
             }
             auto* mask = TamvoSignView::sharedView()->maskWindow();
             return mask ? mask->viewWithTag(TamvoSignView::kCardTag) : nullptr;
         }},
        // The settlement: how it pays, and the coupon list by its line.
        {{"checkout/TamvoOrderPayViewController.cpp"},
         named(app_screens::orderPayScreen(kit::Idiom::Phone),
               app_screens::orderPayScreen(kit::Idiom::Tablet)),
         "the payment sheet",
         [](Walk& w, Screen& s) -> kit::View* {
             auto* pay = w.host().find<kit::Button>([&](kit::Button& b) {
                 return b.isDescendantOf(s.view().get()) && host::HeadlessHost::isVisible(b) &&
                        (b.currentTitle() == "去支付" || b.currentTitle() == "确定");
             });
             return pay && w.tapView(*pay) ? sheet() : nullptr;
         }},
        {{"checkout/TamvoOrderPayViewController.cpp", "checkout/TamvoOrderPayViewController_iPad.cpp",
          "checkout/TamvoOrderPayViewController_iPhone.cpp"},
         named(app_screens::orderPayScreen(kit::Idiom::Phone),
               app_screens::orderPayScreen(kit::Idiom::Tablet)),
         "the coupon list",
         [](Walk& w, Screen& s) -> kit::View* {
             // The accessory's line: the demo member holds coupons for accessories.
             auto* coupon = w.host().find<TamvoCustomOrderButton>([&](TamvoCustomOrderButton& b) {
                 return b.orderId() == w.accessory_ && host::HeadlessHost::isVisible(b);
             });
             if (!coupon || !w.tapView(*coupon)) return nullptr;
             auto picker = as<TamvoOrderPayViewController>(s)->couponPicker();
             return picker && picker->superview() ? &picker->listTable() : nullptr;
         },
         true,
         true,
         true,
         [](Walk& w) {
             const auto lines = w.pickCartGoods(1, "手机配件");
             if (lines.empty()) return;
             w.accessory_ = lines.front().goodsId();
             w.addToCart(lines.front());
         }},
        // The buyer form: sex and photo sheets, the album, the number panel and the date wheel on the mask.
        {{"checkout/TamvoFillUserInfoVC.cpp"},
         twin("TamvoFillUserInfoVC"),
         "the sex sheet",
         [](Walk& w, Screen& s) -> kit::View* {
             return w.tapView(as<TamvoFillUserInfoVC>(s)->sexTF()) ? sheet() : nullptr;
         }},
        {{"checkout/TamvoFillUserInfoVC.cpp"},
         twin("TamvoFillUserInfoVC"),
         "the photo sheet",
         [](Walk& w, Screen& s) -> kit::View* {
             return w.tapView(as<TamvoFillUserInfoVC>(s)->aIdenImageBtn()) ? sheet() : nullptr;
         }},
        {{"checkout/TamvoFillUserInfoVC.cpp"},
         twin("TamvoFillUserInfoVC"),
         "the album for a card photo",
         [](Walk& w, Screen& s) -> kit::View* {
             if (!w.tapView(as<TamvoFillUserInfoVC>(s)->aIdenImageBtn()) || !w.tapShown("我的相册"))
                 return nullptr;
             return w.picker();
         }},
        {{"checkout/TamvoFillUserInfoVC.cpp"},
         twin("TamvoFillUserInfoVC"),
         "the number panel",
         [](Walk& w, Screen& s) -> kit::View* {
             if (!w.tapView(as<TamvoFillUserInfoVC>(s)->choosePhoneTF())) return nullptr;
             w.host().advance(1);
             w.idle();
             return maskPanel();
         }},
        {{"checkout/TamvoFillUserInfoVC.cpp"},
         twin("TamvoFillUserInfoVC"),
         "the birth-date wheel",
         [](Walk& w, Screen& s) -> kit::View* {
             return w.tapView(as<TamvoFillUserInfoVC>(s)->birthdayTF()) ? maskPanel() : nullptr;
         }},
        // The recharge form: the contacts picker and how it pays.
        {{"checkout/TamvoRechargeVC.cpp"},
         twin("TamvoRechargeVC"),
         "the contacts picker",
         [](Walk& w, Screen& s) -> kit::View* {
             auto* form = w.recharge(s);
             auto* contacts = form ? w.host().find<kit::Button>([&](kit::Button& b) {
                 return b.isDescendantOf(form->view().get()) && b.displayedText() == "通讯录";
             })
                                   : nullptr;
             return contacts && w.tapView(*contacts) ? w.picker() : nullptr;
         }},
        {{"checkout/TamvoRechargeVC.cpp"},
         twin("TamvoRechargeVC"),
         "the payment sheet",
         [](Walk& w, Screen& s) -> kit::View* {
             auto* form = w.recharge(s);
             if (!form) return nullptr;
             // A Unicom number: the form recharges it.
             form->takeNumber("13012345678");
             w.idle();
             if (form->priceBtns().empty() || !w.tapView(*form->priceBtns().front())) return nullptr;
             return w.tapView(form->rechargeButton()) ? sheet() : nullptr;
         }},
        // A new thread's picture from the album.
        {{"forum/TamvoPostComposer.cpp"},
         named("TamvoNewPostViewController", "TamvoNewPostViewController_iPad"),
         "the album for a thread's picture",
         [](Walk& w, Screen&) -> kit::View* {
             auto* album = w.host().findByTag(TamvoPostComposer::kLibraryTag);
             return album && w.tapView(*album) ? w.picker() : nullptr;
         }},
        // The community: a board's type chooser shown in place, a vote on its mask.
        {{"forum/TamvoForumHome.cpp"},
         twin("TamvoForumViewController"),
         "a vote on its mask",
         [](Walk& w, Screen&) -> kit::View* {
             // What the login showed has faded; the votes' section, then a vote not yet cast.
             w.host().advance(3);
             if (!w.tapShown("投票") || !w.tapShown("我要投票")) return nullptr;
             w.host().advance(1);
             return maskPanel();
         }},
        {{"forum/TamvoForumHomeBoards.cpp"},
         twin("TamvoForumViewController"),
         "the tips' type chooser",
         [](Walk& w, Screen& s) -> kit::View* {
             if (!w.openForumSection("使用技巧")) return nullptr;
             auto home = testing_support::findController<TamvoForumHome>(s.shared_from_this());
             if (!home) home = testing_support::findController<TamvoForumHome>(w.root());
             if (!home || !w.tapShown("拍照技巧")) return nullptr;
             if (!home->popView()) w.tapShown("拍照技巧");
             return home->popView() ? &home->popView()->mainView() : nullptr;
         }},
        // The goods detail's share sheet.
        {{"goods/GoodsShareSheet.cpp"},
         twin("TamvoGoodsVC"),
         "the share sheet",
         [](Walk& w, Screen&) -> kit::View* { return w.tapShown("分享") ? sheet() : nullptr; },
         true,
         true,
         false},
        // The show-order form: its picture from the album, and on the tablet the form's own card.
        {{"orders/TamvoBaskOrderForm.cpp"},
         named("TamvoBaskOrderViewController_iPhone", "TamvoBaskViewController_iPad"),
         "the album for a picture",
         [](Walk& w, Screen& s) -> kit::View* {
             auto* form = as<TamvoBaskOrderForm>(s);
             return form && w.tapView(form->pictureButton(TamvoBaskOrderForm::kLibraryTag)) ? w.picker()
                                                                                            : nullptr;
         }},
        {{"orders/TamvoBaskOrderForm_Twins.cpp"},
         named("TamvoBaskOrderViewController_iPhone", "TamvoBaskViewController_iPad"),
         "the form in its card",
         [](Walk&, Screen& s) -> kit::View* {
             return s.modalPresentationStyle() == kit::ModalPresentationStyle::FormSheet ? s.view().get()
                                                                                         : nullptr;
         },
         false,
         true},
        // The history's sheet of lines to comment on.
        {{"orders/TamvoOrderListViewController.cpp"},
         named("TamvoHistoryOrderViewController_iPhone", "TamvoorderViewController_iPad"),
         "the lines to comment on",
         [](Walk& w, Screen& s) -> kit::View* {
             auto* list = as<TamvoOrderListViewController>(s);
             if (!list) return nullptr;
             // The tablet's order screen: its history tab holds the paid orders.
             if (auto* tabs = as<TamvoorderViewController_iPad>(s);
                 tabs && !w.tapView(tabs->tab(OrderListModel::kHistory)))
                 return nullptr;
             for (const auto& order : list->model().orders()) {
                 auto* button = w.host().find<TamvoCustomOrderButton>([&order](TamvoCustomOrderButton& b) {
                     return order && b.orderId() == order->orderId() && b.currentTitle() == "评价" &&
                            host::HeadlessHost::isVisible(b);
                 });
                 if (button && w.tapView(*button)) return sheet();
             }
             return nullptr;
         }},
        // A friend held: the move menu, then the groups to move to.
        {{"social/TamvoFriendListVC+Actions.cpp"},
         twin("TamvoFriendListVC"),
         "the move menu",
         [](Walk& w, Screen& s) -> kit::View* {
             auto* friends = as<TamvoFriendListVC>(s);
             if (!friends) return nullptr;
             if (!friends->model().isOpen(0)) {
                 kit::Button firstGroup;
                 firstGroup.setTag(0);
                 friends->tableHeaderIndicatorBtnTapped(firstGroup);
                 w.host().advance(0.5);
             }
             auto first = friends->friendListTB().cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0));
             if (!first || !w.host().longPress(*first)) return nullptr;
             w.host().advance(1);
             return sheet();
         }},
        {{"social/TamvoFriendListVC+Actions.cpp"},
         twin("TamvoFriendListVC"),
         "the groups to move to",
         [](Walk& w, Screen& s) -> kit::View* {
             auto* friends = as<TamvoFriendListVC>(s);
             if (!friends) return nullptr;
             if (!friends->model().isOpen(0)) {
                 kit::Button firstGroup;
                 firstGroup.setTag(0);
                 friends->tableHeaderIndicatorBtnTapped(firstGroup);
                 w.host().advance(0.5);
             }
             auto first = friends->friendListTB().cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0));
             if (!first || !w.host().longPress(*first)) return nullptr;
             w.host().advance(1);
             return w.tapShown("移动分组") ? sheet() : nullptr;
         }},
        // The new address's region wheel.
        {{"member/TamvoNewAddressViewController.cpp"},
         twin("TamvoNewAddressViewController"),
         "the region wheel",
         [](Walk& w, Screen& s) -> kit::View* {
             auto* form = as<TamvoNewAddressViewController>(s);
             auto* region = form ? form->field(TamvoAddressForm::kRegionRow) : nullptr;
             if (!region || !w.tapView(*region->superview())) return nullptr;
             return shownWheel(form->pickerView());
         }},
    };
    return all;
}

// ---- Pickers of forms ---------------------------------------------------------

// The calls through which the program makes a picker: a wheel, a date
// wheel, the number panel, a sheet of choices.
constexpr std::string_view kPickerCalls[] = {
    "kit::PickerView>(",
    "kit::DatePicker>(",
    "TamvoChoseNumView_iPhone::make(",
    "kit::ActionSheet>(",
};

// Each program source that makes a picker.
std::set<std::string> pickerSources() {
    return sourcesCalling(kPickerCalls);
}

// The sources whose pickers choose no value a form keeps, each with its
// reason. (The buyer form's ID type is one button, 身份证, and no picker.)
const std::map<std::string, std::string>& notFormPickers() {
    static const std::map<std::string, std::string> reasons{
        {"account/TamvoLoginViewController.cpp", "the outside accounts: a choice that starts a login"},
        {"account/TamvoLoginViewController_iPad.cpp", "a choice for an outside account: it starts a login"},
        {"goods/GoodsShareSheet.cpp", "where to share: the share goes at once"},
        {"orders/TamvoOrderListViewController.cpp",
         "the lines to comment on or show: a choice opens a composer"},
        {"social/TamvoFriendListVC+Actions.cpp", "the move menu and the groups: act on a friend at once"},
    };
    return reasons;
}

const std::vector<ContainersWalkTest::PickerPlace>& ContainersWalkTest::pickerPlaces() {
    using Walk = ContainersWalkTest;
    using Screen = kit::ViewController;
    // A region wheel shown in place, turned by a person to its second province and put away.
    static const auto pickARegion = [](Walk& w, Screen& s, kit::PickerView& wheel,
                                       const std::function<bool()>& show) {
        if (!show() || !shownWheel(wheel) || !w.turnWheel(wheel, 1)) return false;
        return w.tapBeside(wheel, s) && wheel.isHidden();
    };
    static const std::vector<PickerPlace> all{
        // The profile: her sex and region as the server keeps them.
        {{"account/TamvoPersonViewController.cpp"},
         twin("TamvoPersonViewController"),
         "the profile's sex sheet",
         [](Walk& w, Screen& s) {
             auto& person = *as<TamvoPersonViewController>(s);
             return w.host().runUntil([&] { return !person.sexLable().text().empty(); });
         },
         [](Walk& w, Screen& s) -> kit::View* {
             auto cell = as<TamvoPersonViewController>(s)->personTable().cellForRowAtIndexPath(
                 kit::IndexPath::forRow(0, 0));
             return cell && w.tapView(*cell) ? sheet() : nullptr;
         }},
        {{"account/TamvoPersonViewController.cpp", "account/TamvoPersonViewController_iPhone.cpp",
          "account/TamvoPersonViewController_iPad.cpp"},
         twin("TamvoPersonViewController"),
         "the profile's region wheel",
         [](Walk& w, Screen& s) {
             auto& person = *as<TamvoPersonViewController>(s);
             return w.host().runUntil([&] { return !person.addressLable().text().empty(); });
         },
         [](Walk& w, Screen& s) -> kit::View* {
             auto& person = *as<TamvoPersonViewController>(s);
             auto cell = person.personTable().cellForRowAtIndexPath(kit::IndexPath::forRow(1, 0));
             return cell && w.tapView(*cell) ? shownWheel(person.pickerView()) : nullptr;
         }},
        // Registration's region, once the code came and the address row shows.
        {{"account/TamvoRegistViewController_iPhone.cpp", "account/TamvoRegistViewController_iPad.cpp"},
         twin("TamvoRegistViewController"),
         "the registration's region wheel",
         [](Walk& w, Screen& s) {
             auto& form = *as<TamvoRegistViewController>(s);
             auto& mobile = form.row(regist_form::kMobileTag).titleField();
             if (!w.tapView(mobile) || !w.host().typeText("13612345670")) return false;
             if (!w.tapView(form.countdown().button())) return false;
             form.view()->endEditing(true);
             w.host().advance(1);
             if (!form.layout().isFull()) return false;
             return pickARegion(w, s, form.pickerView(),
                                [&] { return w.tapView(form.row(regist_form::kAddressTag).areaText()); });
         },
         [](Walk& w, Screen& s) -> kit::View* {
             auto& form = *as<TamvoRegistViewController>(s);
             return w.tapView(form.row(regist_form::kAddressTag).areaText()) ? shownWheel(form.pickerView())
                                                                             : nullptr;
         },
         [](Screen& s) { return as<TamvoRegistViewController>(s)->regionModel().areaId(); },
         nullptr,
         true,
         true,
         false},
        // The address form's region, picked first.
        {{"member/TamvoNewAddressViewController.cpp"},
         twin("TamvoNewAddressViewController"),
         "the address form's region wheel",
         [](Walk& w, Screen& s) {
             auto* form = as<TamvoNewAddressViewController>(s);
             auto* region = form ? form->field(TamvoAddressForm::kRegionRow) : nullptr;
             if (!region) return false;
             return pickARegion(w, s, form->pickerView(), [&] { return w.tapView(*region->superview()); });
         },
         [](Walk& w, Screen& s) -> kit::View* {
             auto* form = as<TamvoNewAddressViewController>(s);
             auto* region = form->field(TamvoAddressForm::kRegionRow);
             return region && w.tapView(*region->superview()) ? shownWheel(form->pickerView()) : nullptr;
         },
         [](Screen& s) { return as<TamvoNewAddressViewController>(s)->form().areaId(); }},
        // The buyer form: sex, the two dates and the number, each picked first.
        {{"checkout/TamvoFillUserInfoVC.cpp"},
         twin("TamvoFillUserInfoVC"),
         "the buyer's sex sheet",
         [](Walk& w, Screen& s) {
             if (!w.tapView(as<TamvoFillUserInfoVC>(s)->sexTF()) || !sheet()) return false;
             // The sheet goes with the tap, its buttons with it.
             for (auto* b : kit::ActionSheet::visibleSheets().back()->buttons())
                 if (b->currentTitle() == TamvoFillUserInfoForm::kFemale) {
                     w.tapView(*b);
                     break;
                 }
             return as<TamvoFillUserInfoVC>(s)->sexTF().text() == TamvoFillUserInfoForm::kFemale;
         },
         [](Walk& w, Screen& s) -> kit::View* {
             return w.tapView(as<TamvoFillUserInfoVC>(s)->sexTF()) ? sheet() : nullptr;
         }},
        {{"checkout/TamvoFillUserInfoVC.cpp"},
         twin("TamvoFillUserInfoVC"),
         "the birth-date wheel",
         [](Walk& w, Screen& s) {
             auto& field = as<TamvoFillUserInfoVC>(s)->birthdayTF();
             if (!w.tapView(field)) return false;
             auto* panel = maskPanel();
             auto* wheel = panel ? wheelIn(*panel) : nullptr;
             // A year before the one offered.
             return wheel && w.turnWheel(*wheel, -1) && w.tapBeside(*panel, s) && !field.text().empty();
         },
         [](Walk& w, Screen& s) -> kit::View* {
             return w.tapView(as<TamvoFillUserInfoVC>(s)->birthdayTF()) ? maskPanel() : nullptr;
         }},
        {{"checkout/TamvoFillUserInfoVC.cpp"},
         twin("TamvoFillUserInfoVC"),
         "the validity-date wheel",
         [](Walk& w, Screen& s) {
             auto& field = as<TamvoFillUserInfoVC>(s)->validitydateTF();
             if (!w.tapView(field)) return false;
             auto* panel = maskPanel();
             auto* wheel = panel ? wheelIn(*panel) : nullptr;
             return wheel && w.turnWheel(*wheel, 1) && w.tapBeside(*panel, s) && !field.text().empty();
         },
         [](Walk& w, Screen& s) -> kit::View* {
             return w.tapView(as<TamvoFillUserInfoVC>(s)->validitydateTF()) ? maskPanel() : nullptr;
         }},
        {{"checkout/TamvoFillUserInfoVC.cpp", "checkout/TamvoChoseNumView_iPhone.cpp"},
         twin("TamvoFillUserInfoVC"),
         "the number panel",
         [](Walk& w, Screen& s) {
             auto& form = *as<TamvoFillUserInfoVC>(s);
             if (!w.tapView(form.choosePhoneTF())) return false;
             auto* panel = form.choseNumView();
             if (!panel || !w.host().runUntil([&] { return !panel->phoneNunArr().empty(); })) return false;
             w.host().advance(1);
             auto* first = panel->viewWithTag(TamvoChoseNumView_iPhone::kFirstNumberTag);
             if (!first || !w.tapView(*first) || !w.tapView(panel->confirmBtn())) return false;
             return !form.choosePhoneTF().text().empty();
         },
         [](Walk& w, Screen& s) -> kit::View* {
             auto& form = *as<TamvoFillUserInfoVC>(s);
             if (!w.tapView(form.choosePhoneTF())) return nullptr;
             w.host().advance(1);
             w.idle();
             return maskPanel();
         }},
        // The settlement's ways to pay, over the address and lines it holds.
        {{"checkout/TamvoOrderPayViewController.cpp"},
         named(app_screens::orderPayScreen(kit::Idiom::Phone),
               app_screens::orderPayScreen(kit::Idiom::Tablet)),
         "the settlement's ways to pay",
         [](Walk& w, Screen& s) {
             auto& pay = *as<TamvoOrderPayViewController>(s);
             return w.host().runUntil([&] { return pay.model().address() && pay.model().paymentMethods(); });
         },
         [](Walk& w, Screen& s) -> kit::View* {
             auto* pay = w.host().find<kit::Button>([&](kit::Button& b) {
                 return b.isDescendantOf(s.view().get()) && host::HeadlessHost::isVisible(b) &&
                        (b.currentTitle() == "去支付" || b.currentTitle() == "确定");
             });
             auto* shown = pay && w.tapView(*pay) ? sheet() : nullptr;
             // The tablet's sheet stands by 去支付.
             if (shown && w.idiom() == kit::Idiom::Tablet) {
                 EXPECT_TRUE(testing_support::sheetStandsBy(*dynamic_cast<kit::ActionSheet*>(shown), *pay));
             }
             return shown;
         },
         [](Screen& s) {
             const auto& model = as<TamvoOrderPayViewController>(s)->model();
             return model.address()->opertionId() + "/" + model.orderId();
         }},
        // The recharge form's ways to pay, over a number and a price.
        {{"checkout/TamvoRechargeVC.cpp"},
         twin("TamvoRechargeVC"),
         "the recharge's ways to pay",
         [](Walk& w, Screen& s) {
             auto* form = w.recharge(s);
             if (!form) return false;
             form->takeNumber("13012345678");
             w.idle();
             return !form->priceBtns().empty() && w.tapView(*form->priceBtns().front());
         },
         [](Walk& w, Screen& s) -> kit::View* {
             auto* form = w.recharge(s);
             auto* shown = form && w.tapView(form->rechargeButton()) ? sheet() : nullptr;
             // The tablet's sheet stands by 充值.
             if (shown && w.idiom() == kit::Idiom::Tablet) {
                 EXPECT_TRUE(testing_support::sheetStandsBy(*dynamic_cast<kit::ActionSheet*>(shown),
                                                            form->rechargeButton()));
             }
             return shown;
         },
         [](Screen& s) {
             std::string chosen;
             if (auto* form = as<TamvoRechargeVC>(s))
                 for (const auto& price : form->priceBtns()) chosen += price->isSelected() ? "1" : "0";
             return chosen;
         }},
        // A new thread's board: the wheel goes as the title takes the keyboard.
        {{"forum/TamvoNewPostComposer.cpp"},
         named("TamvoNewPostViewController", "TamvoNewPostViewController_iPad"),
         "the new thread's board wheel",
         [](Walk& w, Screen& s) {
             auto* composer = dynamic_cast<TamvoNewPostComposer*>(&s);
             if (!composer || !w.tapShown(TamvoNewPostComposer::kBoardPrompt)) return false;
             auto& wheel = composer->pickerView();
             if (!shownWheel(wheel) || !w.turnWheel(wheel, 1) || !w.tapView(composer->titleText()))
                 return false;
             s.view()->endEditing(true);
             w.host().advance(1);
             return wheel.isHidden();
         },
         [](Walk& w, Screen& s) -> kit::View* {
             auto* composer = dynamic_cast<TamvoNewPostComposer*>(&s);
             auto* board = w.host().find<kit::Label>([&](kit::Label& l) {
                 return l.isDescendantOf(s.view().get()) && host::HeadlessHost::isVisible(l) &&
                        l.text() != TamvoNewPostComposer::kBoardPrompt && l.frame().origin.x == 60;
             });
             if (!composer || !board) return nullptr;
             w.host().tapAt(host::HeadlessHost::screenCenter(*board));
             w.host().advance(1);
             return shownWheel(composer->pickerView());
         },
         nullptr,
         [](Walk& w, Screen& s) {
             auto* composer = dynamic_cast<TamvoNewPostComposer*>(&s);
             if (!composer || !w.tapView(composer->titleText())) return false;
             s.view()->endEditing(true);
             w.host().advance(1);
             return composer->pickerView().isHidden();
         }},
    };
    return all;
}

// Every source of the program that presents into a container is a place the
// walk opens, or named with its reason; every place names such a source.
TEST_P(ContainersWalkTest, EverySourceThatPresentsIntoAContainerIsWalked) {
    const auto sources = presentingSources();
    ASSERT_GT(sources.size(), 10u) << "found no presenting sources under " << sourceRoot();
    expectWalkedOrNamed(sources, places(), notWalkedSources(), "presents into a container");
}

TEST_P(ContainersWalkTest, EveryContainerShowsItsScreenWholeAndWithinReach) {
    int walked = 0;
    bool loggedIn = false;
    for (const auto& place : places()) {
        if (!(idiom() == kit::Idiom::Tablet ? place.tablet : place.phone)) continue;
        SCOPED_TRACE(place.what + " (" + place.sources.front() + ")");
        auto screen = openPlace(place, loggedIn);
        if (!screen) continue;
        const std::string name = place.screen(idiom());
        kit::View* container = place.raise(*this, *screen);
        if (!container) {
            ADD_FAILURE() << place.what << " did not show from " << name;
        } else {
            ++walked;
            const auto wrong = faultsIn(*container);
            EXPECT_TRUE(wrong.empty()) << place.what << ": " << wrong;
        }
        closeContainers();
    }
    EXPECT_GT(walked, 20);
}

// Every source that makes a picker is walked below, or named with why its
// choice is no value of a form.
TEST_P(ContainersWalkTest, EverySourceThatMakesAPickerIsWalkedOverAHeldValue) {
    const auto sources = pickerSources();
    ASSERT_GT(sources.size(), 8u) << "found no picker sources under " << sourceRoot();
    expectWalkedOrNamed(sources, pickerPlaces(), notFormPickers(), "makes a picker");
}

// A picker opens on what the form holds and changes nothing of it until a
// pick: opened over a held value and put away with 取消 and with a tap
// beside it (each way it offers), the form's values are what they were.
TEST_P(ContainersWalkTest, APickerClosedWithoutAPickKeepsTheFormsValues) {
    int closings = 0;
    bool loggedIn = false;
    for (const auto& place : pickerPlaces()) {
        if (!(idiom() == kit::Idiom::Tablet ? place.tablet : place.phone)) continue;
        SCOPED_TRACE(place.what);
        auto screen = openPlace(place, loggedIn);
        if (!screen) continue;
        if (!place.hold(*this, *screen)) {
            ADD_FAILURE() << "the form took no value to hold";
            closeContainers();
            continue;
        }
        putPickersAway();
        const auto held = formValues(*screen, place);
        enum class Way { cancel, beside, own };
        for (const Way way : {Way::cancel, Way::beside, Way::own}) {
            if ((way == Way::own) != bool(place.close)) continue;
            kit::View* picker = place.open(*this, *screen);
            if (!picker) {
                ADD_FAILURE() << "the picker did not show";
                break;
            }
            EXPECT_EQ(formValues(*screen, place), held) << "opening it changed the form";
            // The tablet's sheets have no 取消; the phone's take no tap beside them.
            const bool isSheet = dynamic_cast<kit::ActionSheet*>(picker) != nullptr;
            const bool tabletSheet = isSheet && idiom() == kit::Idiom::Tablet;
            const bool phoneSheet = isSheet && idiom() == kit::Idiom::Phone;
            // A wheel stays with its form; a sheet or a panel may be gone once put away.
            auto* wheel = dynamic_cast<kit::PickerView*>(picker);
            auto stillShows = [&] {
                if (isSheet) return !kit::ActionSheet::visibleSheets().empty();
                if (wheel) return host::HeadlessHost::isVisible(*wheel);
                return maskPanel() == picker;
            };
            bool closed = false;
            const char* how = "";
            if (way == Way::cancel && !tabletSheet) {
                closed = tapCancelIn(*picker);
                how = "取消";
            } else if (way == Way::beside && !phoneSheet) {
                closed = tapBeside(*picker, *screen);
                how = "a tap beside it";
            } else if (way == Way::own) {
                closed = place.close(*this, *screen);
                how = "its own way";
            }
            if (closed) {
                ++closings;
                EXPECT_FALSE(stillShows()) << "it stayed after " << how;
                EXPECT_EQ(formValues(*screen, place), held) << "put away by " << how;
            }
            putPickersAway();
        }
        closeContainers();
    }
    // Each place put away at least once: 取消 on the phone's sheets, a tap
    // beside on the tablet's, both on the number panel.
    EXPECT_GE(closings, 12);
}

TAMVO_BOTH_IDIOMS(ContainersWalkTest);

}  // namespace
}  // namespace containers_walk_test
